#include "boss/ArmyBarrelChickController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "persist/sm.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "round/WaveSpawner.h"
#include "weapons/CameraShaker.h"
#include "weapons/Crosshair.h"
#include "weapons/GunGL.h"

namespace pb {

void ArmyBarrelChickController::Fields(Reflect<ArmyBarrelChickController>& r) {
    r.Field("heat", &ArmyBarrelChickController::heat)
        .Field("heatRate", &ArmyBarrelChickController::heatRate)
        .Field("coolRate", &ArmyBarrelChickController::coolRate)
        .Field("multiplier", &ArmyBarrelChickController::multiplier)
        .Field("circleSize", &ArmyBarrelChickController::circleSize)
        .Field("overheatMode", &ArmyBarrelChickController::overheatMode)
        .Field("gunTime", &ArmyBarrelChickController::gunTime)
        .Field("activeOverheat", &ArmyBarrelChickController::activeOverheat)
        .Field("trigHeatSound", &ArmyBarrelChickController::trigHeatSound)
        .Field("OHSound", &ArmyBarrelChickController::OHSound)
        .Field("modelMat", &ArmyBarrelChickController::modelMat)
        .Field("gradient", &ArmyBarrelChickController::gradient)
        .Field("warnCicle", &ArmyBarrelChickController::warnCicle)
        .Field("warnCircleAnim", &ArmyBarrelChickController::warnCircleAnim)
        .Triggers({"warn"})
        .Field("OutsideArmyChickSource", &ArmyBarrelChickController::OutsideArmyChickSource)
        .Field("handleSound", &ArmyBarrelChickController::handleSound)
        .Field("handleSound2", &ArmyBarrelChickController::handleSound2)
        .Field("css", &ArmyBarrelChickController::css)
        .Field("pl", &ArmyBarrelChickController::pl)
        .Field("boss", &ArmyBarrelChickController::boss)
        .Field("bonus", &ArmyBarrelChickController::bonus)
        .Field("coolOff", &ArmyBarrelChickController::coolOff)
        .Field("crosshairScript", &ArmyBarrelChickController::crosshairScript)
        .Field("gunGL", &ArmyBarrelChickController::gunGL)
        .Field("fullGunModel", &ArmyBarrelChickController::fullGunModel)
        .Field("fullGunModelShootPos", &ArmyBarrelChickController::fullGunModelShootPos)
        .Field("fullGunModelShootRot", &ArmyBarrelChickController::fullGunModelShootRot)
        .Method("StartGLBonusOrFull", &ArmyBarrelChickController::StartGLBonusOrFull)
        .Method("CompareBombDistToPlayer", &ArmyBarrelChickController::CompareBombDistToPlayer)
        .Method("DoShake", &ArmyBarrelChickController::DoShake)
        .Method("SendHitHair", &ArmyBarrelChickController::SendHitHair)
        .Method("StopBonusGL", &ArmyBarrelChickController::StopBonusGL)
        .Method("CheckIfCanBonusGun", &ArmyBarrelChickController::CheckIfCanBonusGun)
        .Method("ShowIndicators", &ArmyBarrelChickController::ShowIndicators);
}

ArmyBarrelChickController* ArmyBarrelChickController::Inst() {
    return dynamic_cast<ArmyBarrelChickController*>(LauncherEvent::Live());
}

void ArmyBarrelChickController::Awake() {
    JoinAsLive();
}

void ArmyBarrelChickController::OnDestroy() {
    LeaveAsLive();
}

void ArmyBarrelChickController::LinkScene() {
    if (!pl) pl = RoundContext::player();
}

Player* ArmyBarrelChickController::ThePlayer() {
    LinkScene();
    return pl.get();
}

void ArmyBarrelChickController::Start() {
    LinkScene();
    const Entries e = sm::Load();
    if (e.Scene1Active == 1) circleSize = kLevel1CircleSize;
    WaveSpawner* ws = RoundContext::controller();
    boss = e.BossMode == 1 || (ws && ws->bossMode);
    PlaceWarningCircle();
}

void ArmyBarrelChickController::PlaceWarningCircle() {
    GameObject* ring = warnCicle.get();
    Player* player = ThePlayer();
    if (!ring || !player) return;
    // Flat on the ground under the player's view.
    const Vector3 eye = player->transform().position();
    Vector3 at = eye + Vector3::down * kEyeHeight;
    RaycastHit hit;
    if (Physics::Raycast(eye, Vector3::down, hit, kEyeHeight * 2)) at = hit.point;
    ring->transform().SetPosition(at + Vector3::up * kRingLift);
}

void ArmyBarrelChickController::OnEnable() {
    GameObject* ring = warnCicle.get();
    if (!ring) return;
    ring->SetActive(true);
    if (sm::Load().Scene1Active == 1 && !ringGrown_) {
        ringGrown_ = true;
        ringScale_ = ring->transform().localScale();
        ring->transform().SetLocalScale(ringScale_ + Vector3::one * kLevel1RingGrowth);
    }
}

void ArmyBarrelChickController::OnDisable() {
    if (GameObject* ring = warnCicle.get()) ring->SetActive(false);
}

// --- Heat -----------------------------------------------------------------------------------------

void ArmyBarrelChickController::CompareBombDistToPlayer(const Vector3& bomb) {
    Player* player = ThePlayer();
    if (!player) return;
    const float d = Vector3::Distance(player->transform().position(), bomb);
    if (d >= circleSize) return;
    if (Animator* a = warnCircleAnim.get()) a->SetTrigger("warn");
    char text[64];
    std::snprintf(text, sizeof text, "%g", static_cast<double>((circleSize - d) * multiplier + 0.1f));
    Log::Info(text);
    heat += heatRate;
}

void ArmyBarrelChickController::Update() {
    if (!overheatMode || !gunTime) return;
    heat -= coolRate * Time::deltaTime();
    if (Renderer* r = modelMat.get()) r->color = HeatColor(heat);
    if (heat <= 0) {
        heat = 0;
        ClearOverheat();
    }
    if (heat >= kOverheatAt) {
        activeOverheat = true;
        if (!trigHeatSound) {
            trigHeatSound = true;
            if (GameObject* s = OHSound.get()) s->SetActive(true);
        }
    }
    if (heat <= kCooledAt) ClearOverheat();
}

void ArmyBarrelChickController::ClearOverheat() {
    activeOverheat = false;
    if (GameObject* s = OHSound.get()) s->SetActive(false);
    trigHeatSound = false;
}

Color ArmyBarrelChickController::HeatColor(float h) const {
    if (gradient.empty()) return Color::white;
    if (gradient.size() == 1) return gradient.front();
    const float clamped = std::clamp(std::isfinite(h) ? h : 0.0f, 0.0f, 1.0f);
    const float at = clamped * static_cast<float>(gradient.size() - 1);
    const auto i = std::min(static_cast<std::size_t>(at), gradient.size() - 2);
    return Color::Lerp(gradient[i], gradient[i + 1], at - static_cast<float>(i));
}

// --- Shakes, markers, sounds ----------------------------------------------------------------------

void ArmyBarrelChickController::DoShake() {
    StartSequence(Shakes());
}

Sequence ArmyBarrelChickController::Shakes() {
    const int steps = Random::Range(2, 5);
    for (int i = 0; i < steps; ++i) {
        // A launcher is in hand (full mode, or the bonus with its cool-off): the camera shakes.
        if (!(coolOff || !bonus)) continue;
        if (CameraShaker* s = css.get()) s->ShakeIt();
        co_await Wait(0.1f);
    }
}

void ArmyBarrelChickController::SendHitHair() {
    if (Crosshair* c = crosshairScript.get()) c->HitRedIndicator();
}

void ArmyBarrelChickController::PlayHandleSound(bool overheated) {
    const AssetRef<AudioClip>& clip = overheated ? handleSound2 : handleSound;
    if (AudioSource* s = OutsideArmyChickSource.get())
        if (clip) s->PlayOneShot(clip);
}

// --- Full mode ------------------------------------------------------------------------------------

void ArmyBarrelChickController::StartGLBonusOrFull(bool bonuss) {
    if (bonuss) {
        bonus = true;
        return;
    }
    gunTime = true;
    // The launcher alone in hand: the weapon the rig shows by default is put away first.
    if (Player* player = ThePlayer()) {
        player->allWepOff = true;
        player->SetWeapon();
    }
    if (GunGL* gun = gunGL.get()) gun->gameObject()->SetActive(true);
    if (GameObject* model = fullGunModel.get()) {
        model->SetActive(true);
        model->transform().SetLocalPosition(fullGunModelShootPos);
        model->transform().SetLocalEulerAngles(fullGunModelShootRot);
    }
}

// --- The event's side (army chickens and the bonus launcher) --------------------------------------

void ArmyBarrelChickController::StopBonusGL() {}

void ArmyBarrelChickController::CheckIfCanBonusGun() {}

void ArmyBarrelChickController::ShowIndicators(bool) {}

}  // namespace pb
