// The lifts of the treetops arena: a zone at a lift's foot with its platform, stops and machine
// sound, built here on the running chicken's test level; chickens reach it over the nav mesh.
#include <gtest/gtest.h>

#include <string>

#include "ChickenWorld.h"
#include "enemies/elevatorTargetZoneScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "round/ArenaMachinery.h"
#include "round/ObjectPooler.h"
#include "round/WaveSpawner.h"
#include "round/elevatorSpawn.h"

namespace pb::test {
namespace {

class LiftTest : public ChickenWorld {
  protected:
    /// A lift `num` whose zone lies at `foot`; its platform stands 3 m to the left (-x) and rides
    /// 5 m up, or down with `topToDown`.
    elevatorTargetZoneScript* MakeLift(const Vector3& foot, int num = 1, bool topToDown = false) {
        GameObject* zoneObj = GameObject::Create("Lift" + std::to_string(num));
        zoneObj->SetActive(false);
        zoneObj->tag = "elev" + std::to_string(num);
        zoneObj->transform().SetPosition(foot);
        auto* box = zoneObj->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {2.5f, 2, 2.5f};
        box->center = {0, 1, 0};
        const Vector3 base = foot + Vector3{-3, 0, 0};
        GameObject* plat = GameObject::Create("Platform");
        plat->transform().SetPosition(base);
        GameObject::Create("Spot", &plat->transform());
        GameObject* sound = GameObject::Create("Sound", &plat->transform());
        auto* a = sound->AddComponent<AudioSource>();
        a->playOnAwake = false;
        a->loop = true;
        a->clip = Clip("creak");
        GameObject* top = GameObject::Create("Top");
        top->transform().SetPosition(base + Vector3{0, topToDown ? -5.0f : 5.0f, 0});
        GameObject* bottom = GameObject::Create("Bottom");
        bottom->transform().SetPosition(base);
        auto* zone = zoneObj->AddComponent<elevatorTargetZoneScript>();
        zone->plat = plat;
        zone->platTop = top;
        zone->platBottom = bottom;
        zone->topToDown = topToDown;
        zoneObj->SetActive(true);
        return zone;
    }
    /// A normal runner in lift mode for lift `num`, placed at `at`.
    Target* SpawnRider(const Vector3& at, int num = 1) {
        GameObject* chicken = ObjectPooler::SharedInstance->GetPooledObject("Enemy");
        auto* t = chicken->GetComponent<Target>();
        t->exploChickChance = -1;
        t->ec->TakeLiftNumber(num);
        chicken->transform().SetPosition(at);
        chicken->SetActive(true);
        return t;
    }
    /// Two chickens sent to `zone` one after the other: the first rides, the second waits.
    bool OneRidingOneWaiting(elevatorTargetZoneScript& zone, Target*& rider, Target*& waiting) {
        rider = SpawnRider({6, 0, 16});
        world.Seconds(0.3f);
        waiting = SpawnRider({6, 0, 16});
        Until([&] { return Riding(zone, rider) && zone.chickCount == 2; }, 8);
        return Riding(zone, rider) && zone.chickCount == 2;
    }
    static bool Riding(const elevatorTargetZoneScript& zone, const Target* t) {
        return t->transform().parent() == &zone.plat->transform();
    }
    float PlatformY(const elevatorTargetZoneScript& zone) { return zone.plat->transform().position().y; }
};

TEST_F(LiftTest, ChickensQueueAndRideOneAtATimeInTheOrderTheyCame) {
    // The lift carries up, or down when its upper stop lies below the lower one.
    for (const bool down : {false, true}) {
        SCOPED_TRACE(down ? "down" : "up");
        Load();
        elevatorTargetZoneScript* zone = MakeLift({6, 0, 14}, 1, down);
        AudioSource* machine = zone->elevAudSource.get();
        ASSERT_NE(machine, nullptr) << "found on the platform's second child";
        Target* first = SpawnRider({6, 0, 18});
        world.Seconds(0.3f);
        Target* second = SpawnRider({6, 0, 18});
        EXPECT_EQ(first->ec->target.get(), zone->gameObject()) << "it runs to its lift";

        ASSERT_GT(Until([&] { return zone->chickCount == 2; }, 6), 0);
        ASSERT_EQ(zone->chicks.size(), 2u);
        EXPECT_EQ(zone->chicks[0].get(), first->gameObject());
        EXPECT_EQ(zone->chicks[1].get(), second->gameObject());
        EXPECT_TRUE(second->ec->elevatorModeWaiting);
        EXPECT_FALSE(second->GetComponent<NavMeshAgent>()->enabled()) << "it stops and waits";

        // The first walks onto the boarding spot and rides; the second keeps its place.
        const Vector3 waitAt = second->transform().position();
        ASSERT_GT(Until([&] { return Riding(*zone, first); }, 4), 0);
        EXPECT_TRUE(first->ec->elevatorModeEntered);
        EXPECT_FALSE(first->ec->elevatorModeWaiting);
        EXPECT_TRUE(zone->platActive && zone->enemyIn);
        EXPECT_TRUE(machine->isPlaying());

        // At the other stop it is let off at once and runs for the player; the platform waits 1.4 s.
        ASSERT_GT(Until([&] { return first->transform().parent() == nullptr; }, 4), 0);
        EXPECT_NEAR(PlatformY(*zone), down ? -5.0f : 5.0f, 0.01f);
        EXPECT_EQ(first->ec->elevatorModeNum, 0);
        EXPECT_EQ(first->ec->target->name, "ChickTarget");
        EXPECT_TRUE(first->GetComponent<NavMeshAgent>()->enabled());
        EXPECT_FALSE(machine->isPlaying()) << "paused at the stop";
        ASSERT_EQ(zone->chicks.size(), 1u);
        const double wait = Until([&] { return !zone->platUp; }, 3);
        EXPECT_NEAR(wait, 1.4, 0.05);
        EXPECT_TRUE(machine->isPlaying()) << "on its way back";

        // Only once the platform is back does the second walk over.
        while (zone->platActive) {
            EXPECT_FALSE(Riding(*zone, second));
            EXPECT_LT(Vector3::Distance(second->transform().position(), waitAt), 0.01f);
            world.Frames(1);
        }
        EXPECT_NEAR(PlatformY(*zone), 0, 0.01f);
        ASSERT_GT(Until([&] { return Riding(*zone, second); }, 4), 0);
        ASSERT_GT(Until([&] { return second->transform().parent() == nullptr; }, 4), 0);
        EXPECT_TRUE(zone->chicks.empty());
        EXPECT_EQ(zone->chickCount, 0);
    }
}

TEST_F(LiftTest, AFrozenRiderHoldsThePlatformAtTheTopUntilItThaws) {
    Load();
    elevatorTargetZoneScript* zone = MakeLift({6, 0, 14});
    Target* t = SpawnRider({6, 0, 16});
    ASSERT_GT(Until([&] { return Riding(*zone, t); }, 8), 0);
    t->ec->IcedChicken();
    world.Seconds(3.5f);  // up there for more than the usual stay
    EXPECT_NEAR(PlatformY(*zone), 5, 0.01f);
    EXPECT_TRUE(Riding(*zone, t)) << "not let off while frozen";
    EXPECT_NEAR(zone->timeLeft, elevatorTargetZoneScript::kFrozenWait, 0.05f) << "set again every frame";
    ASSERT_GT(Until([&] { return !t->ec->iceCubeOnOff; }, 3), 0);
    world.Frames(1);
    EXPECT_EQ(t->transform().parent(), nullptr) << "thawed: let off";
    EXPECT_NEAR(Until([&] { return !zone->platUp; }, 3), 1.4, 0.05) << "and the platform leaves 1.4 s later";
}

TEST_F(LiftTest, AChickenKilledWhileQueuedOrRidingLeavesTheQueue) {
    struct Case {
        const char* name;
        bool killRider;  // else the one waiting behind it
    };
    for (const Case c : {Case{"riding", true}, Case{"queued", false}}) {
        SCOPED_TRACE(c.name);
        Load();
        elevatorTargetZoneScript* zone = MakeLift({6, 0, 14});
        Target *rider = nullptr, *waiting = nullptr;
        ASSERT_TRUE(OneRidingOneWaiting(*zone, rider, waiting));
        world.Seconds(0.5f);  // on the way up
        Target* dead = c.killRider ? rider : waiting;
        Target* alive = c.killRider ? waiting : rider;
        dead->TakeDamage(50);
        EXPECT_EQ(zone->chickCount, 1);
        ASSERT_EQ(zone->chicks.size(), 1u);
        EXPECT_EQ(zone->chicks[0].get(), alive->gameObject());
        EXPECT_EQ(dead->transform().parent(), nullptr) << "a corpse does not ride on";
        if (c.killRider) {
            // The platform finishes its way up and comes straight back for the next one.
            ASSERT_GT(Until([&] { return zone->platUp == false; }, 3), 0);
            EXPECT_NEAR(PlatformY(*zone), 5, 0.01f);
            EXPECT_TRUE(zone->doOnce);
            EXPECT_GT(Until([&] { return Riding(*zone, alive); }, 5), 0) << "the next chicken is served";
        } else {
            ASSERT_GT(Until([&] { return alive->transform().parent() == nullptr; }, 4), 0);
            ASSERT_GT(Until([&] { return !zone->platActive; }, 6), 0);
            world.Seconds(1);
            EXPECT_FALSE(zone->platActive) << "nobody left to carry";
            EXPECT_TRUE(zone->chicks.empty());
        }
    }
}

TEST_F(LiftTest, AChickenTakenBackByThePoolLeavesTheQueueAndAStaleCallChangesNothing) {
    Load();
    elevatorTargetZoneScript* zone = MakeLift({6, 0, 14});
    Target *rider = nullptr, *waiting = nullptr;
    ASSERT_TRUE(OneRidingOneWaiting(*zone, rider, waiting));
    rider->QuickDie(true);  // back in the pool, as at the player or the round's end
    EXPECT_EQ(rider->transform().parent(), nullptr);
    ASSERT_EQ(zone->chicks.size(), 1u);
    EXPECT_EQ(zone->chicks[0].get(), waiting->gameObject());
    EXPECT_TRUE(zone->doOnce) << "its ride is over";

    zone->SendChickOut(rider->gameObject(), true);  // a chicken the lift no longer holds
    EXPECT_EQ(zone->chickCount, 1) << "the count stays the queue's";
    EXPECT_GT(Until([&] { return Riding(*zone, waiting); }, 8), 0);
}

TEST_F(LiftTest, TheRoundControllerHandsTheLiftNumberAndEndlessModeSpeedsTheLiftsUp) {
    Load();
    elevatorTargetZoneScript* lifts[] = {MakeLift({6, 0, 14}, 1), MakeLift({-6, 0, 14}, 2),
                                         MakeLift({6, 0, 20}, 3), MakeLift({-6, 0, 20}, 4)};
    // A spawn point with a lift number, and one without.
    GameObject* point = GameObject::Create("Spawn");
    point->AddComponent<elevatorSpawn>()->eleNum = 2;
    GameObject* plain = GameObject::Create("Plain");
    GameObject* chicken = ObjectPooler::SharedInstance->GetPooledObject("Enemy");
    ArenaMachinery::HandLiftNumber(*point, *chicken);
    chicken->SetActive(true);
    auto* t = chicken->GetComponent<Target>();
    EXPECT_EQ(t->ec->elevatorModeNum, 2);
    EXPECT_EQ(t->ec->target.get(), lifts[1]->gameObject());
    GameObject* other = ObjectPooler::SharedInstance->GetPooledObject("Enemy");
    ArenaMachinery::HandLiftNumber(*plain, *other);
    other->SetActive(true);
    EXPECT_EQ(other->GetComponent<Target>()->ec->target->name, "ChickTarget");

    WaveSpawner* ws = GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>();
    ws->scene9 = false;
    ArenaMachinery::ToEndless(*ws);
    EXPECT_FLOAT_EQ(lifts[0]->speed, 2.3f) << "only the level with lifts";
    ws->scene9 = true;
    ArenaMachinery::ToEndless(*ws);
    const float speeds[] = {3.7f, 3.7f, 3.7f, 3.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(lifts[i]->speed, speeds[i]) << "lift " << i + 1;
}

}  // namespace
}  // namespace pb::test
