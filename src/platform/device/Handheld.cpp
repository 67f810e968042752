/*
 * Sends the vibration to the gamepads through Input, with fixed strengths.
 */
#include "platform/device/Handheld.h"

#include "platform/input/Input.h"

namespace pb {

void Handheld::Vibrate() {
    Input::RumbleGamepads(0.5f, 0.8f, kVibrateMilliseconds);
}

}  // namespace pb
