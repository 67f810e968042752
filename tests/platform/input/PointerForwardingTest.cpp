/*
 * Checks which pointer input is passed on to the UI, by counting the events waiting in the
 * EventSystem before and after a frame. The tests compile only when the UI header is present;
 * without it this unit is empty.
 */
#include <gtest/gtest.h>

#if __has_include("platform/ui/EventSystem.h")

#include "InputTestSupport.h"
#include "platform/ui/EventSystem.h"

namespace pb {
namespace {

using test::Finger;
using test::MouseButtonEvent;
using test::MouseMotion;

class PointerForwardingTest : public test::InputTest {
  protected:
    // Events the UI has been handed and not yet handled.
    static std::size_t Queued() {
        // No event system may exist yet, which counts as an empty queue.
        EventSystem* es = EventSystem::Current();
        return es ? es->queued() : 0;
    }
};

TEST_F(PointerForwardingTest, FreeMouseAndFingersReachTheUiButNotACapturedMouse) {
    // The queue is not emptied between steps, so each check compares with a count taken just
    // before.
    std::size_t before = Queued();
    Frame({MouseButtonEvent(SDL_BUTTON_LEFT, true, 200, 100)});
    ASSERT_NE(EventSystem::Current(), nullptr);
    EXPECT_EQ(Queued(), before + 1) << "the left button is pointer -1";
    before = Queued();
    // Two events go in but one comes out: the right press is dropped and the left release is
    // passed on.
    Frame({MouseButtonEvent(SDL_BUTTON_RIGHT, true, 200, 100),
           MouseButtonEvent(SDL_BUTTON_LEFT, false, 200, 100)});
    EXPECT_EQ(Queued(), before + 1) << "only the left button is a pointer";

    before = Queued();
    Frame({Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), Finger(SDL_FINGERUP, 77, 0.5f, 0.5f)});
    EXPECT_EQ(Queued(), before + 2);

    // With the cursor captured, press, motion and release must all leave the queue as it was.
    Input::SetCursorCaptured(true);
    before = Queued();
    Frame({MouseButtonEvent(SDL_BUTTON_LEFT, true, 200, 100), MouseMotion(200, 100, 40, 0),
           MouseButtonEvent(SDL_BUTTON_LEFT, false, 200, 100)});
    EXPECT_EQ(Queued(), before) << "a captured mouse is the aim, not a pointer";
}

}  // namespace
}  // namespace pb

#endif
