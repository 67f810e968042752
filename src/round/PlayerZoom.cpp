// The player's part of the sniper rifle: the scope and slow-motion buttons, and the per-frame
// easing of the crosshair, the field of view, the time scale and the rifle's fire rate.
#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneSearch.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "round/Player.h"
#include "round/ScopedWeapon.h"
#include "round/SlowMoMeter.h"

namespace pb {

namespace {

/// Moves `x` towards `target` by the share clamp(rate × dt, 0, 1) of the way.
float Ease(float x, float target, float rate, float dt) {
    return x + (target - x) * std::clamp(rate * dt, 0.0f, 1.0f);
}

}  // namespace

void Player::LinkZoom() {
    if (!mc) mc = GetComponent<Camera>();
    if (!gunSN) gunSN = dynamic_cast<ScopedWeapon*>(WeaponOfNumber(kRifleNumber));
    if (!smm) smm = SceneSearch::First<SlowMoMeter>();
}

void Player::PlayZoomClip(const AssetRef<AudioClip>& clip) {
    if (AudioSource* s = zoomSource.get())
        if (clip) s->PlayOneShot(clip, 1.0f);
}

void Player::SetScopedLook(bool scoped) {
    if (ScopedWeapon* rifle = gunSN.get()) rifle->ShowScopedCrosshair(scoped);
}

void Player::ZoomPressedDownNormal() {
    zoom = true;
    if (powerZoom) return;
    PlayZoomClip(zoomNormal);
    SetScopedLook(true);
}

void Player::ZoomPressedUpNormal() {
    if (!powerZoom) SetScopedLook(false);
    zoom = false;
}

void Player::ZoomPressedDownPower() {
    SlowMoMeter* meter = smm.get();
    if (!meter || !meter->IsReady()) return;
    powerZoom = true;
    meter->StartDraining();
    meterDraining_ = true;
    PlayZoomClip(zoomPower);
    SetScopedLook(true);
}

void Player::SlowMotionOffAtDeath() {
    if (SlowMoMeter* meter = smm.get()) meter->ResetForDeath();
    meterDraining_ = false;
    powerZoom = false;
}

void Player::SetSlowMoSound(bool on) {
    if (SlowMoMeter* meter = smm.get()) meter->SetSlowMoSound(on);
}

void Player::EaseZoom() {
    if (Time::timeScale() == 0) return;  // paused: the zoom holds where it is
    if (gunType == kRifleNumber || exitZoom) EaseZoomStep(Time::deltaTime());
    PowerDownSound();
}

void Player::EaseZoomStep(float dt) {
    const auto easeView = [&](float scale, float fov, int times) {
        for (int i = 0; i < times; ++i) {
            if (GameObject* c = ScaledCrosshair()) {
                const Vector3 s = c->transform().localScale();
                c->transform().SetLocalScale({Ease(s.x, scale, kZoomRate, dt),
                                              Ease(s.y, scale, kZoomRate, dt),
                                              Ease(s.z, scale, kZoomRate, dt)});
            }
            if (Camera* cam = mc.get()) cam->fieldOfView = Ease(cam->fieldOfView, fov, kZoomRate, dt);
        }
    };
    const auto easeTimeAndRate = [&](float timeScale, bool doubled, float rateSpeed, int times) {
        for (int i = 0; i < times; ++i) {
            // The time scale follows only a slow motion this player started, so another system's
            // time scale is left alone.
            if (timeScale < 1 || slowedTime_) {
                float eased = Ease(Time::timeScale(), timeScale, kZoomRate, dt);
                if (timeScale >= 1 && eased > 1 - kTimeScaleSnap) eased = 1;  // back to full speed
                Time::SetTimeScale(eased);
                slowedTime_ = eased < 1;
            }
            if (ScopedWeapon* rifle = gunSN.get())
                rifle->SetFireRate(Ease(
                    rifle->FireRate(), doubled ? rifle->DoubleRate() : rifle->OriginalRate(), rateSpeed, dt));
        }
    };
    if (powerZoom) {
        easeView(kZoomedScale, kZoomedFov, zoom ? 2 : 1);
        easeTimeAndRate(kSlowTimeScale, true, kPowerRateSpeed, 1);
    } else if (zoom) {
        easeView(kZoomedScale, kZoomedFov, 1);
        easeTimeAndRate(1, false, kZoomRate, 2);
    } else {
        easeView(kRifleCrossScale, kNormalFov, 2);
        easeTimeAndRate(1, false, kZoomRate, 1);
    }
}

void Player::PowerDownSound() {
    // The meter's drain ends at 0 (run dry): the power-down sound, once.
    const SlowMoMeter* meter = smm.get();
    const bool draining = meter && meter->IsDraining();
    if (meterDraining_ && !draining && meter && meter->Charge() == 0) PlayZoomClip(zoomPowerDown);
    meterDraining_ = draining;
}

void Player::LeaveSlowMotion() {
    if (slowedTime_) Time::SetTimeScale(1);
    slowedTime_ = false;
}

void Player::OnDisable() {
    LeaveSlowMotion();
}

}  // namespace pb
