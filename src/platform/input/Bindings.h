#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pb {

/// Named game operations ("Fire", "Scope", "SlowMotion", "DoubleShot", "ChickenBomb", "FreezeBomb", "Pause",
/// "Calibrate", "Fullscreen", "Screenshot") and the keys, mouse buttons and gamepad buttons that press them.
///
/// The defaults come from assets/settings/bindings.json; `<data folder>/bindings.json` may replace the inputs
/// of any operation and the aiming settings (docs/controls.md). A file that cannot be used is reported in one
/// log line and changes nothing. Inputs are written "Key:<key name>" (Input::KeyFromName), "Mouse:Left|Right|
/// Middle|X1|X2" or "Pad:<GamepadButton name>" (any connected pad). Mouse buttons count only while the cursor
/// is captured; with a free cursor the mouse is the pointer and clicks the on-screen buttons instead.
class Bindings {
  public:
    /// Whether any input of the operation is held. Unknown operations are never held.
    static bool Held(std::string_view operation);
    /// Whether the operation became held this frame (or was tapped within it): it was not held at the end of
    /// the last frame and one of its inputs went down.
    static bool Pressed(std::string_view operation);
    /// Whether the operation stopped being held this frame (also true in the frame of a tap).
    static bool Released(std::string_view operation);

    /// The operation's inputs as written in the bindings file, in order; empty for an unknown or unbound one.
    static std::vector<std::string> InputsOf(std::string_view operation);
    /// Every operation name, in the order above.
    static const std::vector<std::string>& operations();

    /// (Re)loads the defaults and then the data folder's override; the first query loads on its own.
    static void Load();
    /// Remembers which operations are held at the end of the frame; the input layer calls it at the start of
    /// each frame, before this frame's events.
    static void BeginFrame();
};

}  // namespace pb
