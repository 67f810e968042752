/*
 * Keeps a virtual yaw and pitch and converts them to a device attitude on request. Mouse motion
 * and the first pad both end in Turn, so wrapping and the pitch limit apply to either. An injected
 * attitude hides the heading but does not stop it from moving.
 */
#include "platform/input/Gyroscope.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/math/Mathf.h"

namespace pb {

namespace {
const Quaternion kWorldTurn = Quaternion::Euler(90, 180, 0);
const Quaternion kOwnTurn = Quaternion::Euler(0, 0, 180);
constexpr float kRadToDeg = 57.29577951308232f;
}  // namespace

Quaternion Gyroscope::ViewFromAttitude(const Quaternion& attitude) {
    return (kWorldTurn * attitude * kOwnTurn).normalized();
}

Quaternion Gyroscope::AttitudeFromView(const Quaternion& view) {
    // Undoes the mapping by applying each inverse on its own side; quaternion products do not
    // commute, so the order matters.
    return (Quaternion::Inverse(kWorldTurn) * view * Quaternion::Inverse(kOwnTurn)).normalized();
}

Quaternion Gyroscope::attitude() const {
    if (injected_) return *injected_;
    return AttitudeFromView(Quaternion::Euler(-pitch_, yaw_, 0));
}

void Gyroscope::SetAttitudeForTests(const Quaternion& q) {
    injected_ = q.normalized();
}

void Gyroscope::Reset() {
    yaw_ = pitch_ = 0;
    injected_.reset();
}

void Gyroscope::Turn(float yawDegrees, float pitchDegrees) {
    // A NaN added to the heading would stay there, so such input is dropped.
    if (!std::isfinite(yawDegrees) || !std::isfinite(pitchDegrees)) return;
    yaw_ = std::fmod(yaw_ + yawDegrees, 360.0f);
    // fmod keeps the sign: 10 turned by -30 gives -20, which becomes 340.
    if (yaw_ < 0) yaw_ += 360.0f;
    // A tiny negative yaw plus 360 can round to exactly 360, which lies outside the range.
    if (yaw_ >= 360.0f) yaw_ = 0;
    pitch_ = Mathf::Clamp(pitch_ + pitchDegrees, -kPitchLimit, kPitchLimit);
}

void Gyroscope::AddMouseMotion(float dxPixels, float dyPixels) {
    if (!enabled) return;
    // Moving 50 pixels away gives dy = -50, so up is 50 and, at 0.12, the view rises 6 degrees.
    const float up = invertY ? dyPixels : -dyPixels;
    Turn(dxPixels * mouseDegreesPerPixel, up * mouseDegreesPerPixel);
}

void Gyroscope::Advance(float dtSeconds) {
    // Written as a negated comparison so that a NaN time step is refused too.
    if (!enabled || !(dtSeconds > 0) || Input::gamepadCount() == 0) return;
    const Gamepad& pad = Input::GetGamepad(0);
    const Vector2 stick = pad.rightStick();
    const float sign = invertY ? -1.0f : 1.0f;
    float yaw = stick.x * stickDegreesPerSecond * dtSeconds;
    float pitch = sign * stick.y * stickDegreesPerSecond * dtSeconds;
    if (pad.hasGyroscope()) {
        // Turning the pad to the right is a clockwise turn about its up axis (negative rate); tilting its
        // far edge up is a counter-clockwise turn about its right axis (positive rate).
        yaw += -pad.gyroRate().y * kRadToDeg * dtSeconds;
        pitch += sign * pad.gyroRate().x * kRadToDeg * dtSeconds;
    }
    Turn(yaw, pitch);
}

}  // namespace pb
