// The animator's state machine: conditions, triggers, any-state and exit transitions, exit
// times, cross-fades, time modes, pausing by disable/deactivate, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/anim/AnimTestRig.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

using test::ChickenRig;

// Runs animators on ChickenRig objects, or on a bare object with an inline controller, and checks
// which state they are in after a counted number of frames. Tests set parameters, step the world
// and read back the state name, fade, triggers, pose and normalized time. Frame counts are exact
// at 1/60 s per frame: the frame that takes a transition starts the new state or fade at time 0,
// so a 0.5 s clip needs 1 + 30 frames. Rejected names and types show up in the log, which
// LogLinesWith reads.
class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override { test::RegisterAnimTestTypes(); }

    /// Log lines (since the last call) that contain `text`.
    int LogLinesWith(const std::string& text) {
        // TakeLog empties the log, so lines that do not match are dropped as well. A test that
        // looks for two texts has to cause and check them one after the other.
        const auto lines = world.TakeLog();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }

    test::TestWorld world;
};

TEST_F(AnimatorTest, BoolConditionsCrossFadeIntoAStateAndCutBack) {
    ChickenRig c("TestChicken");
    world.Frames(1);
    EXPECT_EQ(c.animator->GetCurrentStateName(), "Idle");

    c.animator->SetBool("Running", true);
    world.Frames(1);  // Idle → Run has a 0.2 s cross-fade
    EXPECT_TRUE(c.animator->IsInTransition());
    EXPECT_EQ(c.animator->GetCurrentStateName(), "Idle");
    EXPECT_EQ(c.animator->GetNextStateName(), "Run");
    EXPECT_NEAR(c.body->transform().localPosition().z, 0.0f, 1e-4f);
    // The frame that started the fade did not advance it, so these 6 frames are 0.1 s of the 0.2
    // s. Idle holds z at 0 and Run at 1, which gives 0.5.
    world.Frames(6);
    EXPECT_NEAR(c.body->transform().localPosition().z, 0.5f, 1e-3f);  // halfway through the fade
    world.Frames(6);
    EXPECT_FALSE(c.animator->IsInTransition());
    EXPECT_EQ(c.animator->GetCurrentStateName(), "Run");
    EXPECT_FLOAT_EQ(c.body->transform().localPosition().z, 1.0f);

    c.animator->SetBool("Running", false);
    world.Frames(1);  // Run → Idle is a cut
    EXPECT_FALSE(c.animator->IsInTransition());
    EXPECT_EQ(c.animator->GetCurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(c.body->transform().localPosition().z, 0.0f);
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionUsesItThenIsConsumed) {
    ChickenRig c("TestChicken");
    c.animator->SetTrigger("Flap");  // only Run → Flap tests it
    // Idle has no transition that tests the trigger, so ten frames of evaluation must leave it
    // set.
    world.Frames(10);
    EXPECT_EQ(c.animator->GetCurrentStateName(), "Idle");
    EXPECT_TRUE(c.animator->GetTrigger("Flap"));

    c.animator->SetBool("Running", true);
    // One frame starts the fade and 12 more are its 0.2 s. Run becomes current on the last of
    // them, and its own transition is tested in that same frame.
    world.Frames(13);  // the 0.2 s fade into Run ends and Run → Flap fires at once
    EXPECT_EQ(c.animator->GetCurrentStateName(), "Flap");
    EXPECT_FALSE(c.animator->GetTrigger("Flap"));

    world.Frames(30);  // Flap plays its 1 s clip at speed 2, then returns to Run
    EXPECT_EQ(c.animator->GetCurrentStateName(), "Run");
    // Long enough for another flap to start and be seen if the trigger were still set.
    world.Frames(60);
    EXPECT_EQ(c.animator->GetCurrentStateName(), "Run");  // consumed: no second flap
}

TEST_F(AnimatorTest, ResetTriggerClearsAWaitingTrigger) {
    ChickenRig c("TestChicken");
    c.animator->SetTrigger("Flap");
    c.animator->ResetTrigger("Flap");
    c.animator->SetBool("Running", true);
    // With the trigger still set, Flap would begin on frame 13 and last 30 frames, so the animator
    // would be in Flap here and not in Run.
    world.Frames(30);
    EXPECT_EQ(c.animator->GetCurrentStateName(), "Run");
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesFromEveryState) {
    for (const char* start : {"Idle", "Run", "Flap", "Charge", "Dead"}) {
        SCOPED_TRACE(start);
        ChickenRig c("TestChicken");
        c.animator->Play(start);
        // Play only logs a state name it does not know, so this stops the test before it checks
        // the wrong starting state.
        ASSERT_EQ(c.animator->GetCurrentStateName(), start);
        c.animator->SetTrigger("Die");
        world.Frames(1);
        EXPECT_EQ(c.animator->GetCurrentStateName(), "Die");
        EXPECT_FALSE(c.animator->GetTrigger("Die"));
        // Removes the rig so that the next pass steps the world with one animator in it.
        Engine::Current()->DestroyImmediate(c.root);
    }
}

TEST_F(AnimatorTest, DeathClipEndsOnItsExitTimeAndPaysOnce) {
    ChickenRig c("TestChicken");
    c.animator->SetTrigger("Die");
    world.Frames(1);
    ASSERT_EQ(c.animator->GetCurrentStateName(), "Die");
    // Die began at time 0 on the frame before, so this is 29/60 = 0.483 s and the next frame
    // reaches 0.5 s.
    world.Frames(29);  // the 0.5 s death clip is not over yet
    EXPECT_EQ(c.animator->GetCurrentStateName(), "Die");
    EXPECT_EQ(c.probe->coins, 0);
    // The clip's last event and the exit transition fall on the same frame. The event has to be
    // fired before the state is left, or the coins are lost.
    world.Frames(1);
    EXPECT_EQ(c.animator->GetCurrentStateName(), "Dead");
    EXPECT_EQ(c.probe->coins, 5);  // the event at the clip's very end
    EXPECT_NEAR(c.body->transform().localScale().y, 0.2f, 1e-5f);
    // Two more seconds in Dead: an event that fired again would raise the coins above 5.
    world.Frames(120);
    EXPECT_EQ(c.probe->coins, 5);
    EXPECT_EQ(c.animator->GetCurrentStateName(), "Dead");
}

TEST_F(AnimatorTest, LoopingStateLeavesOnlyWhenItsExitTimeComesRound) {
    // Charge (a 1 s loop) → Idle needs Speed < 1 and exit time 0.5: the next 0.5 point of any loop.
    struct Case {
        int calmAt;   // frames into Charge when Speed drops
        int leaveAt;  // frames into Charge when it is back in Idle
    };
    // Calm at frame 12 (0.2 of the loop) leaves at 0.5, which is frame 30. Calm at 42 (0.7) has
    // missed that point and waits for 1.5, frame 90. Calm at 30 stands exactly on 0.5, a point
    // that is already used up, so it also waits until frame 90.
    for (const Case cs : {Case{12, 30}, Case{42, 90}, Case{30, 90}}) {
        SCOPED_TRACE(cs.calmAt);
        ChickenRig c("TestChicken");
        c.animator->SetFloat("Speed", 3);
        // Takes the transition into Charge, so the frames counted from here on are frames into
        // Charge.
        world.Frames(1);
        ASSERT_EQ(c.animator->GetCurrentStateName(), "Charge");
        world.Frames(cs.calmAt);
        c.animator->SetFloat("Speed", 0);
        // Stops one frame short of the expected exit, so the two checks below pin it to a single
        // frame.
        world.Frames(cs.leaveAt - cs.calmAt - 1);
        EXPECT_EQ(c.animator->GetCurrentStateName(), "Charge");
        world.Frames(1);
        EXPECT_EQ(c.animator->GetCurrentStateName(), "Idle");
        Engine::Current()->DestroyImmediate(c.root);
    }
}

TEST_F(AnimatorTest, ConditionOperatorsCompareAsWritten) {
    struct Case {
        const char* type;
        const char* op;
        const char* threshold;  // JSON text, "" for none
        float value;            // what the parameter is set to
        bool leaves;
    };
    // Each operator appears once passing and once failing. For greater and less the failing value
    // equals the threshold, which makes both strict.
    const Case cases[] = {
        {"int", "equals", "2", 2, true},         {"int", "equals", "2", 3, false},
        {"int", "notEqual", "2", 3, true},       {"int", "notEqual", "2", 2, false},
        {"int", "greater", "2", 3, true},        {"int", "greater", "2", 2, false},
        {"int", "less", "2", 1, true},           {"int", "less", "2", 2, false},
        {"float", "greater", "0.5", 0.6f, true}, {"float", "greater", "0.5", 0.5f, false},
        {"float", "less", "0.5", 0.4f, true},    {"float", "less", "0.5", 0.5f, false},
        {"bool", "true", "", 1, true},           {"bool", "true", "", 0, false},
        {"bool", "false", "", 0, true},          {"bool", "false", "", 1, false},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(std::string(cs.type) + " " + cs.op + " " + cs.threshold + " with " +
                     std::to_string(cs.value));
        // The bool operators take no threshold, and then the "value" member is left out of the
        // JSON altogether.
        const std::string value = *cs.threshold ? std::string(", \"value\": ") + cs.threshold : "";
        const std::string text = std::string("{ \"parameters\": [ { \"name\": \"P\", \"type\": \"") +
                                 cs.type +
                                 "\" } ], \"states\": [ { \"name\": \"A\" }, { \"name\": \"B\" } ], "
                                 "\"transitions\": [ { \"from\": \"A\", \"to\": \"B\", \"conditions\": "
                                 "[ { \"param\": \"P\", \"op\": \"" +
                                 cs.op + "\"" + value + " } ] } ] }";
        std::string error;
        auto ctl = AnimatorController::Parse("Inline", text, "inline", error);
        ASSERT_TRUE(ctl) << error;
        GameObject* go = GameObject::Create("Gate");
        auto* animator = go->AddComponent<Animator>();
        // Sets the parsed controller directly, so no file is looked up by name.
        animator->controller.asset = ctl;
        // The setter has to match the declared type, because an animator refuses to set a
        // parameter of another type.
        if (std::string(cs.type) == "int") animator->SetInteger("P", static_cast<int>(cs.value));
        if (std::string(cs.type) == "float") animator->SetFloat("P", cs.value);
        if (std::string(cs.type) == "bool") animator->SetBool("P", cs.value != 0);
        // The transition has neither fade nor exit time, and B has no way back, so extra frames
        // cannot change the result. The states have no clips, which must not keep conditions from
        // being tested.
        world.Frames(2);
        EXPECT_EQ(animator->GetCurrentStateName(), cs.leaves ? "B" : "A");
        Engine::Current()->DestroyImmediate(go);
    }
}

TEST_F(AnimatorTest, ExitTransitionReturnsToTheDefaultState) {
    ChickenRig c("TestMenu", "Menu");
    world.Frames(1);
    EXPECT_EQ(c.animator->GetCurrentStateName(), "Hidden");
    c.animator->SetTrigger("Open");
    // One frame takes the Open trigger and 30 play the 0.5 s slide.
    world.Frames(31);  // SlideIn lasts 0.5 s, then Shown
    EXPECT_EQ(c.animator->GetCurrentStateName(), "Shown");
    c.animator->SetTrigger("Close");
    // Close leads to the exit, and the default state is entered within the same frame.
    world.Frames(1);
    EXPECT_EQ(c.animator->GetCurrentStateName(), "Hidden");
}

TEST_F(AnimatorTest, UnscaledAnimatorKeepsPlayingWhileTimeIsFrozen) {
    ChickenRig paused("TestMenu", "PauseMenu");
    ChickenRig scaled("TestMenu", "WorldMenu");
    paused.animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    // Set before the triggers, so neither animator gets any scaled time after Open.
    Time::SetTimeScale(0);
    paused.animator->SetTrigger("Open");
    scaled.animator->SetTrigger("Open");
    // The first frame takes the transition and 14 move the clip, 14/30 of the slide, so x lies
    // strictly between -400 and 0.
    world.Frames(15);
    EXPECT_EQ(paused.animator->GetCurrentStateName(), "SlideIn");
    EXPECT_GT(paused.root->transform().localPosition().x, -400.0f);
    EXPECT_LT(paused.root->transform().localPosition().x, 0.0f);
    // Makes 31 frames in all, the same count that a menu needs with time running.
    world.Frames(16);
    EXPECT_EQ(paused.animator->GetCurrentStateName(), "Shown");
    EXPECT_FLOAT_EQ(paused.root->transform().localPosition().x, 0.0f);
    // The scaled one took its transition (no time needed) but its clip has not moved.
    EXPECT_EQ(scaled.animator->GetCurrentStateName(), "SlideIn");
    EXPECT_FLOAT_EQ(scaled.root->transform().localPosition().x, -400.0f);
    EXPECT_FLOAT_EQ(scaled.animator->normalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, DisabledOrInactiveAnimatorPausesAndResumesWhereItWas) {
    ChickenRig c("TestTracks");
    // The default state plays from the first frame, with no transition to take: 15 frames are 0.25
    // s, and x moves 2 units per second.
    world.Frames(15);
    const float x = c.body->transform().localPosition().x;
    EXPECT_NEAR(x, 0.5f, 1e-4f);

    c.animator->SetEnabled(false);
    world.Frames(30);
    EXPECT_FLOAT_EQ(c.body->transform().localPosition().x, x);
    // A disabled animator leaves the system's list instead of being skipped each frame.
    EXPECT_EQ(Engine::Current()->System<AnimatorSystem>().count(), 0u);
    c.animator->SetEnabled(true);
    // 0.25 s before the pause and 0.25 s after it. Had the 30 disabled frames counted, this would
    // be 1.0.
    world.Frames(15);
    EXPECT_NEAR(c.animator->normalizedTime(), 0.5f, 1e-4f);

    // The same pause through the object instead of the component. State and time must survive
    // both.
    c.root->SetActive(false);
    world.Frames(30);
    EXPECT_NEAR(c.animator->normalizedTime(), 0.5f, 1e-4f);
    c.root->SetActive(true);
    world.Frames(15);
    EXPECT_NEAR(c.animator->normalizedTime(), 0.75f, 1e-4f);
    EXPECT_NEAR(c.body->transform().localPosition().x, 1.5f, 1e-3f);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtANormalisedTime) {
    ChickenRig c("TestChicken");
    c.animator->SetBool("Running", true);
    world.Frames(3);  // mid-fade
    // Has to drop the half-finished fade as well as change the state; the checks before the next
    // frame show that it works at once.
    c.animator->Play("Charge", 0.25f);
    EXPECT_FALSE(c.animator->IsInTransition());
    EXPECT_EQ(c.animator->GetCurrentStateName(), "Charge");
    EXPECT_FLOAT_EQ(c.animator->normalizedTime(), 0.25f);
    // The pose is read after a frame has run. That adds 1/60 s to 0.25, still short of the exit
    // time at 0.5.
    world.Frames(1);
    EXPECT_FLOAT_EQ(c.body->transform().localPosition().z, 2.0f);
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndChangeNothing) {
    ChickenRig c("TestChicken");
    world.Frames(1);
    // Throws away lines from setting up the rig, so the counts below cover only the calls made
    // here.
    world.TakeLog();
    c.animator->SetBool("Nope", true);
    c.animator->SetBool("Nope", true);
    EXPECT_FALSE(c.animator->GetBool("Nope"));
    // The same unknown name through another setter adds no second line.
    c.animator->SetTrigger("Nope");
    EXPECT_EQ(LogLinesWith("\"Nope\""), 1);

    c.animator->SetInteger("Running", 1);  // a bool, not an int
    c.animator->SetInteger("Running", 2);
    // The refused int must not be converted: the bool keeps its value of false.
    EXPECT_FALSE(c.animator->GetBool("Running"));
    EXPECT_EQ(LogLinesWith("\"Running\" has type bool, not int"), 1);

    c.animator->Play("Flying");
    c.animator->Play("Flying");
    EXPECT_EQ(LogLinesWith("no state \"Flying\""), 1);
    // Gives a wrongly accepted parameter or state time to take effect before the state is checked.
    world.Frames(30);
    EXPECT_EQ(c.animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, MissingControllerIsLoggedOnceAndTheAnimatorIdles) {
    GameObject* go = GameObject::Create("Ghost");
    auto* animator = go->AddComponent<Animator>();
    animator->controller.name = "NoSuchController";
    world.Frames(5);
    animator->SetTrigger("Die");
    // Without a controller there is no state, and the name is empty instead of an error.
    EXPECT_EQ(animator->GetCurrentStateName(), "");
    // Five frames and a trigger all need the controller, yet the failed load is reported a single
    // time.
    EXPECT_EQ(LogLinesWith("anim/controllers/NoSuchController.json: file not found"), 1);
}

}  // namespace
}  // namespace pb
