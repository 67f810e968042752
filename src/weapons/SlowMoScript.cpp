/*
 * Keeps the slow-motion charge and ties it to the player's powerZoom flag. Each Update moves the
 * charge by the state left from the previous frame, then handles empty, then full, and reads
 * powerZoom last, so a zoom begun now drains from the next frame on. When the meter runs empty it
 * clears powerZoom itself, which makes the two objects' states end together.
 */
#include "weapons/SlowMoScript.h"

#include <algorithm>
#include <cmath>

#include "persist/UpgradeMinimums.h"
#include "persist/sm.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "round/ScopedWeapon.h"

namespace pb {

float SlowMoScript::charge = 0.0f;

void SlowMoScript::Fields(Reflect<SlowMoScript>& r) {
    r.Field("activeS", &SlowMoScript::activeS)
        .Field("readyS", &SlowMoScript::readyS)
        .Field("ButtonBar", &SlowMoScript::ButtonBar)
        .Field("readyAura", &SlowMoScript::readyAura)
        .Field("readyWhite", &SlowMoScript::readyWhite)
        .Field("chargeRate", &SlowMoScript::chargeRate)
        .Field("drainRate", &SlowMoScript::drainRate)
        .Field("CHSound", &SlowMoScript::CHSound)
        .Field("scopeSCreenEffect", &SlowMoScript::scopeSCreenEffect)
        .Field("pl", &SlowMoScript::pl)
        .Method("UpdateChargeBar", &SlowMoScript::UpdateChargeBar)
        .Method("ResetForDeath", &SlowMoScript::ResetForDeath);
}

void SlowMoScript::Show(const Ref<GameObject>& object, bool on) {
    if (GameObject* g = object.get()) g->SetActive(on);
}

Player* SlowMoScript::ThePlayer() {
    // The round's player is kept in pl once found; while there is none, each call looks again and
    // callers must accept null.
    if (!pl) pl = RoundContext::player();
    return pl.get();
}

void SlowMoScript::OnEnable() {
    charge = 0;
    ReadChargeRate();
}

void SlowMoScript::Start() {
    charge = 0;
}

void SlowMoScript::ReadChargeRate() {
    const float rate = sm::Load().chNew;
    // The round start raises a lower rate to the minimum; a record read before it charges at that.
    chargeRate = std::isfinite(rate) ? std::max(rate, UpgradeMinimums::kCharge) : UpgradeMinimums::kCharge;
}

void SlowMoScript::UpdateChargeBar() {
    ReadChargeRate();
    Log::Info("updated charge rate");
}

void SlowMoScript::Update() {
    const float dt = Time::deltaTime();
    // At the default rates a fill from 0 to 0.99 takes 49.5 s of game time and a drain from 0.99
    // to 0.05 takes 4.7 s.
    charge += (activeS ? -drainRate : chargeRate) * dt;
    if (Image* bar = ButtonBar.get()) bar->fillAmount = std::clamp(charge, 0.0f, 1.0f);

    Player* p = ThePlayer();
    if (charge <= kEmpty && activeS) {
        charge = 0;
        if (p && p->powerZoom) {
            // With the ordinary zoom still on, the scoped crosshair stays.
            if (!p->zoom)
                if (ScopedWeapon* rifle = p->gunSN.get()) rifle->ShowScopedCrosshair(false);
            // Must be cleared before the check at the end of Update, which would otherwise set
            // activeS again in this same frame.
            p->powerZoom = false;
        }
        Show(CHSound, false);
        activeS = false;
    }
    if (charge >= kFull) {
        charge = kFull;
        Show(readyAura, true);
        Show(readyWhite, true);
        readyS = true;
    } else {
        readyS = false;
        // Also reached in the frame the meter empties, because activeS is already false by then;
        // this is what removes the screen effect.
        if (!activeS) {
            Show(CHSound, false);
            Show(scopeSCreenEffect, false);
        }
        Show(readyAura, false);
        Show(readyWhite, false);
    }
    if (p && p->powerZoom) {
        activeS = true;
        Show(CHSound, true);
        Show(scopeSCreenEffect, true);
    }
}

void SlowMoScript::ResetForDeath() {
    // The screen effect is left to the next Update, which hides it once activeS is false unless
    // powerZoom is still set.
    charge = 0;
    activeS = false;
    Show(CHSound, false);
}

}  // namespace pb
