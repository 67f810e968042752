#pragma once

namespace pb {

/// The phone-style "buzz" feedback.
class Handheld {
  public:
    /// One short vibration: a rumble on every connected gamepad that has motors; nothing otherwise.
    static void Vibrate();
    /// How long Vibrate() rumbles, in milliseconds.
    static constexpr int kVibrateMilliseconds = 400;
};

}  // namespace pb
