// The railway of level scene 8 through the console: the passenger train's stop lets six chickens
// out that jump to the ground and run, the start menu keeps the doors empty, the win ends the
// stops, and the trains' damage to each kind of chicken.
#include "BlastLevelTest.h"

#include <string>

#include "enemies/EnemyController.h"
#include "enemies/TargetE2.h"
#include "enemies/TargetE4.h"
#include "enemies/trainChickSpawner.h"
#include "enemies/trainController.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"

namespace pb::test {
namespace {

// Drives the two trains by both the automation console and direct pointers into the loaded scene.
// LoadRailway must run first in a test, because it fills the controller and spawner pointers that
// the later steps read; Play then takes the round out of menu mode. The stop tests wait on the
// controller's own progress fields through Until instead of counting frames, then look at the
// chickens found by TrainChickens. The damage test ignores the timetable and places the train
// objects by hand.
class TrainLevelTest : public BlastLevelTest {
  protected:
    void LoadRailway() {
        Load("SampleScene8", 9, false);
        GameObject* control = GameObject::FindWithTag("trainControl");
        ASSERT_NE(control, nullptr);
        tc = control->GetComponent<trainController>();
        ASSERT_NE(tc, nullptr);
        spawner = tc->train2Obj->GetComponent<trainChickSpawner>();
        ASSERT_NE(spawner, nullptr);
    }
    double Now() { return world.engine().clock().time; }
    // Steps one frame at a time, so the caller resumes on the first frame where the predicate
    // holds. The budget is in engine clock seconds. The predicate is asked once more at the end,
    // so a condition met on the last frame still counts.
    bool Until(const std::function<bool()>& pred, double seconds) {
        const double t0 = Now();
        while (!pred() && Now() - t0 < seconds)
            world.Frames(1);
        return pred();
    }
    // A jump point is what tells a train chicken from others with the same tag, so chickens
    // without one are left out. The order is that of the tag search.
    std::vector<EnemyController*> TrainChickens() {
        std::vector<EnemyController*> out;
        for (GameObject* go : GameObject::FindGameObjectsWithTag("Enemy"))
            if (auto* ec = go->GetComponent<EnemyController>(); ec && ec->jumpPoint) out.push_back(ec);
        return out;
    }
    static bool Among(const std::vector<Ref<GameObject>>& list, GameObject* go) {
        for (const auto& p : list)
            if (p.get() == go) return true;
        return false;
    }

    trainController* tc = nullptr;
    trainChickSpawner* spawner = nullptr;
};

TEST_F(TrainLevelTest, ChickensLeaveTheStandingTrainJumpToTheGroundAndRun) {
    LoadRailway();
    Play();
    EXPECT_FALSE(run("get /Railway trainController.menuMode")["value"].get<bool>()) << "PLAY left menu mode";
    run("set /Railway trainController.dropChicks true");
    ASSERT_TRUE(Until([&] { return tc->dropOnce; }, 60)) << "train 2 reached its stop";
    ASSERT_TRUE(Until([&] { return spawner->spawned == 6; }, 2)) << "the doors opened";
    const std::vector<EnemyController*> out = TrainChickens();
    ASSERT_EQ(out.size(), 6u);
    // The direction of travel decides which launch and landing points belong together: FSPoints
    // with RFPoints when backwards, BSPoints with LFPoints otherwise. Picking one list by a
    // different condition would compare chickens with the wrong doors.
    const auto& launches = tc->backwards ? tc->FSPoints : tc->BSPoints;
    const auto& landings = tc->backwards ? tc->RFPoints : tc->LFPoints;
    int fromFirstDoors = 0;
    for (EnemyController* ec : out) {
        EXPECT_TRUE(ec->trainMode);
        EXPECT_GT(ec->transform().position().y, 2.5f) << "up in the train";
        // Only chickens bound for the chosen landings are held against the launch points. The
        // other three get the height and trainMode checks, and the count after the loop shows that
        // they aim somewhere else.
        if (Among(landings, ec->jumpPoint.get())) {
            ++fromFirstDoors;
            bool atDoor = false;
            for (const auto& p : launches)
                atDoor =
                    atDoor || Vector3::Distance(p->transform().position(), ec->transform().position()) < 0.5f;
            EXPECT_TRUE(atDoor);
        }
    }
    EXPECT_EQ(fromFirstDoors, 3) << "three from each pair of doors";

    // By now the chickens have left the doors, and a body that is not kinematic is moved by
    // physics. The wait below gives them up to 1.2 s more to clear trainMode.
    world.Seconds(1.25f);
    for (EnemyController* ec : out)
        EXPECT_FALSE(ec->t->rb->isKinematic) << "in the air";
    ASSERT_TRUE(Until(
        [&] {
            for (EnemyController* ec : out)
                if (ec->trainMode) return false;
            return true;
        },
        1.2))
        << "landed 1.1 s after the jump";
    // Keeps each chicken's z at landing, in the same order as `out`, so that the run can be
    // measured per chicken two seconds later: one that landed at z 20 must be below 19.
    std::vector<float> landedZ;
    for (EnemyController* ec : out) {
        Vector3 off = ec->transform().position() - ec->jumpPoint->transform().position();
        // Height is dropped so that the 2.5 limit measures distance along the ground; height has
        // its own check below.
        off.y = 0;
        EXPECT_LT(off.magnitude(), 2.5f) << "by its landing point";
        EXPECT_LT(ec->transform().position().z, 25.5f) << "on the player's side of the viaduct";
        EXPECT_LT(ec->transform().position().y, 0.2f) << "on the ground";
        EXPECT_TRUE(ec->agent->isOnNavMesh()) << "back on its legs";
        landedZ.push_back(ec->transform().position().z);
    }
    world.Seconds(2.0f);
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_LT(out[i]->transform().position().z, landedZ[i] - 1) << "runs for the player";
    ASSERT_TRUE(Until([&] { return tc->tp2 == 2; }, 4)) << "the doors closed, the train moves on";
    ASSERT_TRUE(Until([&] { return !tc->train2Go; }, 6));
}

TEST_F(TrainLevelTest, BehindTheStartMenuTheDoorsOpenButNoChickenComesOut) {
    LoadRailway();
    EXPECT_TRUE(tc->menuMode);
    // Asks for the stop while still in menu mode. The stop itself runs through dropOnce and tp2 as
    // in a played round, so the zero spawn count comes from the doors and not from a train that
    // never stopped.
    tc->dropChicks = true;
    ASSERT_TRUE(Until([&] { return tc->dropOnce; }, 60));
    ASSERT_TRUE(Until([&] { return tc->tp2 == 2; }, 6)) << "the doors opened and closed";
    EXPECT_EQ(spawner->spawned, 0);
    EXPECT_TRUE(TrainChickens().empty());
    Play();
    EXPECT_FALSE(tc->menuMode);
}

TEST_F(TrainLevelTest, TheWinEndsTheStopsForGood) {
    LoadRailway();
    Play();
    // Calls the win directly instead of playing the waves, then gives it three seconds to reach
    // the railway.
    run("call /WaveController WaveSpawner.runWavesComplete");
    run("wait 3");
    EXPECT_TRUE(run("get /Railway trainController.permanentOff")["value"].get<bool>());
}

TEST_F(TrainLevelTest, TheEndScreenEndsTheStopsForGood) {
    LoadRailway();
    Play();
    // Only the end screen is shown here, with no win called, so permanentOff has to follow from
    // that alone.
    run("set /WaveController/DeathMenu GameObject.active true");
    run("wait 1");
    EXPECT_TRUE(tc->permanentOff);
}

TEST_F(TrainLevelTest, EachTrainHitsItsOwnChickensAndEitherHitsABigOne) {
    LoadRailway();
    Play();
    GameObject* ground = tc->train1Obj.get();
    GameObject* top = tc->train2Obj.get();
    // A train put just behind a chicken (1 m toward the player), its trigger overlapping it.
    const auto hit = [&](GameObject* train, GameObject* chicken) {
        const Vector3 at = chicken->transform().position();
        // The train stands at a lower z than the chicken, so a kick away from it points towards
        // positive z, which the exploDirection check below relies on.
        train->transform().SetPositionAndRotation(at + Vector3(0, -0.2f, -1), Quaternion::Euler(0, 90, 0));
        train->SetActive(true);
        // Three frames let the overlap be noticed and its effects run. The train is then switched
        // off for a frame, so each hit begins with an inactive train.
        world.Frames(3);
        train->SetActive(false);
        world.Frames(1);
    };
    struct Case {
        const char* name;
        bool topTrain;
        bool dies;
    };
    // The ground train kills a runner and the top train leaves it alone; for jumpers the loop
    // below expects the reverse. The kick is checked only on the runner that dies, since a spared
    // one must not have exploInDirection set.
    for (const Case c : {Case{"ground train, runner", false, true}, Case{"top train, runner", true, false}}) {
        SCOPED_TRACE(c.name);
        Target* t = Chicken({-6, 0, 8});
        ASSERT_NE(t, nullptr);
        hit(c.topTrain ? top : ground, t->gameObject());
        EXPECT_EQ(!t->alive, c.dies);
        EXPECT_EQ(t->exploInDirection, c.dies);
        if (c.dies) {
            EXPECT_EQ(t->forcesAdded, 2) << "the directional kick on two frames";
            EXPECT_GT(t->exploDirection.z, 0.5f) << "thrown away from the train";
        }
        // Called for spared and killed chickens alike, so that none is left standing where the
        // next case puts its own.
        t->QuickDie(true);
    }
    for (const Case c : {Case{"top train, jumper", true, true}, Case{"ground train, jumper", false, false}}) {
        SCOPED_TRACE(c.name);
        GameObject* go = Pooled("Enemy2");
        ASSERT_NE(go, nullptr);
        go->transform().SetPosition({6, 0, 8});
        go->SetActive(true);
        auto* t = go->GetComponent<TargetE2>();
        hit(c.topTrain ? top : ground, go);
        EXPECT_EQ(!t->alive, c.dies);
        t->QuickDie(true);
    }
    for (GameObject* train : {ground, top}) {
        SCOPED_TRACE(train->name);
        GameObject* go = Pooled("Enemy4");
        ASSERT_NE(go, nullptr);
        go->transform().SetPosition({0, 0, 8});
        go->SetActive(true);
        auto* t = go->GetComponent<TargetE4>();
        hit(train, go);
        // One pass costs 251 health although the train overlaps the chicken for several frames, so
        // the damage must be counted once per pass and not once per frame.
        EXPECT_FLOAT_EQ(t->health, TargetE4::kStartHealth - 251);
        EXPECT_TRUE(t->hurtOnce) << "a fresh big chicken staggers";
        EXPECT_TRUE(t->alive);
        // The same chicken is hit again without any reset, so the damage of both passes adds up.
        // Each train gets its own chicken from the pool for this.
        hit(train, go);
        EXPECT_FALSE(t->alive) << "the second hit kills";
        t->QuickDie(true);
    }
}

}  // namespace
}  // namespace pb::test
