#pragma once
// Input module internal: the state the SDL layer writes and Input/Bindings read. No SDL here.

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/input/Gamepad.h"
#include "platform/input/MouseButton.h"
#include "platform/input/Touch.h"

namespace pb {

/// Everything the input layer knows about this frame. One per process (InputState::Get()).
struct InputState {
    static constexpr int kKeys = 512;  ///< key numbers are 0..kKeys-1
    static constexpr int kButtons = static_cast<int>(MouseButton::Count);

    /// A finger that is down (or went up this frame).
    struct Finger {
        std::int64_t platformId = 0;  ///< the platform's finger id
        Touch touch;                  ///< what GetTouch reports
    };

    std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};  ///< by key number: held, went down, went up
    std::array<bool, kButtons> buttonHeld{}, buttonDown{}, buttonUp{};  ///< mouse buttons, same meaning
    float mouseX = 0, mouseY = 0;                                       ///< pixels, y down
    float deltaX = 0, deltaY = 0;    ///< pixels, y down (as the platform reports)
    float scrollX = 0, scrollY = 0;  ///< wheel notches this frame, +y away from the user
    bool cursorCaptured = false;     ///< see Input::cursorCaptured
    std::vector<Finger> fingers;     ///< in the order they went down
    std::deque<Gamepad> gamepads;    ///< deque: references stay valid while pads are added
    float stickDeadZone = 0.2f;      ///< see Input::stickDeadZone
    float triggerThreshold = 0.5f;   ///< see Input::triggerThreshold

    /// Lets go of every held key, mouse button and gamepad button (with "up" edges this frame) and cancels
    /// the touches; used when the window loses focus.
    void ReleaseAll();

    /// The process's input state.
    static InputState& Get();
};

}  // namespace pb
