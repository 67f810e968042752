#pragma once
#include <array>
#include <string>

#include "platform/input/GamepadButton.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace pb {

/// The state of one connected gamepad in this frame. Owned by Input; read it through
/// Input::GetGamepad(i) and do not keep the reference past the frame (pads come and go).
class Gamepad {
  public:
    /// The platform's id for this pad while it stays connected.
    int id() const { return id_; }
    /// The pad's product name ("Gamepad" when unknown).
    const std::string& name() const { return name_; }

    /// Left stick after the dead zone: +x right, +y up (pushed away), length 0..1.
    Vector2 leftStick() const;
    /// Right stick after the dead zone: +x right, +y up (pushed away), length 0..1.
    Vector2 rightStick() const;
    /// Left trigger, 0 (released) … 1 (fully pulled).
    float leftTrigger() const { return leftTrigger_; }
    /// Right trigger, 0 (released) … 1 (fully pulled).
    float rightTrigger() const { return rightTrigger_; }

    /// Whether the button is held.
    bool GetButton(GamepadButton b) const { return held_[Index(b)]; }
    /// Whether the button went down this frame.
    bool GetButtonDown(GamepadButton b) const { return down_[Index(b)]; }
    /// Whether the button was let go this frame.
    bool GetButtonUp(GamepadButton b) const { return up_[Index(b)]; }

    /// Whether the pad has a motion sensor (gyroscope) that reports to the game.
    bool hasGyroscope() const { return hasGyroscope_; }
    /// The pad's latest turn rate in radians per second about its own axes (+x right, +y up, +z towards the
    /// player), counter-clockwise positive when looking down an axis at the pad; zero without a sensor.
    Vector3 gyroRate() const { return gyroRate_; }

    /// Applies a radial dead zone of `deadZone` (0..1) to a raw stick value and rescales the rest to 0..1.
    static Vector2 ApplyDeadZone(Vector2 raw, float deadZone);

  private:
    friend class InputSdl;
    friend class InputSdlPads;
    friend struct InputState;
    static int Index(GamepadButton b) { return static_cast<int>(b); }
    void SetButton(GamepadButton b, bool held);
    void SetTrigger(bool left, float value, float threshold);
    void BeginFrame();
    void ReleaseAll();

    static constexpr int kButtons = static_cast<int>(GamepadButton::Count);
    int id_ = -1;
    std::string name_ = "Gamepad";
    Vector2 leftRaw_, rightRaw_;
    float leftTrigger_ = 0, rightTrigger_ = 0;
    std::array<bool, kButtons> held_{}, down_{}, up_{};
    bool hasGyroscope_ = false;
    Vector3 gyroRate_;
};

}  // namespace pb
