/*
 * Snaps the gun model back and up on a kick, then eases it home. Kick applies the full offset at
 * once; LateUpdate advances the timer and calls Place until the time is up, then Rest. Place works
 * from the stored rest pose, not from where the model currently is.
 */
#include "weapons/GunKick.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace pb {

void GunKick::Fields(Reflect<GunKick>& r) {
    r.Field("kickBack", &GunKick::kickBack)
        .Field("kickPitch", &GunKick::kickPitch)
        .Field("returnSeconds", &GunKick::returnSeconds)
        .Field("model", &GunKick::model)
        .Method("Kick", &GunKick::Kick);
}

Transform* GunKick::Target() {
    GameObject* go = model ? model.get() : gameObject();
    return go ? &go->transform() : nullptr;
}

void GunKick::Kick() {
    Transform* t = Target();
    if (!t) return;
    // A kick during the ease must not store the displaced pose as the rest pose, or each shot of a
    // burst would shift the gun further.
    if (!kicking_) {
        restPosition_ = t->localPosition();
        restRotation_ = t->localRotation();
        kicking_ = true;
    }
    elapsed_ = 0;
    Place();
}

float GunKick::Amount() const {
    if (!kicking_) return 0;
    if (returnSeconds <= 0) return elapsed_ > 0 ? 0.0f : 1.0f;
    // Halfway, at 0.07 s of 0.14 s, `left` is 0.5 and the share 0.25, so a 0.045 m kick shows as
    // about 0.011 m.
    const float left = 1.0f - std::clamp(elapsed_ / returnSeconds, 0.0f, 1.0f);
    return left * left;  // a quick start back, a soft landing
}

void GunKick::LateUpdate() {
    if (!kicking_) return;
    elapsed_ += Time::deltaTime();
    if (elapsed_ >= returnSeconds)
        Rest();
    else
        Place();
}

void GunKick::OnDisable() {
    if (kicking_) Rest();
}

void GunKick::Place() {
    Transform* t = Target();
    if (!t) return;
    const float k = Amount();
    // Back along the model's own z, muzzle up (a negative turn about its own x).
    t->SetLocalPosition(restPosition_ + restRotation_ * Vector3{0, 0, -kickBack * k});
    t->SetLocalRotation(restRotation_ * Quaternion::Euler(-kickPitch * k, 0, 0));
}

void GunKick::Rest() {
    kicking_ = false;
    elapsed_ = 0;
    if (Transform* t = Target()) {
        t->SetLocalPosition(restPosition_);
        t->SetLocalRotation(restRotation_);
    }
}

}  // namespace pb
