/*
 * Turns the mark upright a little each frame and, from Start(), times the removal of its parent,
 * which takes the mark along.
 */
#include "enemies/exclamationMarkScript.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"

namespace pb {

void exclamationMarkScript::Fields(Reflect<exclamationMarkScript>& r) {
    r.Field("speed", &exclamationMarkScript::speed);
}

void exclamationMarkScript::Start() {
    Invoke(
        [this] {
            Transform* parent = transform().parent();
            // A mark without a parent part is removed itself rather than left on screen.
            Engine::Current()->Destroy(parent ? &parent->gameObject() : gameObject());
        },
        kLifeSeconds);
}

void exclamationMarkScript::Update() {
    Transform& t = transform();
    const Quaternion now = t.rotation();
    const Quaternion upright = Quaternion::FromToRotation(t.up(), Vector3::up) * now;
    // A share of the remaining turn, not a fixed angle: at speed 10 a 0.02 s frame covers 0.2 of
    // it, so the turn slows near upright.
    const float blend = Time::deltaTime() * static_cast<float>(speed);
    if (blend <= 0.0f) return;
    t.SetRotation(Quaternion::Slerp(now, upright, blend));
}

}  // namespace pb
