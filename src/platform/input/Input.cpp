/*
 * Answers game code's questions about the current frame from one process-wide InputState, which
 * the SDL layer fills and clears. Held flags and down/up edges are arrays indexed by key or button
 * number, so those queries are a range check followed by a lookup. The mouse is stored with y down
 * and turned to y up on the way out. The setters change the two analog thresholds and the cursor
 * capture, and the capture is also passed to SDL when video is running.
 */
#include "platform/input/Input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/InputState.h"
#include "platform/math/Mathf.h"

namespace pb {

// Built on first use, so code that runs during static initialisation can reach it too.
InputState& InputState::Get() {
    static InputState state;
    return state;
}

namespace {
InputState& S() {
    return InputState::Get();
}
// Keeps bad numbers out of the arrays; the -1 that KeyFromName gives for an unknown name fails
// here and reads as not pressed.
bool ValidKey(int key) {
    return key >= 0 && key < InputState::kKeys;
}
int ButtonIndex(MouseButton b) {
    return static_cast<int>(b);
}
bool ValidButton(MouseButton b) {
    return ButtonIndex(b) >= 0 && ButtonIndex(b) < InputState::kButtons;
}
}  // namespace

Vector2 Input::mousePosition() {
    // On a screen 1080 high, a stored y of 80 is returned as 1000.
    return {S().mouseX, static_cast<float>(Screen::height()) - S().mouseY};
}
bool Input::GetMouseButton(MouseButton b) {
    return ValidButton(b) && S().buttonHeld[ButtonIndex(b)];
}
bool Input::GetMouseButtonDown(MouseButton b) {
    return ValidButton(b) && S().buttonDown[ButtonIndex(b)];
}
bool Input::GetMouseButtonUp(MouseButton b) {
    return ValidButton(b) && S().buttonUp[ButtonIndex(b)];
}
Vector2 Input::mouseDelta() {
    // A difference has no origin, so the sign flip is enough and the screen height plays no part.
    return {S().deltaX, -S().deltaY};
}
Vector2 Input::mouseScrollDelta() {
    return {S().scrollX, S().scrollY};
}
bool Input::cursorCaptured() {
    return S().cursorCaptured;
}

void Input::SetCursorCaptured(bool captured) {
    // Stored before the SDL check, so cursorCaptured() reports the requested mode even without a
    // window.
    S().cursorCaptured = captured;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;  // no window (headless, tests): only the flag
    if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) != 0) {
        Log::Warning(std::string("Input: cannot ") + (captured ? "capture" : "free") +
                     " the cursor: " + SDL_GetError());
    }
}

int Input::KeyFromName(std::string_view name) {
    if (name.empty()) return -1;
    // SDL expects a null-terminated string, which a string_view does not promise.
    const std::string copy(name);
    const SDL_Scancode code = SDL_GetScancodeFromName(copy.c_str());
    return code == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(code);
}
std::string_view Input::KeyName(int key) {
    if (!ValidKey(key)) return {};
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(key));
}
bool Input::GetKey(int key) {
    return ValidKey(key) && S().keyHeld[key];
}
bool Input::GetKeyDown(int key) {
    return ValidKey(key) && S().keyDown[key];
}
bool Input::GetKeyUp(int key) {
    return ValidKey(key) && S().keyUp[key];
}

bool Input::anyKey() {
    const auto& s = S();
    return std::find(s.keyHeld.begin(), s.keyHeld.end(), true) != s.keyHeld.end() ||
           std::find(s.buttonHeld.begin(), s.buttonHeld.end(), true) != s.buttonHeld.end();
}
bool Input::anyKeyDown() {
    const auto& s = S();
    return std::find(s.keyDown.begin(), s.keyDown.end(), true) != s.keyDown.end() ||
           std::find(s.buttonDown.begin(), s.buttonDown.end(), true) != s.buttonDown.end();
}

int Input::touchCount() {
    return static_cast<int>(S().fingers.size());
}
Touch Input::GetTouch(int i) {
    if (i < 0 || i >= touchCount()) {
        Touch none;
        none.phase = TouchPhase::Canceled;
        return none;
    }
    return S().fingers[static_cast<std::size_t>(i)].touch;
}

int Input::gamepadCount() {
    return static_cast<int>(S().gamepads.size());
}
const Gamepad& Input::GetGamepad(int i) {
    // Static, so the reference handed out for a bad index never dangles; one to a real pad points
    // into the list and dies when that pad is removed.
    static const Gamepad none;
    if (i < 0 || i >= gamepadCount()) return none;
    return S().gamepads[static_cast<std::size_t>(i)];
}
float Input::stickDeadZone() {
    return S().stickDeadZone;
}
void Input::SetStickDeadZone(float deadZone) {
    S().stickDeadZone = Mathf::Clamp(deadZone, 0.0f, 0.9f);
}
float Input::triggerThreshold() {
    return S().triggerThreshold;
}
void Input::SetTriggerThreshold(float threshold) {
    // The floor of 0.05 keeps the threshold above 0, the value of a released trigger.
    S().triggerThreshold = Mathf::Clamp(threshold, 0.05f, 1.0f);
}

void Input::ResetForTests() {
    InputState& s = S();
    s.keyHeld.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.buttonHeld.fill(false);
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.mouseX = s.mouseY = s.deltaX = s.deltaY = s.scrollX = s.scrollY = 0;
    // Written directly instead of through SetCursorCaptured, so a reset makes no SDL call.
    s.cursorCaptured = false;
    s.fingers.clear();
    s.gamepads.clear();
    s.stickDeadZone = 0.2f;
    s.triggerThreshold = 0.5f;
    gyro = Gyroscope{};
}

}  // namespace pb
