#pragma once
#include <cstdint>
#include <string_view>

#include "platform/input/MouseButton.h"
#include "platform/math/Vector2.h"

namespace pb {

/// Input made by a program instead of a device: the --bot player and tests. Every call goes down the same
/// path as the platform's own events, so bindings, the UI's pointer events (a finger press reaches the
/// touch area like a real one) and the virtual gyroscope (captured mouse motion) see no difference.
/// Events take effect at once for Input and Bindings; the UI handles the pointer events they queue in its
/// next PreUpdate.
class InputInjection {
  public:
    /// Starts a new input frame as the window loop does before it polls: the last frame's down/up edges,
    /// mouse motion and ended touches are cleared, the bindings remember what was held, the virtual
    /// gyroscope integrates the sticks. Call it once per frame before that frame's events, and only when
    /// no window feeds input (headless and console runs); a window's event loop already does it.
    static void BeginFrame();

    /// The key with this number (Input::KeyFromName) goes down or up; unknown numbers are ignored.
    static void Key(int key, bool down);
    /// The first key the bindings give to `operation` ("Fire"), to press it as a player would; 0 when
    /// no key is bound to it (or the operation is unknown).
    static int KeyBoundTo(std::string_view operation);
    /// A mouse button goes down or up at the cursor's current position.
    static void MouseButton(pb::MouseButton button, bool down);
    /// The mouse moves by (dx, dy) window pixels, +y towards the user (as the platform reports motion).
    /// While the cursor is captured this turns the virtual gyroscope.
    static void MouseMove(int dx, int dy);

    /// A finger with an id of the caller's choosing goes down at `screen` (pixels, origin top-left,
    /// y down; fractions allowed). A second down of a finger already down is ignored.
    static void FingerDown(std::int64_t finger, Vector2 screen);
    /// A finger that is down moves to `screen`.
    static void FingerMove(std::int64_t finger, Vector2 screen);
    /// A finger that is down is lifted at `screen`.
    static void FingerUp(std::int64_t finger, Vector2 screen);
};

}  // namespace pb
