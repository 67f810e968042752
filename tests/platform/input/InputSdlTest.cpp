/*
 * Feeds hand-made SDL events into the input layer and checks what the polling calls on Input,
 * Gamepad and Application report afterwards. A test step is one call to Frame, which begins a new
 * input frame and then handles its events in order, so the checks below it see the state as game
 * code would during that frame. Held state carries over from frame to frame, while edges, motion
 * and scroll belong to a single frame. Because that state is static and shared, the order of the
 * frames within a test matters: later checks build on earlier presses.
 */
#include <gtest/gtest.h>

#include <vector>

#include "InputTestSupport.h"
#include "platform/core/Log.h"

namespace pb {
namespace {

using test::Finger;
using test::Focus;
using test::Key;
using test::MouseButtonEvent;
using test::MouseMotion;
using test::PadAxis;
using test::PadButton;
using test::PadRemoved;
using test::Wheel;

// Adds nothing to the fixture but its own suite name. The base constructor clears the static input
// state, so no test inherits held keys from the one before it.
class InputSdlTest : public test::InputTest {};

TEST_F(InputSdlTest, KeysHaveOneDownAndOneUpEdgeAndIgnoreRepeat) {
    // Key numbers are SDL scancodes, so a looked-up name can be compared directly with the code
    // put into an event. An unknown name gives -1, and the two reads below show that -1 and a
    // number far past the key table count as not held.
    const int space = Input::KeyFromName("Space");
    ASSERT_EQ(space, SDL_SCANCODE_SPACE);
    EXPECT_EQ(Input::KeyFromName("left shift"), SDL_SCANCODE_LSHIFT) << "names ignore case";
    EXPECT_EQ(Input::KeyFromName("NoSuchKey"), -1);
    EXPECT_FALSE(Input::GetKey(-1));
    EXPECT_FALSE(Input::GetKey(100000));

    // The press is checked both by number and by name, since both overloads must look at the same
    // key.
    Frame({Key(SDL_SCANCODE_SPACE, true)});
    EXPECT_TRUE(Input::GetKey(space));
    EXPECT_TRUE(Input::GetKeyDown("Space"));
    EXPECT_TRUE(Input::anyKeyDown());

    Frame({Key(SDL_SCANCODE_SPACE, true, /*repeat=*/true)});
    EXPECT_TRUE(Input::GetKey(space));
    EXPECT_FALSE(Input::GetKeyDown(space)) << "auto-repeat is not a new press";

    Frame({Key(SDL_SCANCODE_SPACE, false)});
    EXPECT_FALSE(Input::GetKey(space));
    EXPECT_TRUE(Input::GetKeyUp(space));

    // A frame without events still matters: starting it is what drops the up edge of the frame
    // before.
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(space));
    EXPECT_FALSE(Input::anyKey());

    // A tap inside one frame shows both edges and leaves the key up.
    Frame({Key(SDL_SCANCODE_C, true), Key(SDL_SCANCODE_C, false)});
    EXPECT_TRUE(Input::GetKeyDown("C"));
    EXPECT_TRUE(Input::GetKeyUp("C"));
    EXPECT_FALSE(Input::GetKey("C"));
}

TEST_F(InputSdlTest, MouseReportsPositionYUpButtonsMotionAndScroll) {
    // SDL counts y down from the top, Input counts it up from the bottom. The last position wins,
    // 500 - 40 = 460, while the relative motion is summed: 7 + 10 = 17 and -(-3 - 10) = 13.
    Frame({MouseMotion(100, 50, 7, -3), MouseMotion(110, 40, 10, -10)});
    EXPECT_EQ(Input::mousePosition(), Vector2(110, 460))
        << "y counts up from the bottom of the 500 px screen";
    EXPECT_EQ(Input::mouseDelta(), Vector2(17, 13)) << "motion adds up over the frame, y up";

    // The normal wheel adds (0, 2) and the flipped one subtracts (0.5, 1), which leaves (-0.5, 1).
    // The button event alone moves the pointer to y = 500 - 100 = 400.
    Frame({MouseButtonEvent(SDL_BUTTON_LEFT, true, 200, 100), Wheel(0, 2), Wheel(0.5f, 1, /*flipped=*/true)});
    EXPECT_EQ(Input::mouseDelta(), Vector2(0, 0)) << "motion is per frame";
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(Input::GetMouseButton(MouseButton::Left));
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::Right));
    EXPECT_EQ(Input::mousePosition(), Vector2(200, 400)) << "button events carry the position too";
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(-0.5f, 1.0f)) << "a flipped wheel counts the other way";

    // Pressing a second button starts a new frame, so the left button loses its down edge but
    // stays held.
    Frame({MouseButtonEvent(SDL_BUTTON_X2, true, 200, 100)});
    EXPECT_FALSE(Input::GetMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(Input::GetMouseButton(MouseButton::Left)) << "still held";
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::X2));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));

    Frame({MouseButtonEvent(SDL_BUTTON_LEFT, false, 200, 100)});
    EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Left));
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::Left));
}

// SDL can mirror a finger as mouse events marked with SDL_TOUCH_MOUSEID. Taking them in would
// count one finger twice, as a touch and as a left click.
TEST_F(InputSdlTest, MouseEventsMadeUpFromFingersAreIgnored) {
    // A real motion first gives the pointer a known place, (10, 500 - 10), so that a mirrored
    // event moving it would show.
    Frame({MouseMotion(10, 10, 0, 0)});
    Frame({MouseButtonEvent(SDL_BUTTON_LEFT, true, 300, 300, SDL_TOUCH_MOUSEID),
           MouseMotion(300, 300, 50, 50, SDL_TOUCH_MOUSEID)});
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::Left));
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 490));
    EXPECT_EQ(Input::mouseDelta(), Vector2(0, 0));
}

TEST_F(InputSdlTest, TouchesKeepTheirIdsAndWalkThroughThePhases) {
    // Large, unordered SDL finger ids show that fingerId is a small number handed out by the input
    // layer and not the platform's id.
    const SDL_FingerID a = 9001, b = 42, c = 7;
    Frame({Finger(SDL_FINGERDOWN, a, 0.5f, 0.5f)});
    ASSERT_EQ(Input::touchCount(), 1);
    // The touch is copied into a local, so it must be fetched again after the next frame to see
    // new values.
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vector2(500, 250));
    EXPECT_EQ(t.deltaPosition, Vector2(0, 0));

    // On the 1000 × 500 screen, (0.6, 0.4) becomes 600 and (1 - 0.4) * 500 = 300. Against the
    // earlier (500, 250) that is a move of (100, 50).
    Frame({Finger(SDL_FINGERMOTION, a, 0.6f, 0.4f), Finger(SDL_FINGERDOWN, b, 0.1f, 0.9f)});
    ASSERT_EQ(Input::touchCount(), 2);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vector2(600, 300)) << "normalised × screen size, y up";
    EXPECT_NEAR(t.deltaPosition.x, 100, 1e-3);
    EXPECT_NEAR(t.deltaPosition.y, 50, 1e-3) << "moving up the screen is +y";
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(100, 50));

    // A lifted finger stays in the list for the frame in which it ended, so the count is still 2.
    // The other finger had no event and therefore turns Stationary with a zero delta.
    Frame({Finger(SDL_FINGERUP, a, 0.6f, 0.4f)});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(0, 0));

    // The ended touch is gone; a new finger takes the lowest free id (0), the other one keeps 1.
    Frame({Finger(SDL_FINGERDOWN, c, 0.2f, 0.2f)});
    ASSERT_EQ(Input::touchCount(), 2);
    // The index is not the finger id: the older touch has moved up to index 0 but keeps id 1, and
    // the new one is added behind it with the reused id 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    // Events for a finger the input layer never saw go down change nothing.
    Frame({Finger(SDL_FINGERMOTION, 5555, 0.9f, 0.9f), Finger(SDL_FINGERUP, 5555, 0.9f, 0.9f)});
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(5).phase, TouchPhase::Canceled) << "a bad index gives an empty touch";
}

TEST_F(InputSdlTest, LosingFocusLetsGoOfEverythingAndCancelsTouches) {
    std::vector<bool> heard;
    // The callback holds a reference to the local vector, so the listener has to be removed before
    // this test returns.
    const int id = Application::AddFocusListener([&](bool focused) { heard.push_back(focused); });
    // One key, one mouse button, one finger and one pad button are all held when focus goes. The
    // pad needs no connect event; its first button event makes it appear at index 0.
    Frame({Key(SDL_SCANCODE_W, true), MouseButtonEvent(SDL_BUTTON_RIGHT, true, 1, 1),
           Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), PadButton(3, SDL_CONTROLLER_BUTTON_A, true)});
    Frame({Focus(false)});
    EXPECT_FALSE(Application::isFocused());
    EXPECT_FALSE(Input::GetKey("W"));
    EXPECT_TRUE(Input::GetKeyUp("W")) << "the release shows as an up edge";
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::Right));
    EXPECT_FALSE(Input::GetGamepad(0).GetButton(GamepadButton::A));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);

    // The first event repeats a state that already holds, so listeners are not told. Only the
    // change back to true is added to the list. The cancelled touch lasted one frame and is gone
    // here.
    Frame({Focus(false), Focus(true)});
    EXPECT_TRUE(Application::isFocused());
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(heard, (std::vector<bool>{false, true})) << "listeners hear changes only";
    // After this the change to unfocused must not reach the vector. The fixture's destructor sets
    // focus to true again, which would otherwise call into a destroyed vector.
    Application::RemoveFocusListener(id);
    Application::SetFocused(false);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(InputSdlTest, GamepadSticksTriggersAndButtons) {
    const SDL_JoystickID pad = 17;
    // Full right and full up would give a length of about 1.41, so the stick is limited to 1. On
    // the right stick 3000 / 32767 is about 0.09, small enough to read as zero.
    Frame({PadAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767), PadAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32767),
           PadAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 3000),
           PadAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000),
           PadButton(pad, SDL_CONTROLLER_BUTTON_START, true)});
    ASSERT_EQ(Input::gamepadCount(), 1);
    // The reference is kept over the following frames and shows the pad's new state after each of
    // them. Once the pad is removed, the test asks for index 0 again instead of using it.
    const Gamepad& g = Input::GetGamepad(0);
    EXPECT_EQ(g.id(), pad);
    const Vector2 left = g.leftStick();
    EXPECT_NEAR(left.magnitude(), 1.0f, 1e-4) << "a full diagonal stays within the unit circle";
    EXPECT_GT(left.x, 0);
    EXPECT_GT(left.y, 0) << "pushing the stick away is +y";
    EXPECT_EQ(g.rightStick(), Vector2(0, 0)) << "inside the dead zone";
    EXPECT_NEAR(g.rightTrigger(), 30000 / 32767.0f, 1e-4);
    EXPECT_TRUE(g.GetButtonDown(GamepadButton::RightTrigger)) << "past the threshold the trigger is a button";
    EXPECT_TRUE(g.GetButton(GamepadButton::Start));

    // 15000 / 32767 is about 0.46. The trigger lets go at a lower value than it needs to press, so
    // a finger resting near the threshold does not make the button flicker.
    Frame({PadAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 15000)});
    EXPECT_TRUE(g.GetButton(GamepadButton::RightTrigger)) << "slightly under the threshold still holds";
    Frame({PadAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0),
           PadButton(pad, SDL_CONTROLLER_BUTTON_START, false),
           PadButton(pad, SDL_CONTROLLER_BUTTON_MISC1, true)});
    EXPECT_TRUE(g.GetButtonUp(GamepadButton::RightTrigger));
    EXPECT_TRUE(g.GetButtonUp(GamepadButton::Start));
    EXPECT_FALSE(g.GetButtonDown(GamepadButton::Start));

    // Dead zone: 0.6 of the way with a 0.2 zone is half way after rescaling.
    const Vector2 half = Gamepad::ApplyDeadZone({0.6f, 0}, 0.2f);
    EXPECT_NEAR(half.x, 0.5f, 1e-5);

    Frame({PadRemoved(pad)});
    EXPECT_EQ(Input::gamepadCount(), 0);
    EXPECT_FALSE(Input::GetGamepad(0).GetButton(GamepadButton::Start)) << "a bad index is a silent pad";
}

}  // namespace
}  // namespace pb
