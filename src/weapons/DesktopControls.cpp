/*
 * Turns named input bindings into calls on the player, the shotgun, the bomb buttons and the
 * calibrate button, and decides when the cursor is captured. Start fills empty references, then
 * Update polls the bindings once per frame. A press must pass its conditions and, for fire, scope
 * and double shot, leaves a record in a member; the matching release depends only on that record
 * and on the binding being up. OnDisable uses the same records to end whatever is still held,
 * since no Update follows to do it.
 */
#include "weapons/DesktopControls.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneSearch.h"
#include "platform/core/Time.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "round/WaveSpawner.h"
#include "weapons/GunSG.h"
#include "weapons/GyroControl.h"
#include "weapons/calibrateButtonScript.h"

namespace pb {

namespace {

bool Shown(const Ref<GameObject>& button) {
    // An empty id means that no button was assigned, which counts as shown. An id whose object
    // can't be found gives a null pointer below and counts as hidden.
    if (button.id().empty()) return true;  // the scene names no button
    const GameObject* b = button.get();
    return b && b->activeInHierarchy();
}

}  // namespace

void DesktopControls::Start() {
    if (!player) player = RoundContext::player();
    if (!calibrate) calibrate = SceneSearch::First<calibrateButtonScript>();
    if (!gyro) gyro = SceneSearch::First<GyroControl>();
    if (!round) round = RoundContext::controller();
    if (!player)
        Log::Warning("DesktopControls on " + gameObject()->Path() + ": no Player; the Fire keys do nothing");
}

bool DesktopControls::WantsCapture() const {
    const GyroControl* g = gyro.get();
    if (!g || !g->isActiveAndEnabled()) return false;
    if (Time::timeScale() <= 0) return false;
    // A missing round controller or player doesn't block the capture; only a present one that
    // reports no play or a dead player does.
    if (const WaveSpawner* r = round.get(); r && !r->playtime) return false;
    if (const Player* p = player.get(); p && p->dead) return false;
    return true;
}

void DesktopControls::PressFire() {
    if (Player* p = player.get()) p->FirePress();
}

void DesktopControls::ReleaseFire() {
    if (Player* p = player.get()) p->FireRelease();
}

void DesktopControls::PressScope() {
    if (Player* p = player.get()) p->ZoomPressedDownNormal();
}

void DesktopControls::ReleaseScope() {
    if (Player* p = player.get()) p->ZoomPressedUpNormal();
}

void DesktopControls::PressSlowMotion() {
    if (Player* p = player.get()) p->ZoomPressedDownPower();
}

bool DesktopControls::RifleInHand() const {
    const Player* p = player.get();
    return p && p->gunType == Player::kRifleNumber;
}

// The gate covers presses only. If the weapon changes or the game pauses while the scope is held,
// the release still goes out once the binding is up.
void DesktopControls::UpdateRifle(bool running) {
    const bool pressable = running && RifleInHand();
    if (pressable && Shown(scopeButton) && Bindings::Pressed("Scope")) {
        PressScope();
        scoping_ = true;
    }
    if (scoping_ && !Bindings::Held("Scope")) {
        ReleaseScope();
        scoping_ = false;
    }
    // Slow motion is a single press with no release to send, so nothing is remembered for it.
    if (pressable && Shown(slowMotionButton) && Bindings::Pressed("SlowMotion")) PressSlowMotion();
}

void DesktopControls::ClickBomb(const Ref<GameObject>& button, const char* operation) {
    GameObject* b = button.get();
    // Unlike Shown, a button that was never assigned blocks the click here, because the click
    // needs a real Button component to go to.
    if (!b || !b->activeInHierarchy() || !Bindings::Pressed(operation)) return;
    if (Button* click = b->GetComponent<Button>()) click->Click();
}

GunSG* DesktopControls::ShotgunInHand() const {
    const Player* p = player.get();
    if (!p || p->gunType != 2) return nullptr;
    // The cast gives null when weapon 2 is missing or isn't a GunSG, so callers need just one null
    // test.
    return dynamic_cast<GunSG*>(p->WeaponOfNumber(2));
}

void DesktopControls::Update() {
    const bool running = Time::timeScale() > 0;
    UpdateRifle(running);
    if (running && Shown(fireButton) && Bindings::Pressed("Fire")) {
        PressFire();
        firing_ = true;
    }
    // Checked after the press, so a tap that is already up again in the same frame sends both
    // press and release. It ignores the time scale, or a key let go during a pause would leave the
    // gun firing.
    if (firing_ && !Bindings::Held("Fire")) {
        ReleaseFire();
        firing_ = false;
    }
    if (GunSG* shotgun = ShotgunInHand();
        running && shotgun && Shown(doubleShotButton) && Bindings::Pressed("DoubleShot")) {
        shotgun->DoubleShot();
        // Keeps the very shotgun that was pressed, as ShotgunInHand returns null once the player
        // switches weapons.
        doubleShotHeld_ = shotgun;
    }
    // Tests the id rather than the pointer, so the record is cleared even if the shotgun has been
    // destroyed meanwhile.
    if (!doubleShotHeld_.id().empty() && !Bindings::Held("DoubleShot")) {
        if (GunSG* shotgun = doubleShotHeld_.get()) shotgun->DoubleShotUp();
        doubleShotHeld_ = {};
    }
    if (running) {
        ClickBomb(chickenBombButton, "ChickenBomb");
        ClickBomb(freezeBombButton, "FreezeBomb");
    }
    const GyroControl* g = gyro.get();
    if (running && g && g->isActiveAndEnabled() && Shown(calibrateButton) && Bindings::Pressed("Calibrate"))
        if (calibrateButtonScript* c = calibrate.get()) c->Cali();

    const bool capture = WantsCapture();
    // Sets the capture only when it differs from the current state, which also corrects a change
    // made elsewhere.
    if (capture != Input::cursorCaptured()) Input::SetCursorCaptured(capture);
}

void DesktopControls::OnDisable() {
    if (firing_) ReleaseFire();
    firing_ = false;
    if (scoping_) ReleaseScope();
    scoping_ = false;
    if (GunSG* shotgun = doubleShotHeld_.get()) shotgun->DoubleShotUp();
    doubleShotHeld_ = {};
    if (Input::cursorCaptured()) Input::SetCursorCaptured(false);
}

void DesktopControls::Fields(Reflect<DesktopControls>& r) {
    r.Field("player", &DesktopControls::player)
        .Field("calibrate", &DesktopControls::calibrate)
        .Field("gyro", &DesktopControls::gyro)
        .Field("round", &DesktopControls::round)
        .Field("fireButton", &DesktopControls::fireButton)
        .Field("calibrateButton", &DesktopControls::calibrateButton)
        .Field("doubleShotButton", &DesktopControls::doubleShotButton)
        .Field("scopeButton", &DesktopControls::scopeButton)
        .Field("slowMotionButton", &DesktopControls::slowMotionButton)
        .Field("chickenBombButton", &DesktopControls::chickenBombButton)
        .Field("freezeBombButton", &DesktopControls::freezeBombButton);
}

}  // namespace pb
