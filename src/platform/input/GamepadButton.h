#pragma once

namespace pb {

/// Buttons of a standard gamepad; the two triggers also act as buttons once pressed past the trigger
/// threshold (Input::triggerThreshold()). Face buttons are named by position on the common layout:
/// A bottom, B right, X left, Y top.
enum class GamepadButton {
    A,              ///< bottom face button
    B,              ///< right face button
    X,              ///< left face button
    Y,              ///< top face button
    Back,           ///< the small left centre button
    Guide,          ///< the centre (home) button
    Start,          ///< the small right centre button
    LeftStick,      ///< clicking the left stick
    RightStick,     ///< clicking the right stick
    LeftShoulder,   ///< left bumper
    RightShoulder,  ///< right bumper
    DPadUp,         ///< direction pad up
    DPadDown,       ///< direction pad down
    DPadLeft,       ///< direction pad left
    DPadRight,      ///< direction pad right
    LeftTrigger,    ///< left trigger past the threshold
    RightTrigger,   ///< right trigger past the threshold
    Count,          ///< number of buttons (not a button)
};

}  // namespace pb
