#pragma once
#include <string_view>

#include "platform/input/Gamepad.h"
#include "platform/input/Gyroscope.h"
#include "platform/input/MouseButton.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

namespace pb {

/// What the player is doing with mouse, keyboard, fingers and gamepads in this frame. The window loop feeds
/// it (InputSdl); everything here is read-only for game code except the gyroscope settings and the cursor
/// capture. "This frame" means since the input layer's last BeginFrame.
///
/// Positions are screen pixels with the origin at the bottom-left corner and y up (the pointer events of the
/// UI use y down instead: y_down = Screen::height() - y_up).
class Input {
  public:
    // --- Mouse ----------------------------------------------------------------------------------------
    /// Last known cursor position, pixels, y up from the bottom-left corner.
    static Vector2 mousePosition();
    /// Whether the button is held.
    static bool GetMouseButton(MouseButton b);
    /// Whether the button went down this frame.
    static bool GetMouseButtonDown(MouseButton b);
    /// Whether the button was let go this frame.
    static bool GetMouseButtonUp(MouseButton b);
    /// Relative mouse motion this frame in pixels, +x right, +y up (away from the user). Also reported while
    /// the cursor is captured and the position does not change.
    static Vector2 mouseDelta();
    /// Wheel movement this frame in notches, +y away from the user, +x right.
    static Vector2 mouseScrollDelta();
    /// Whether the cursor is hidden and held in the window, so that mouse motion is only relative (gyroscope
    /// aiming). Mouse-button bindings count only then; with a free cursor the mouse is the pointer.
    static bool cursorCaptured();
    /// Captures or frees the cursor (applied to the window when one exists).
    static void SetCursorCaptured(bool captured);

    // --- Keyboard -------------------------------------------------------------------------------------
    /// The key's number from its name as the bindings file spells it ("Space", "Escape", "C", "F11",
    /// "Left Shift", "Return"; case does not matter); -1 for an unknown name.
    static int KeyFromName(std::string_view name);
    /// The name of a key number ("" when it has none).
    static std::string_view KeyName(int key);
    /// Whether the key is held (key numbers from KeyFromName; unknown keys are never held).
    static bool GetKey(int key);
    /// Whether the key went down this frame (auto-repeat does not count).
    static bool GetKeyDown(int key);
    /// Whether the key was let go this frame.
    static bool GetKeyUp(int key);
    /// GetKey(KeyFromName(name)).
    static bool GetKey(std::string_view name) { return GetKey(KeyFromName(name)); }
    /// GetKeyDown(KeyFromName(name)).
    static bool GetKeyDown(std::string_view name) { return GetKeyDown(KeyFromName(name)); }
    /// GetKeyUp(KeyFromName(name)).
    static bool GetKeyUp(std::string_view name) { return GetKeyUp(KeyFromName(name)); }
    /// Whether any key or mouse button is held.
    static bool anyKey();
    /// Whether any key or mouse button went down this frame.
    static bool anyKeyDown();

    // --- Touches --------------------------------------------------------------------------------------
    /// Fingers seen this frame, including those that ended or were cancelled this frame.
    static int touchCount();
    /// The i-th touch (0 ≤ i < touchCount(), ordered by when the finger went down); a default Touch
    /// (phase Canceled) for a bad index.
    static Touch GetTouch(int i);

    // --- Gamepads -------------------------------------------------------------------------------------
    /// Connected gamepads.
    static int gamepadCount();
    /// The i-th connected gamepad, oldest first; valid until the next frame. A bad index gives a pad that
    /// is never pressed.
    static const Gamepad& GetGamepad(int i);
    /// Radial dead zone of the sticks, 0..0.9 (default 0.2).
    static float stickDeadZone();
    /// Sets the stick dead zone (clamped to 0..0.9).
    static void SetStickDeadZone(float deadZone);
    /// How far (0..1) a trigger must be pulled to count as a pressed button (default 0.5).
    static float triggerThreshold();
    /// Sets the trigger threshold (clamped to 0.05..1).
    static void SetTriggerThreshold(float threshold);
    /// Rumbles every connected gamepad that can (motor strengths 0..1, for `milliseconds`); false if none
    /// did.
    static bool RumbleGamepads(float lowFrequency, float highFrequency, int milliseconds);

    // --- Gyroscope ------------------------------------------------------------------------------------
    /// The device attitude and the virtual gyroscope (see Gyroscope).
    static inline Gyroscope gyro;

    /// Forgets every held key, button, touch and gamepad and resets the gyroscope and the capture (tests).
    static void ResetForTests();
};

}  // namespace pb
