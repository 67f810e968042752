/*
 * Builds SDL events from a program's calls and passes them to InputSdl::Handle, so injected input
 * meets the same duplicate checks, state changes and pointer forwarding as device input. Nothing
 * here writes the input state itself. BeginFrame has to come before a frame's events, because it
 * clears the edges they set.
 */
#include "platform/input/InputInjection.h"

#include "platform/core/Screen.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/input/InputSdlInternal.h"

namespace pb {

namespace {

SDL_Event Finger(Uint32 type, std::int64_t finger, Vector2 screen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = static_cast<SDL_FingerID>(finger);
    // The platform reports fingers as fractions of the screen.
    e.tfinger.x = screen.x / static_cast<float>(Screen::width());
    // The handler multiplies by the same size again: on a screen 1080 high, y 270 travels as 0.25
    // and arrives as 270.
    e.tfinger.y = screen.y / static_cast<float>(Screen::height());
    return e;
}

Uint8 SdlButton(pb::MouseButton b) {
    switch (b) {
        case pb::MouseButton::Left:
            return SDL_BUTTON_LEFT;
        case pb::MouseButton::Right:
            return SDL_BUTTON_RIGHT;
        case pb::MouseButton::Middle:
            return SDL_BUTTON_MIDDLE;
        case pb::MouseButton::X1:
            return SDL_BUTTON_X1;
        case pb::MouseButton::X2:
            return SDL_BUTTON_X2;
        default:
            // SDL numbers its buttons from 1, so 0 can tell MouseButton to send nothing.
            return 0;
    }
}

// The cursor in window pixels, y down, as the platform's mouse events carry it.
void CursorTopDown(int& x, int& y) {
    const Vector2 up = Input::mousePosition();
    x = static_cast<int>(up.x);
    // Undoes the flip in mousePosition: with height 1080, an upward y of 1000 gives 80.
    y = static_cast<int>(static_cast<float>(Screen::height()) - up.y);
}

}  // namespace

void InputInjection::BeginFrame() {
    InputSdl::BeginFrame();
}

void InputInjection::Key(int key, bool down) {
    // Covers both SDL's unknown scancode, 0, and the -1 from KeyFromName; the upper limit is
    // checked in the handler.
    if (key <= 0) return;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(key);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    InputSdl::Handle(e);
}

int InputInjection::KeyBoundTo(std::string_view operation) {
    constexpr std::string_view kKey = "Key:";
    // Key inputs are written like "Key:Space". Entries with another prefix or an unknown key name
    // are passed over, so the first usable key wins.
    for (const std::string& input : Bindings::InputsOf(operation))
        if (input.rfind(kKey, 0) == 0)
            if (const int key = Input::KeyFromName(std::string_view(input).substr(kKey.size())); key > 0)
                return key;
    return 0;
}

void InputInjection::MouseButton(pb::MouseButton button, bool down) {
    const Uint8 b = SdlButton(button);
    if (b == 0) return;
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = b;
    // The handler overwrites the stored cursor with the event's position, so leaving zeros here
    // would throw the mouse into the corner.
    CursorTopDown(e.button.x, e.button.y);
    InputSdl::Handle(e);
}

void InputInjection::MouseMove(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    int x = 0, y = 0;
    CursorTopDown(x, y);
    // Both forms are needed: the handler takes the cursor position from x and y, but the frame's
    // motion and the gyroscope input from xrel and yrel.
    e.motion.x = x + dx;
    e.motion.y = y + dy;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    InputSdl::Handle(e);
}

void InputInjection::FingerDown(std::int64_t finger, Vector2 screen) {
    InputSdl::Handle(Finger(SDL_FINGERDOWN, finger, screen));
}

void InputInjection::FingerMove(std::int64_t finger, Vector2 screen) {
    InputSdl::Handle(Finger(SDL_FINGERMOTION, finger, screen));
}

void InputInjection::FingerUp(std::int64_t finger, Vector2 screen) {
    InputSdl::Handle(Finger(SDL_FINGERUP, finger, screen));
}

}  // namespace pb
