/*
 * Keeps one pad's state, with sticks stored raw and shaped by the dead zone when read. Button
 * changes go through SetButton, which also records the down and up edges. BeginFrame must clear
 * those edges before new events arrive, or a press would be reported twice.
 */
#include "platform/input/Gamepad.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace pb {

Vector2 Gamepad::ApplyDeadZone(Vector2 raw, float deadZone) {
    const float length = raw.magnitude();
    if (length <= deadZone || length <= 0.0f) return Vector2::zero;
    // With a dead zone of 0.2, a length of 0.6 becomes 0.4 / 0.8 = 0.5. The cap handles raw
    // lengths above 1.
    const float scaled = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
    return {raw.x / length * scaled, raw.y / length * scaled};
}

Vector2 Gamepad::leftStick() const {
    return ApplyDeadZone(leftRaw_, Input::stickDeadZone());
}
Vector2 Gamepad::rightStick() const {
    return ApplyDeadZone(rightRaw_, Input::stickDeadZone());
}

void Gamepad::SetButton(GamepadButton b, bool held) {
    const int i = Index(b);
    // Repeating the current state is ignored, so it creates no false edge.
    if (i < 0 || i >= kButtons || held_[i] == held) return;
    held_[i] = held;
    (held ? down_ : up_)[i] = true;
}

void Gamepad::SetTrigger(bool left, float value, float threshold) {
    (left ? leftTrigger_ : rightTrigger_) = value;
    const GamepadButton b = left ? GamepadButton::LeftTrigger : GamepadButton::RightTrigger;
    // A little hysteresis so a trigger resting on the threshold does not chatter.
    if (!GetButton(b) && value >= threshold) SetButton(b, true);
    // A threshold of 0.5 presses at 0.5 and releases below 0.4.
    if (GetButton(b) && value < threshold * 0.8f) SetButton(b, false);
}

void Gamepad::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
}

void Gamepad::ReleaseAll() {
    // Going through SetButton gives each held button its up edge.
    for (int i = 0; i < kButtons; ++i)
        SetButton(static_cast<GamepadButton>(i), false);
    leftRaw_ = rightRaw_ = Vector2::zero;
    leftTrigger_ = rightTrigger_ = 0;
}

}  // namespace pb
