/*
 * Builds the SDL events that a window or device would send and supplies the fixture that plays
 * them into the input layer. The small builder functions fill in just the fields their callers
 * vary, in the platform's own units, so the conversion to screen space stays the job of the code
 * under test. Tests pass the results to InputTest::Frame, which runs them as one input frame. The
 * fixture works on static state, so it puts that state in order before a test and again after it.
 */
#pragma once
// Synthetic SDL events and a fixture for the input tests (no window, no devices).

#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/device/Application.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/input/InputSdlInternal.h"
#include "support/TestWorld.h"

namespace pb::test {

inline SDL_Event Key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// Coordinates are window positions with y down. The default device 0 stands for an ordinary mouse;
// pass SDL_TOUCH_MOUSEID to imitate the mouse events SDL derives from a finger.
inline SDL_Event MouseButtonEvent(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// Position and relative motion are independent here; nothing checks that dx and dy match the step
// from the last position.
inline SDL_Event MouseMotion(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.which = which;
    return e;
}

inline SDL_Event Wheel(float x, float y, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    // The whole-number fields lose the fraction, so 0.5 becomes 0 here and survives only in
    // preciseX.
    e.wheel.x = static_cast<Sint32>(x);
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

/// A finger event at normalised coordinates (0..1, y down, as the platform reports them).
inline SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Raw SDL values: sticks run from -32768 to 32767 with y down, triggers from 0 to 32767.
inline SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

inline SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

inline SDL_Event PadRemoved(SDL_JoystickID pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL puts the joystick instance id here, the same id the axis and button events
    // carry.
    e.cdevice.which = pad;
    return e;
}

inline SDL_Event Focus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

/// A headless world (fresh data folder, quiet log) with the input state cleared and a 1000 × 500 screen.
class InputTest : public ::testing::Test {
  protected:
    // The world member is built before this body runs, so the bindings load with the test's own
    // data folder in place. The log is cleared last, which keeps lines written during setup out of
    // a test's counts.
    InputTest() {
        Input::ResetForTests();
        Application::SetFocused(true);
        Screen::SetSize(1000, 500);
        Bindings::Load();
        Log::Clear();
    }
    // Runs before the world member is destroyed. Focus and screen size are static and would leak
    // into tests that do not use this fixture.
    ~InputTest() override {
        Input::ResetForTests();
        Application::SetFocused(true);
        Screen::SetSize(1280, 720);
    }

    /// One input frame: BeginFrame, then each event in order.
    static void Frame(std::initializer_list<SDL_Event> events = {}) {
        // Must come before the events: it ends the previous frame's edges and sums, and after them
        // it would wipe what they had just set.
        InputSdl::BeginFrame();
        for (const SDL_Event& e : events)
            InputSdl::Handle(e);
    }

    TestWorld world_;
};

}  // namespace pb::test
