/*
 * Turns SDL events into the shared InputState, the gamepad list and the UI's pointer events. Each
 * frame BeginFrame runs first and clears edges and motion; Handle then sends each event to its
 * handler, which updates the state and forwards pointer changes. Key and button edges are set only
 * when the held flag really changes, so repeated events have no effect. The mouse is kept with y
 * down and touches with y up, while the UI is given y down for both. A separate SdlState holds the
 * open controller handles and whether the UI is still owed a mouse release.
 */
#include "platform/input/InputSdlInternal.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/input/PointerMapping.h"

#if __has_include("platform/ui/EventSystem.h")
#include "platform/ui/EventSystem.h"
// Defined only when the UI's header can be found; otherwise the four forwarding functions below
// have empty bodies, which is why their parameters are marked maybe_unused.
#define PB_INPUT_FORWARDS_POINTERS 1
#endif

namespace pb {

namespace {

InputState& S() {
    return InputState::Get();
}

// Pairs SDL's instance id with the handle opened for it. The handle is owned here until the pad's
// removal event closes it.
struct OpenPad {
    int id;
    SDL_GameController* controller;
};

struct SdlState {
    // Limits starting the controller subsystem to one attempt, so a failure is logged once and not
    // every frame.
    bool triedControllerInit = false;
    std::vector<OpenPad> open;
    bool mousePointerDown = false;  // a PointerDown(-1) went out without its PointerUp yet
};

SdlState& Sdl() {
    static SdlState state;
    return state;
}

constexpr int kMousePointer = -1;  // the UI's number for the desktop mouse

void PointerDown([[maybe_unused]] int id, [[maybe_unused]] Vector2 screenTopDown) {
#ifdef PB_INPUT_FORWARDS_POINTERS
    EventSystem::PointerDown(id, screenTopDown);
#endif
}
void PointerMove([[maybe_unused]] int id, [[maybe_unused]] Vector2 screenTopDown) {
#ifdef PB_INPUT_FORWARDS_POINTERS
    EventSystem::PointerMove(id, screenTopDown);
#endif
}
void PointerUp([[maybe_unused]] int id, [[maybe_unused]] Vector2 screenTopDown) {
#ifdef PB_INPUT_FORWARDS_POINTERS
    EventSystem::PointerUp(id, screenTopDown);
#endif
}
void Scroll([[maybe_unused]] Vector2 screenTopDown, [[maybe_unused]] Vector2 notches) {
#ifdef PB_INPUT_FORWARDS_POINTERS
    EventSystem::Scroll(screenTopDown, notches);
#endif
}

/// The window's size in window units and its drawable size in pixels (they differ on high-density
/// screens); zero sizes when there is no such window.
struct WindowSizes {
    Vector2 window, drawable;
};
WindowSizes SizesOf(Uint32 windowId) {
    // Events injected in a headless run leave here with zero sizes, before any window call is
    // made.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return {};
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return {};
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    return {{static_cast<float>(w), static_cast<float>(h)}, {static_cast<float>(dw), static_cast<float>(dh)}};
}

Vector2 MouseTopDown() {
    return {S().mouseX, S().mouseY};
}

// The flip is its own inverse: with height 1080, 80 becomes 1000 and 1000 becomes 80.
Vector2 TopDownToUp(Vector2 p) {
    return {p.x, static_cast<float>(Screen::height()) - p.y};
}

// Maps SDL's button number to the index used by the button arrays; -1 means the button is not
// tracked.
int MouseIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return static_cast<int>(MouseButton::Left);
        case SDL_BUTTON_RIGHT:
            return static_cast<int>(MouseButton::Right);
        case SDL_BUTTON_MIDDLE:
            return static_cast<int>(MouseButton::Middle);
        case SDL_BUTTON_X1:
            return static_cast<int>(MouseButton::X1);
        case SDL_BUTTON_X2:
            return static_cast<int>(MouseButton::X2);
        default:
            return -1;
    }
}

void SetMouseFrom(Sint32 x, Sint32 y, const WindowSizes& sizes) {
    // SDL reports the mouse in window units, while the stored position is in drawable pixels.
    const Vector2 p = PointerMapping::WindowToDrawable({static_cast<float>(x), static_cast<float>(y)},
                                                       sizes.window, sizes.drawable);
    S().mouseX = p.x;
    S().mouseY = p.y;
}

void OnMouseButton(const SDL_MouseButtonEvent& e, bool down) {
    if (e.which == SDL_TOUCH_MOUSEID) return;  // the fingers report themselves
    // Done before the button is looked up, so the pointer events below carry the place of the
    // click and even an untracked button updates the cursor.
    SetMouseFrom(e.x, e.y, SizesOf(e.windowID));
    const int i = MouseIndex(e.button);
    if (i < 0) return;
    InputState& s = S();
    // A press and release within one frame leave both edges set and the held flag false, so a
    // quick click is still seen. A second down without an up changes nothing.
    if (down && !s.buttonHeld[i]) {
        s.buttonHeld[i] = true;
        s.buttonDown[i] = true;
    } else if (!down && s.buttonHeld[i]) {
        s.buttonHeld[i] = false;
        s.buttonUp[i] = true;
    }
    // To the UI only the left button is a pointer press; the others end here.
    if (i != static_cast<int>(MouseButton::Left)) return;
    SdlState& sdl = Sdl();
    // A press is forwarded only while the cursor is free. The release below asks only whether a
    // press went out, so one that began before a capture still gets its end.
    if (down && !s.cursorCaptured && !sdl.mousePointerDown) {
        sdl.mousePointerDown = true;
        PointerDown(kMousePointer, MouseTopDown());
    } else if (!down && sdl.mousePointerDown) {
        sdl.mousePointerDown = false;
        PointerUp(kMousePointer, MouseTopDown());
    }
}

void OnMouseMotion(const SDL_MouseMotionEvent& e) {
    // SDL can also make mouse events out of touches; counting them would report the same finger
    // twice.
    if (e.which == SDL_TOUCH_MOUSEID) return;
    const WindowSizes sizes = SizesOf(e.windowID);
    SetMouseFrom(e.x, e.y, sizes);
    const Vector2 scale = PointerMapping::Scale(sizes.window, sizes.drawable);
    // Added up because several motion events can arrive in one frame: at scale 1, steps of 3 and 5
    // give 8. BeginFrame sets the sum back to zero.
    S().deltaX += static_cast<float>(e.xrel) * scale.x;
    S().deltaY += static_cast<float>(e.yrel) * scale.y;
    // The gyroscope gets the motion in window units, without the pixel scale applied above.
    if (S().cursorCaptured)
        Input::gyro.AddMouseMotion(static_cast<float>(e.xrel), static_cast<float>(e.yrel));
    // A free cursor also hovers; a captured one is only the aim.
    if (!S().cursorCaptured || Sdl().mousePointerDown) PointerMove(kMousePointer, MouseTopDown());
}

void OnMouseWheel(const SDL_MouseWheelEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    // With natural scrolling SDL reports the wheel with its sign reversed; this turns it back, so
    // a flipped -1 counts as +1.
    const float flip = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    const Vector2 notches{e.preciseX * flip, e.preciseY * flip};
    S().scrollX += notches.x;
    S().scrollY += notches.y;
    if (!S().cursorCaptured) Scroll(MouseTopDown(), notches);
}

void OnKey(const SDL_KeyboardEvent& e, bool down) {
    const int key = static_cast<int>(e.keysym.scancode);
    // Scancode 0 is SDL's unknown key, and the upper limit keeps the index inside the key arrays.
    if (key <= 0 || key >= InputState::kKeys) return;
    InputState& s = S();
    if (down) {
        // The held test also catches a repeated down that lacks the repeat mark, as an injected
        // one does.
        if (e.repeat || s.keyHeld[key]) return;  // auto-repeat is not a new press
        s.keyHeld[key] = true;
        s.keyDown[key] = true;
    } else if (s.keyHeld[key]) {
        // Reached only for a key that was held, so the real key-up that arrives after ReleaseAll
        // makes no second edge.
        s.keyHeld[key] = false;
        s.keyUp[key] = true;
    }
}

// Finds the finger that is still down under this platform id. Ended and cancelled entries stay
// listed until the next BeginFrame and are skipped, so a reused id starts a new touch. The pointer
// is good only until the list changes.
InputState::Finger* FindDownFinger(SDL_FingerID id) {
    for (InputState::Finger& f : S().fingers) {
        const TouchPhase p = f.touch.phase;
        if (f.platformId == id && p != TouchPhase::Ended && p != TouchPhase::Canceled) return &f;
    }
    return nullptr;
}

Vector2 FingerTopDown(const SDL_TouchFingerEvent& e) {
    return {e.x * static_cast<float>(Screen::width()), e.y * static_cast<float>(Screen::height())};
}

void OnFingerDown(const SDL_TouchFingerEvent& e) {
    if (FindDownFinger(e.fingerId)) return;  // already down: a duplicate event
    // Takes the smallest free number: with 0 and 2 in use, the new finger becomes 1. Fingers that
    // ended this frame still occupy theirs, so no two entries share a number.
    int index = 0;
    auto used = [&](int i) {
        return std::any_of(S().fingers.begin(), S().fingers.end(),
                           [&](const InputState::Finger& f) { return f.touch.fingerId == i; });
    };
    while (used(index))
        ++index;
    InputState::Finger finger;
    finger.platformId = e.fingerId;
    finger.touch.fingerId = index;
    finger.touch.position = TopDownToUp(FingerTopDown(e));
    finger.touch.phase = TouchPhase::Began;
    // Appending keeps the list in the order the fingers went down, which GetTouch promises.
    S().fingers.push_back(finger);
    PointerDown(index, FingerTopDown(e));
}

void OnFingerMotion(const SDL_TouchFingerEvent& e) {
    InputState::Finger* f = FindDownFinger(e.fingerId);
    if (!f) return;
    const Vector2 now = TopDownToUp(FingerTopDown(e));
    // A new finger stays Began for its whole first frame, however far it moves. Its position
    // follows, but no delta is recorded until the next frame.
    if (f->touch.phase != TouchPhase::Began) {
        // Adds up over the frame: moves from x 100 to 110 and then to 125 give a delta of 25.
        f->touch.deltaPosition = f->touch.deltaPosition + (now - f->touch.position);
        f->touch.phase = TouchPhase::Moved;
    }
    f->touch.position = now;
    PointerMove(f->touch.fingerId, FingerTopDown(e));
}

void OnFingerUp(const SDL_TouchFingerEvent& e) {
    InputState::Finger* f = FindDownFinger(e.fingerId);
    if (!f) return;
    const Vector2 now = TopDownToUp(FingerTopDown(e));
    if (f->touch.phase != TouchPhase::Began)
        f->touch.deltaPosition = f->touch.deltaPosition + (now - f->touch.position);
    f->touch.position = now;
    // The entry stays in the list so that game code can see the end; the next BeginFrame removes
    // it.
    f->touch.phase = TouchPhase::Ended;
    PointerUp(f->touch.fingerId, FingerTopDown(e));
}

Gamepad* FindPad(int id) {
    for (Gamepad& pad : S().gamepads)
        if (pad.id() == id) return &pad;
    return nullptr;
}

}  // namespace

// Makes the pad list entries for the SDL layer.
class InputSdlPads {
  public:
    /// The pad with this id, made on the spot when its "added" event was missed (its state still counts).
    static Gamepad& Add(int id, std::string name) {
        // A listed pad is returned as it is; the name counts only for a new entry.
        if (Gamepad* existing = FindPad(id)) return *existing;
        Gamepad& pad = S().gamepads.emplace_back();
        pad.id_ = id;
        if (!name.empty()) pad.name_ = std::move(name);
        return pad;
    }
};

void InputSdl::BeginFrame() {
    SdlState& sdl = Sdl();
    // Waits for video, so a run without it never starts the controller subsystem from here.
    if (!sdl.triedControllerInit && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        sdl.triedControllerInit = true;
        // Attached pads then announce themselves with "added" events.
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            Log::Warning(std::string("Input: gamepads are unavailable: ") + SDL_GetError());
    }
    Application::ReapOpeners();
    // The bindings and the gyroscope go first because they work from the last frame's state, which
    // the lines below clear.
    Bindings::BeginFrame();
    Input::gyro.Advance(Time::unscaledDeltaTime());

    InputState& s = S();
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.deltaX = s.deltaY = 0;
    s.scrollX = s.scrollY = 0;
    for (Gamepad& pad : s.gamepads)
        pad.BeginFrame();
    // Ended fingers must go before the phases are reset, or the loop below would bring them back
    // as Stationary.
    std::erase_if(s.fingers, [](const InputState::Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    // A finger that sends no event this frame keeps this phase; a motion event turns it into
    // Moved.
    for (InputState::Finger& f : s.fingers) {
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = Vector2::zero;
    }
}

void InputSdl::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            OnKey(event.key, event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            OnMouseMotion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            OnMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL:
            OnMouseWheel(event.wheel);
            break;
        case SDL_FINGERDOWN:
            OnFingerDown(event.tfinger);
            break;
        case SDL_FINGERMOTION:
            OnFingerMotion(event.tfinger);
            break;
        case SDL_FINGERUP:
            OnFingerUp(event.tfinger);
            break;
        case SDL_CONTROLLERDEVICEADDED: {
            if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) break;
            SDL_GameController* gc = SDL_GameControllerOpen(event.cdevice.which);
            if (!gc) {
                Log::Warning(std::string("Input: cannot open a gamepad: ") + SDL_GetError());
                break;
            }
            // In an "added" event, which is a device index, while later events name the pad by its
            // instance id, so the id is read from the opened joystick.
            const int id = static_cast<int>(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc)));
            SdlState& sdl = Sdl();
            if (std::any_of(sdl.open.begin(), sdl.open.end(), [&](const OpenPad& p) { return p.id == id; })) {
                SDL_GameControllerClose(gc);  // opened twice: SDL counts references
                break;
            }
            sdl.open.push_back({id, gc});
            const char* name = SDL_GameControllerName(gc);
            Gamepad& pad = InputSdlPads::Add(id, name ? name : "");
            // SDL sends gyroscope readings only after the sensor is switched on, so the pad counts
            // as having one only if that succeeds.
            if (SDL_GameControllerHasSensor(gc, SDL_SENSOR_GYRO) &&
                SDL_GameControllerSetSensorEnabled(gc, SDL_SENSOR_GYRO, SDL_TRUE) == 0)
                pad.hasGyroscope_ = true;
            Log::Info("Input: gamepad connected: " + pad.name() + (pad.hasGyroscope() ? " (gyroscope)" : ""));
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Here which is already the instance id and can be compared directly.
            const int id = event.cdevice.which;
            SdlState& sdl = Sdl();
            for (auto it = sdl.open.begin(); it != sdl.open.end(); ++it) {
                if (it->id != id) continue;
                SDL_GameControllerClose(it->controller);
                sdl.open.erase(it);
                break;
            }
            // Searched separately from the open handles, because an axis or button event can list
            // a pad that has no handle here.
            auto& pads = S().gamepads;
            for (auto it = pads.begin(); it != pads.end(); ++it) {
                if (it->id() != id) continue;
                Log::Info("Input: gamepad disconnected: " + it->name());
                pads.erase(it);
                break;
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Gamepad& pad = InputSdlPads::Add(event.caxis.which, "");
            // The axis runs from -32768 to 32767, so full left would come out just below -1
            // without the clamp.
            const float v = std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
            switch (event.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    pad.leftRaw_.x = v;
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    pad.leftRaw_.y = -v;  // the platform's y points down
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    pad.rightRaw_.x = v;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    pad.rightRaw_.y = -v;
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    // The first argument picks the left trigger. The threshold is read for each
                    // event, so a changed setting applies from the next trigger movement.
                    pad.SetTrigger(true, std::max(0.0f, v), Input::triggerThreshold());
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    pad.SetTrigger(false, std::max(0.0f, v), Input::triggerThreshold());
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // The platform numbers the standard buttons in the same order as GamepadButton, up to the pad.
            if (event.cbutton.button > SDL_CONTROLLER_BUTTON_DPAD_RIGHT) break;
            Gamepad& pad = InputSdlPads::Add(event.cbutton.which, "");
            pad.SetButton(static_cast<GamepadButton>(event.cbutton.button),
                          event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERSENSORUPDATE: {
            if (event.csensor.sensor != SDL_SENSOR_GYRO) break;
            // Unlike axis and button events, a sensor reading does not create a pad; for an
            // unlisted one it is dropped.
            Gamepad* pad = FindPad(event.csensor.which);
            if (!pad) break;
            pad->hasGyroscope_ = true;
            // SDL gives the turning speed around x, y and z in radians per second.
            pad->gyroRate_ = {event.csensor.data[0], event.csensor.data[1], event.csensor.data[2]};
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SetFocused(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::SetFocused(false);
            break;
        default:
            break;
    }
}

// Lets go of everything at once and leaves the same traces as real releases: up edges for keys and
// buttons, and a PointerUp for each press the UI still has open. Touches become Canceled, not
// Ended, so game code can tell the difference. The edges and cancelled touches last until the next
// BeginFrame.
void InputState::ReleaseAll() {
    for (int k = 0; k < kKeys; ++k) {
        if (!keyHeld[k]) continue;
        keyHeld[k] = false;
        keyUp[k] = true;
    }
    for (int b = 0; b < kButtons; ++b) {
        if (!buttonHeld[b]) continue;
        buttonHeld[b] = false;
        buttonUp[b] = true;
    }
    // Clearing the flag here means a later real release of the left button does not send the UI a
    // second PointerUp.
    if (Sdl().mousePointerDown) {
        Sdl().mousePointerDown = false;
        PointerUp(kMousePointer, MouseTopDown());
    }
    for (Finger& f : fingers) {
        // These fingers already sent their PointerUp.
        if (f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled) continue;
        f.touch.phase = TouchPhase::Canceled;
        // Touch positions are stored with y up, so y is turned back for the UI.
        PointerUp(f.touch.fingerId,
                  {f.touch.position.x, static_cast<float>(Screen::height()) - f.touch.position.y});
    }
    for (Gamepad& pad : gamepads)
        pad.ReleaseAll();
}

bool Input::RumbleGamepads(float lowFrequency, float highFrequency, int milliseconds) {
    // Maps 0..1 to SDL's 16-bit motor range; 0.5 gives 32767, since the fraction is cut off.
    const auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    bool any = false;
    // The rumble call stands to the left of the "or", so it runs for every open pad even after one
    // has succeeded. A negative duration is sent as 0.
    for (const OpenPad& p : Sdl().open)
        any = SDL_GameControllerRumble(p.controller, strength(lowFrequency), strength(highFrequency),
                                       static_cast<Uint32>(std::max(0, milliseconds))) == 0 ||
              any;
    return any;
}

}  // namespace pb
