/*
 * Turns a press of the freeze button into a sound and a new frost wave in the scene. The base
 * class handles the press and asks the overrides here for the stock, its limit and the effect.
 * After UseBomb has made the wave, this class only keeps a reference to it in lastWave.
 */
#include "weapons/freezeBombScript.h"

#include "persist/Entries.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"

namespace pb {

void freezeBombScript::Fields(Reflect<freezeBombScript>& r) {
    r.Field("freCountText", &freezeBombScript::countText)
        .Field("click", &freezeBombScript::click)
        .Field("refuseSound", &freezeBombScript::refuseSound)
        .Field("ButtonImg", &freezeBombScript::ButtonImg)
        .Field("freCharge", &freezeBombScript::charge)
        .Field("freChargeRate", &freezeBombScript::chargeRate)
        .Field("freChargeReady", &freezeBombScript::chargeReady)
        .Field("freezeSoundSource", &freezeBombScript::freezeSoundSource)
        .Field("frostWave", &freezeBombScript::frostWave)
        .Field("frostOrigin", &freezeBombScript::frostOrigin)
        .Field("lastWave", &freezeBombScript::lastWave)
        .Method("FreBombClicked", &freezeBombScript::FreBombClicked)
        .Method("UpdateFreCounterTxt", &freezeBombScript::UpdateFreCounterTxt);
}

int& freezeBombScript::Stock(Entries& e) const {
    return e.freLvl;
}

void freezeBombScript::OnEnable() {
    UpdateFreCounterTxt();
}

void freezeBombScript::UpdateFreCounterTxt() {
    // The refresh runs inside the log call, because its return value is the number logged;
    // removing this line would also stop the counter from updating.
    Log::Info("fre is " + std::to_string(RefreshCounter()));
}

void freezeBombScript::UseBomb() {
    if (AudioSource* s = freezeSoundSource.get()) s->Play();
    const Template* wave = frostWave.get();
    // CanUse makes the same test; here it guards the dereference below.
    if (!wave) return;
    const GameObject* origin = frostOrigin.get();
    // Position and rotation are read at the moment of use, so the wave starts with the heading the
    // origin has then.
    const Transform& from = origin ? origin->transform() : transform();
    lastWave = SceneLoader::Instantiate(*wave, from.position(), from.rotation());
}

}  // namespace pb
