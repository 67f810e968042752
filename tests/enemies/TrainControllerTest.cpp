// The railway's own rules on a small yard built here: train 1's loop with the bell and the
// crossing lamps, both trains' paths, train 2's stop with its door events, and the stops
// switched off for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "enemies/trainChickSpawner.h"
#include "enemies/trainController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "round/TrainLine.h"
#include "support/TestWorld.h"

namespace pb::test {
namespace {

// Fade ends for the crossing lamps: SetUp hands them to the controller as StartColor and EndColor,
// and the tests compare the lamp material with them.
const Color kOff = Color(0.3f, 0.05f, 0.05f, 1);
const Color kLit = Color(1, 0.2f, 0.1f, 1);

// googletest builds a new fixture for each TEST_F, so every test gets its own world, yard and
// loopsStopped_ flag. The tests step game time and read the controller's public fields; nothing
// waits on the wall clock.
class RailwayTest : public ::testing::Test {
  protected:
    // All references are filled in before the single frame at the end, so the controller's first
    // frame already finds its tracks, trains, lamps and sounds.
    void SetUp() override {
        GameObject* control = GameObject::Create("Railway");
        control->tag = "trainControl";
        tc = control->AddComponent<trainController>();
        tc->StartColor = kOff;
        tc->EndColor = kLit;
        // The tests' time limits build on these two values: a fade lasts 0.25 s, and 80 m of track
        // at 20 m/s takes 4 s.
        tc->time = 0.25f;
        tc->speed = 20;
        tc->crossingSource = control->AddComponent<AudioSource>();
        tc->crossingSource->playOnAwake = false;
        tc->crossingSource->clip.Set("crossingBell");
        for (int i = 0; i < 2; ++i) {
            GameObject* lamp = GameObject::Create("Lamp" + std::to_string(i), &control->transform());
            tc->LightMat.push_back(Ref<Renderer>(lamp->AddComponent<MeshRenderer>()));
            (i == 0 ? tc->l1 : tc->l2) = lamp->AddComponent<Light>();
        }
        // Four points from x = -40 to 40, so a finished run leaves the index `tp` at 3.
        for (float x : {-40.0f, -10.0f, 10.0f, 40.0f})
            tc->track1Points.push_back(Marker({x, 0, 27}));
        // The way back mirrors x, giving 40, 0, -40. Both directions therefore have the middle
        // point, where train 2 stops, at index 1 and the last point at index 2.
        for (float x : {-40.0f, 0.0f, 40.0f}) {
            tc->track2Points.push_back(Marker({x, 3, 17}));
            tc->track2PointsBack.push_back(Marker({-x, 3, 17}));
        }
        for (auto* list : {&tc->LBPoints, &tc->LFPoints, &tc->RBPoints, &tc->RFPoints})
            for (int i = 0; i < 3; ++i)
                list->push_back(Marker({i * 1.5f, 0, 12}));
        train1 = GameObject::Create("Train1");
        train2 = GameObject::Create("Train2");
        for (int i = 0; i < 3; ++i) {
            // These markers are children of train 2, so their positions are offsets from the train
            // and travel with it.
            tc->BSPoints.push_back(Marker({0, 0.4f, -6.0f + i * 0.5f}, train2));
            tc->FSPoints.push_back(Marker({0, 0.4f, i * 0.5f}, train2));
        }
        tc->train1Obj = train1;
        tc->train2Obj = train2;
        tc->train2Source = train2->AddComponent<AudioSource>();
        tc->train2Source->playOnAwake = false;
        tc->doorOpen.Set("trainDoors");
        tc->move.Set("trainRumble");
        doors = train2->AddComponent<Animator>();
        doors->controller.Set("TrainDoors");
        tc->trainAnim = doors;
        spawner = train2->AddComponent<trainChickSpawner>();
        // Runs the first-frame work before any test body, so the tests start with both trains
        // hidden and measure their times from after this frame.
        world.Frames(1);
    }
    // The position is local: a world position without a parent, an offset from the parent with
    // one.
    GameObject* Marker(const Vector3& at, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create("P", parent ? &parent->transform() : nullptr);
        go->transform().SetLocalPosition(at);
        return go;
    }
    double Now() { return world.engine().clock().time; }
    /// Steps frames until `pred` holds (at most `seconds`); the game time it took.
    double Until(const std::function<bool()>& pred, double seconds) {
        // The condition is checked before the first step, so one that already holds returns 0. On
        // a timeout the test is marked failed but carries on, and the elapsed time is still
        // returned.
        const double t0 = Now();
        while (!pred() && Now() - t0 < seconds)
            world.Frames(1);
        // EXPECT and not ASSERT, because googletest's fatal assertions return without a value and
        // so need a void function.
        EXPECT_TRUE(pred()) << "not within " << seconds << " s";
        return Now() - t0;
    }
    Color Lamp() const { return tc->LightMat[0]->material().GetColor("_Color"); }
    static void ExpectColor(const Color& a, const Color& b) {
        EXPECT_NEAR(a.r, b.r, 1e-3);
        EXPECT_NEAR(a.g, b.g, 1e-3);
        EXPECT_NEAR(a.b, b.b, 1e-3);
    }
    /// Train 2 sent on a run now, as its loop does.
    void Run2(bool backwards) {
        // Only the first call in a test stops the sequences; a second run leaves alone whatever
        // has been started since.
        if (!loopsStopped_) tc->StopAllSequences();  // the test runs train 2 itself
        loopsStopped_ = true;
        // The direction is set before Track2() is read below, so the train is placed at the first
        // point of the path it will follow.
        tc->backwards = backwards;
        // Cleared for each run, so that a later run can make its own stop and a test can wait for
        // the flag again.
        tc->dropOnce = false;
        tc->tp2 = 0;
        tc->train2Go = true;
        train2->transform().SetPosition(tc->Track2()[0]->transform().position());
        train2->SetActive(true);
    }
    // 0.025 s, one and a half frames at 60 a second: an event one frame late passes, one two
    // frames late does not.
    static constexpr double kFrame = 1.5 / 60;

    bool loopsStopped_ = false;
    // The raw pointers below are only borrowed; the fixture never deletes them.
    TestWorld world{11};
    trainController* tc = nullptr;
    GameObject* train1 = nullptr;
    GameObject* train2 = nullptr;
    Animator* doors = nullptr;
    trainChickSpawner* spawner = nullptr;
};

TEST_F(RailwayTest, TheFirstFrameHidesBothTrainsWithTheLampsOff) {
    EXPECT_FALSE(train1->activeSelf());
    EXPECT_FALSE(train2->activeSelf());
    ExpectColor(Lamp(), kOff);
    EXPECT_FLOAT_EQ(tc->l1->intensity, 0);
    EXPECT_FLOAT_EQ(tc->train2Source->volume, 0.7f);
    EXPECT_EQ(TrainLine::Find(), tc) << "found on the object tagged \"trainControl\"";
}

TEST_F(RailwayTest, Train1WaitsThenBellAndPulsingLampsThenCrossesWithTheLampsLit) {
    const double t0 = Now();
    // Two rounds, because the first wait has 7 s added and the second shows that the loop repeats
    // without it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first run" : "second run");
        // 40 s leaves room for the longest first wait, 29 s.
        Until([&] { return tc->lightFlashing; }, 40);
        const double flashing = Now();
        const float wait = tc->train1Interval;
        if (round == 0) {
            EXPECT_GE(wait, 14) << "7 to 22 s, and 7 s more the first time";
            EXPECT_LE(wait, 29);
            EXPECT_NEAR(flashing - t0, wait, kFrame);
        } else {
            EXPECT_GE(wait, 7);
            EXPECT_LE(wait, 22);
        }
        EXPECT_EQ(wait, static_cast<int>(wait)) << "whole seconds";
        EXPECT_TRUE(tc->crossingSource->isPlaying()) << "the bell rings";
        EXPECT_FALSE(train1->activeSelf());

        // The lamps pulse while the bell rings: lit and dark again, one fade each.
        Until([&] { return tc->l1->intensity >= trainController::kLampOn - 1e-3f; }, 2 * tc->time + 0.1);
        ExpectColor(Lamp(), kLit);
        Until([&] { return tc->l1->intensity <= 1e-3f; }, tc->time + 0.1);

        Until([&] { return tc->train1Go; }, 3);
        const double ran = Now();
        EXPECT_NEAR(ran - flashing, 2, kFrame);
        EXPECT_FALSE(tc->lightFlashing);
        EXPECT_TRUE(train1->activeSelf());
        // At 20 m/s a frame covers about 0.33 m, so a train just shown at x = -40 is still short
        // of -39.
        EXPECT_LT(train1->transform().position().x, -39) << "shown at the first point";
        world.Seconds(0.3f);
        EXPECT_FALSE(tc->crossingSource->isPlaying()) << "the bell stops 0.2 s after the start";
        ExpectColor(Lamp(), kLit);
        EXPECT_FLOAT_EQ(tc->l2->intensity, trainController::kLampOn);
        // The crossing goes dark 2.2 s after the train set off, over one fade.
        world.Seconds(static_cast<float>(ran + 2.2 + tc->time + 0.05 - Now()));
        // The wait above counts from `ran`, not from the last check, so this is 2.2 + 0.25 + 0.05
        // = 2.5 s after the start, while the train is still on its 4 s run.
        ExpectColor(Lamp(), kOff);
        EXPECT_FLOAT_EQ(tc->l1->intensity, 0);

        // 80 m at 20 m/s from its start; hidden at the last point.
        Until([&] { return !tc->train1Go; }, 5);
        EXPECT_NEAR(Now() - ran, 4, 0.1);
        EXPECT_FALSE(train1->activeSelf());
        EXPECT_EQ(tc->tp, 3);
        // A point counts as reached from half a metre away, so the train may be hidden slightly
        // short of x = 40.
        EXPECT_NEAR(train1->transform().position().x, 40, 0.5f);
    }
}

TEST_F(RailwayTest, Train2RunsEitherWayAndTurnsToItsPath) {
    struct Case {
        bool backwards;
        float endX;
        float headingX;
    };
    for (const Case c : {Case{false, 40, 1}, Case{true, -40, -1}}) {
        SCOPED_TRACE(c.backwards ? "backward" : "forward");
        Run2(c.backwards);
        world.Seconds(1.0f);
        // One second covers 20 m of the 40 m to the middle point, so the train is still heading
        // for index 1.
        EXPECT_EQ(tc->tp2, 1);
        EXPECT_NEAR(train2->transform().forward().x, c.headingX, 1e-2) << "faces along its path";
        // The second already run is taken off, since Until times from its own call.
        EXPECT_NEAR(Until([&] { return !tc->train2Go; }, 6), 4 - 1, 0.1) << "80 m at 20 m/s";
        EXPECT_FALSE(train2->activeSelf());
        EXPECT_EQ(tc->tp2, 2);
        EXPECT_NEAR(train2->transform().position().x, c.endX, 0.5f);
        EXPECT_FALSE(tc->dropOnce) << "no stop drawn";
    }
}

TEST_F(RailwayTest, Train2StandsAtItsStopWhileTheDoorsOpenAndCloseThenMovesOn) {
    tc->dropChicks = true;
    Run2(false);
    // The middle point is 40 m away, 2 s at full speed.
    Until([&] { return tc->dropOnce; }, 3);
    EXPECT_EQ(tc->tp2, 1);
    EXPECT_EQ(tc->train2Source->clip.name, "trainDoors");
    EXPECT_FLOAT_EQ(tc->train2Source->pitch, 0.9f);
    EXPECT_FALSE(tc->train2Source->loop);
    const float stopX = train2->transform().position().x;

    // The open clip's event lets the chickens out (no pool here: each is skipped, all counted).
    EXPECT_NEAR(Until([&] { return spawner->spawned == 6; }, 2), 0.8, kFrame);
    EXPECT_EQ(doors->GetCurrentStateName(), "Opening");
    // 3 s later the doors close; the close clip's event sends the train on.
    const double closing = Until([&] { return tc->tp2 == 2; }, 6);
    // The tolerance is doubled because two timed steps add up here, the 3 s pause and the closing
    // clip, and each can end a frame late.
    EXPECT_NEAR(closing, 3 + 0.8, 2 * kFrame);
    EXPECT_FLOAT_EQ(train2->transform().position().x, stopX) << "stood still all the while";
    EXPECT_EQ(tc->train2Source->clip.name, "trainRumble");
    EXPECT_FLOAT_EQ(tc->train2Source->pitch, 1);
    EXPECT_FLOAT_EQ(tc->train2Source->volume, 0.7f);
    Until([&] { return !tc->train2Go; }, 4);
    EXPECT_EQ(spawner->spawned, 6) << "one stop a run";

    // Once drawn, the stop comes on every later run.
    Run2(true);
    Until([&] { return tc->dropOnce; }, 3);
    EXPECT_EQ(tc->tp2, 1);
    // Doors and the second half of the path need about 0.8 + 3 + 0.8 + 2 = 6.6 s.
    Until([&] { return !tc->train2Go; }, 10);
    EXPECT_EQ(spawner->spawned, 12);
}

TEST_F(RailwayTest, SwitchedOffTheTrainNoLongerStops) {
    tc->dropChicks = true;
    // Goes through the TrainLine interface; permanentOff then outweighs dropChicks, which stays
    // set.
    TrainLine::Find()->SwitchOffStops();
    EXPECT_TRUE(tc->permanentOff);
    Run2(false);
    Until([&] { return !tc->train2Go; }, 6);
    EXPECT_FALSE(tc->dropOnce);
    EXPECT_EQ(spawner->spawned, 0);
}

TEST_F(RailwayTest, SwitchedOffDuringAStopTheTrainLeavesAndTheLateDoorEventIsHarmless) {
    tc->dropChicks = true;
    Run2(false);
    // Switches off between the two door events: the chickens are out, but the closing is still 3 s
    // away.
    Until([&] { return spawner->spawned == 6; }, 5);
    tc->SwitchOffStops();
    world.Frames(2);
    EXPECT_EQ(tc->tp2, 2) << "moves on at once";
    Until([&] { return !tc->train2Go; }, 4);
    world.Seconds(4);  // the doors close behind the hidden train
    // Index 2 is the last of three points, so one more advance would index beyond the path.
    EXPECT_EQ(tc->tp2, 2) << "never pushed past the end of its path";
    // A direct call after the run has ended must leave the index alone too.
    tc->TriggerChickDrop(false);
    EXPECT_EQ(tc->tp2, 2);
}

TEST_F(RailwayTest, TheNextRunWaitsForATrainStillOut) {
    tc->dropChicks = true;
    tc->trainAnim = Ref<Animator>();  // doors that never open: the train stays at its stop
    Run2(false);
    world.Seconds(60);
    EXPECT_TRUE(tc->train2Go);
    EXPECT_EQ(tc->tp2, 1) << "not pulled back to the start";
}

TEST_F(RailwayTest, ShuffleKeepsEveryPointOnce) {
    std::vector<Ref<GameObject>> points;
    for (int i = 0; i < 5; ++i)
        points.push_back(Marker({static_cast<float>(i), 0, 0}));
    const std::vector<Ref<GameObject>> before = points;
    bool moved = false;
    // A single shuffle may happen to return the same order, so one change in five rounds is
    // enough, while the count of each point is checked every round.
    for (int round = 0; round < 5; ++round) {
        trainChickSpawner::Shuffle(points);
        moved = moved || points != before;
        for (const auto& p : before)
            EXPECT_EQ(std::count(points.begin(), points.end(), p), 1);
    }
    EXPECT_TRUE(moved);
}

TEST(TrainReach, OnlyXCountsWithinHalfAMetre) {
    struct Case {
        float x, pointX;
        bool reached;
    };
    // The limit is inclusive and works on both sides: 0.5 counts and 0.51 does not; -20.6 is 0.6
    // from -20 and fails, -19.6 is 0.4 away and passes.
    for (const Case c : {Case{0, 0, true}, Case{0.5f, 0, true}, Case{-0.5f, 0, true}, Case{0.51f, 0, false},
                         Case{-20.6f, -20, false}, Case{-19.6f, -20, true}})
        EXPECT_EQ(trainController::Reached(c.x, c.pointX), c.reached) << c.x << " to " << c.pointX;
}

}  // namespace
}  // namespace pb::test
