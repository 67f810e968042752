// Timed sequences and Invoke: scaled vs real waits, time scale 0, stopping rules, first step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

// Drives coroutine sequences on a behaviour by stepping a test world frame by frame, and judges
// them by the log they leave in steps. A sequence appends a word, often with the current frame
// number, where it starts or resumes, so the log shows both order and timing. The expected numbers
// rest on frames of 1/60 s and on a count that starts at 0 with the fresh world of each test.
class Runner : public Behaviour {
  public:
    std::vector<std::string> steps;

    Sequence Scaled(float s) {
        steps.push_back("begin");
        co_await Wait(s);
        steps.push_back("scaled@" + std::to_string(Time::frameCount()));
    }
    Sequence Real(float s) {
        co_await WaitRealtime(s);
        steps.push_back("real@" + std::to_string(Time::frameCount()));
    }
    Sequence Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            steps.push_back("frame@" + std::to_string(Time::frameCount()));
        }
    }
    Sequence Child() {
        steps.push_back("child");
        co_await Wait(0.1f);
        steps.push_back("child done");
    }
    Sequence Parent() {
        steps.push_back("parent");
        co_await Child();
        steps.push_back("parent done");
    }
    Sequence SelfDeactivate() {
        steps.push_back("before");
        gameObject()->SetActive(false);
        steps.push_back("after");  // runs on to its next wait, like any code after a call
        co_await NextFrame();
        steps.push_back("never");
    }
};

class SequenceTest : public ::testing::Test {
  protected:
    Runner* MakeRunner() { return GameObject::Create("runner")->AddComponent<Runner>(); }
    test::TestWorld world;
};

TEST_F(SequenceTest, FirstStepRunsInsideStartSequence) {
    Runner* r = MakeRunner();
    r->StartSequence(r->Scaled(1.0f));
    EXPECT_EQ(r->steps, std::vector<std::string>{"begin"});
    EXPECT_EQ(r->runningSequences(), 1);
}

TEST_F(SequenceTest, ScaledWaitResumesAtTheFirstFrameItsTimeHasPassed) {
    Runner* r = MakeRunner();
    r->StartSequence(r->Scaled(0.5f));
    world.Frames(29);
    EXPECT_EQ(r->steps.size(), 1u);
    world.Frames(1);  // 30 frames of 1/60 s = 0.5 s
    EXPECT_EQ(r->steps.back(), "scaled@30");
    EXPECT_EQ(r->runningSequences(), 0);
}

TEST_F(SequenceTest, TimeScaleStretchesAndFreezesScaledWaitsButNotRealOnes) {
    Runner* r = MakeRunner();
    Time::SetTimeScale(0.5f);
    r->StartSequence(r->Scaled(0.5f));
    r->StartSequence(r->Real(0.5f));
    // At half speed a frame adds 1/120 s of game time, so the 0.5 s scaled wait needs 60 frames
    // where the real one takes 30.
    world.Frames(30);
    EXPECT_EQ(r->steps.back(), "real@30");
    world.Frames(30);
    EXPECT_EQ(r->steps.back(), "scaled@60");

    r->steps.clear();
    Time::SetTimeScale(0.0f);
    r->StartSequence(r->Scaled(0.1f));
    r->StartSequence(r->Real(0.1f));
    // The count stands at 60 here: the real wait of 0.1 s takes 6 frames and ends at 66, while 600
    // frames of zero game time leave the scaled one where it was.
    world.Frames(600);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"begin", "real@66"}))
        << "frozen game time never ends a scaled wait";
    Time::SetTimeScale(1.0f);
    // The count is now 660, and 6 frames at normal speed supply the 0.1 s still owed, giving 666.
    world.Frames(6);
    EXPECT_EQ(r->steps.back(), "scaled@666");
}

TEST_F(SequenceTest, NextFrameResumesOncePerFrame) {
    Runner* r = MakeRunner();
    r->StartSequence(r->Frames(3));
    world.Frames(3);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"frame@1", "frame@2", "frame@3"}));
}

TEST_F(SequenceTest, DeactivationStopsSequencesButDisablingDoesNot) {
    Runner* r = MakeRunner();
    r->StartSequence(r->Scaled(0.1f));
    r->SetEnabled(false);
    world.Frames(10);
    EXPECT_EQ(r->steps.back(), "scaled@6") << "a disabled behaviour's sequences go on";

    r->SetEnabled(true);
    r->steps.clear();
    r->StartSequence(r->Scaled(0.1f));
    r->gameObject()->SetActive(false);
    EXPECT_EQ(r->runningSequences(), 0);
    // Reactivation must not revive the stopped sequence; 20 frames are far more than the 6 its
    // wait needed.
    r->gameObject()->SetActive(true);
    world.Frames(20);
    EXPECT_EQ(r->steps, std::vector<std::string>{"begin"});
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectDoesNothing) {
    Runner* r = MakeRunner();
    r->gameObject()->SetActive(false);
    // Calling Scaled just makes the sequence; its body waits for StartSequence, which refuses
    // here, so even the opening entry is absent and the handle tests false.
    SequenceHandle h = r->StartSequence(r->Scaled(0.1f));
    EXPECT_FALSE(h);
    EXPECT_TRUE(r->steps.empty());
}

TEST_F(SequenceTest, ASequenceThatDeactivatesItsOwnerEndsAtItsNextWait) {
    Runner* r = MakeRunner();
    r->StartSequence(r->SelfDeactivate());
    world.Frames(3);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"before", "after"}));
}

TEST_F(SequenceTest, StopSequenceAndDestroyEndOnlyWhatTheyName) {
    Runner* r = MakeRunner();
    SequenceHandle a = r->StartSequence(r->Scaled(0.1f));
    r->StartSequence(r->Real(0.1f));
    // The opening entry was logged before this stop, so it stays, while the sequence that was not
    // named still finishes at frame 6.
    r->StopSequence(a);
    world.Frames(10);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"begin", "real@6"}));
    r->StartSequence(r->Scaled(0.1f));
    world.engine().Destroy(r->gameObject());
    world.Frames(10);
    // The engine is asked for the count because r belongs to the destroyed object and must not be
    // used any more.
    EXPECT_EQ(world.engine().runningSequences(), 0u);
}

TEST_F(SequenceTest, AwaitingASequenceWaitsForIt) {
    Runner* r = MakeRunner();
    r->StartSequence(r->Parent());
    EXPECT_EQ(r->steps, (std::vector<std::string>{"parent", "child"}));
    // The child's wait ends at frame 6, but the parent picks up one frame later, at 7.
    world.Frames(6);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"parent", "child", "child done"}));
    world.Frames(1);
    EXPECT_EQ(r->steps.back(), "parent done");
}

TEST_F(SequenceTest, InvokeRepeatingCatchesUpWhenThePeriodIsShorterThanAFrame) {
    Runner* r = MakeRunner();
    int calls = 0;
    // A 16.7 ms frame spans three or four periods of 5 ms, so several calls have to be made within
    // one frame.
    r->InvokeRepeating([&] { ++calls; }, 0.0f, 0.005f);
    world.Frames(60);
    // One second of 5 ms periods: 201 calls (at t = 0, 0.005, …, 1.0), none lost to the frame rate.
    EXPECT_NEAR(calls, 201, 1);
    r->CancelInvoke();
    int after = calls;
    world.Frames(10);
    EXPECT_EQ(calls, after);

    int once = 0;
    // 0.25 s is 15 frames: nothing after 14, one call at the 15th, and no repeat in the 30 that
    // follow.
    r->Invoke([&] { ++once; }, 0.25f);
    EXPECT_TRUE(r->IsInvoking());
    world.Frames(14);
    EXPECT_EQ(once, 0);
    world.Frames(1);
    EXPECT_EQ(once, 1);
    world.Frames(30);
    EXPECT_EQ(once, 1);
}

}  // namespace
}  // namespace pb
