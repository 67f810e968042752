/*
 * Drops a barrel over a marked point and sets off a blast when it lands. UseBomb only lifts the
 * barrel and arms explodeOnce; the fall itself happens in BeforeCharge, which lowers the barrel a
 * little per call and returns false while doing so. Once the barrel is no longer above height 0,
 * the same method parks it, calls Blast and disarms the flag. The barrel's height and explodeOnce
 * are thus the whole state of a drop in progress.
 */
#include "weapons/chiBombScript.h"

#include "persist/Entries.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "weapons/chiBombExplodeScript.h"

namespace pb {

void chiBombScript::Fields(Reflect<chiBombScript>& r) {
    r.Field("chiCountText", &chiBombScript::countText)
        .Field("click", &chiBombScript::click)
        .Field("refuseSound", &chiBombScript::refuseSound)
        .Field("ButtonImg", &chiBombScript::ButtonImg)
        .Field("chiCharge", &chiBombScript::charge)
        .Field("chiChargeRate", &chiBombScript::chargeRate)
        .Field("chiChargeReady", &chiBombScript::chargeReady)
        .Field("chiSpawn", &chiBombScript::chiSpawn)
        .Field("ChiBarrelObj", &chiBombScript::ChiBarrelObj)
        .Field("explosion", &chiBombScript::explosion)
        .Field("chiEx", &chiBombScript::chiEx)
        .Field("barrelDropSource", &chiBombScript::barrelDropSource)
        .Field("explodeOnce", &chiBombScript::explodeOnce)
        .Method("ChiBombClicked", &chiBombScript::ChiBombClicked)
        .Method("UpdateChiCounterTxt", &chiBombScript::UpdateChiCounterTxt);
}

int& chiBombScript::Stock(Entries& e) const {
    return e.chiLvl;
}

void chiBombScript::Start() {
    charge = 0;
    chargeRate = kChargeRate;
    // An assigned chiEx wins; otherwise it is looked up once here, and Blast skips LoadStart if
    // that finds nothing.
    if (!chiEx)
        if (GameObject* blast = explosion.get()) chiEx = blast->GetComponent<chiBombExplodeScript>();
    Park();
}

void chiBombScript::Park() {
    GameObject* barrel = ChiBarrelObj.get();
    const GameObject* spawn = chiSpawn.get();
    if (!barrel || !spawn) return;
    // With the drop point at height 0 the barrel waits at -5, which BeforeCharge treats as landed,
    // so an idle barrel does not hold up the meter.
    barrel->transform().SetPosition(spawn->transform().position() - Vector3(0, kParkDepth, 0));
}

bool chiBombScript::CanUse() const {
    return chiSpawn.get() && explosion.get();
}

void chiBombScript::UseBomb() {
    if (AudioSource* s = barrelDropSource.get()) s->Play();
    GameObject* barrel = ChiBarrelObj.get();
    if (barrel)
        if (const GameObject* spawn = chiSpawn.get())
            barrel->transform().SetPosition(spawn->transform().position() + Vector3(0, kDropHeight, 0));
    // Armed even without a barrel: BeforeCharge then has nothing to lower and sets off the blast
    // on its next call.
    explodeOnce = true;
}

bool chiBombScript::BeforeCharge() {
    if (GameObject* barrel = ChiBarrelObj.get()) {
        Transform& t = barrel->transform();
        // A 1/60 s frame lowers the barrel by 1 metre, so a drop from 10 takes about ten calls.
        // The call that reaches the floor still returns false; the landing is handled on the next
        // one.
        if (t.position().y > 0) {
            t.SetPosition(t.position() - Vector3(0, kFallSpeed * Time::deltaTime(), 0));
            return false;
        }
    }
    if (explodeOnce) {
        Park();
        Blast();
        explodeOnce = false;
    }
    return true;
}

void chiBombScript::Blast() {
    GameObject* blast = explosion.get();
    if (!blast) return;
    if (const GameObject* spawn = chiSpawn.get())
        blast->transform().SetPosition(spawn->transform().position());
    // Shown afresh, so its flames and smoke start over even while the last blast still shows.
    blast->SetActive(false);
    blast->SetActive(true);
    if (chiBombExplodeScript* ex = chiEx.get()) ex->LoadStart();
}

}  // namespace pb
