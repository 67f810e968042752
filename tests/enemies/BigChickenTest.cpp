// The big chicken in map level 8's own scene (its real template, running chickens and round
// controller), before PLAY so no wave interferes: its health through the hit-routing rows, the one
// stagger, the running chickens it holds behind it and lets go at its death, the crush of its fall,
// the ice and its hit on the player; and a round of the level played by the bot.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "enemies/Enemy4Controller.h"
#include "enemies/EnemyController.h"
#include "enemies/Target.h"
#include "enemies/TargetE4.h"
#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "round/Money.h"
#include "round/ObjectPooler.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "round/RoundEvents.h"
#include "round/WaveSpawner.h"
#include "support/TestWorld.h"
#include "weapons/HitRouting.h"

namespace pb {
namespace {

// Runs the big chicken inside the level's real scene and checks how it takes damage, staggers,
// dies, holds up and crushes running chickens, freezes and reaches the player. SetUp saves the
// record, loads the scene and finds the round controller; the tests then take chickens from the
// shared object pool, place them and step the world. Damage enters through hit routing or directly
// on the target, and results are read from the target, its controller, its navigation agent and
// the static money and alive counters. The last test leaves the spawning to the round itself and
// lets the bot play.
class BigChickenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Entries e;  // what the map writes for map level 8
        e.SelectLevel = 8;
        e.lvlnum = 7;
        e.Scene7Active = 1;
        e.SceneChungActive = 1;
        // Saved before the scene loads so that the level starts from this record.
        sm::Save(e);
        ASSERT_TRUE(world.LoadScene("SampleScene7"));
        world.Frames(1);
        ws = GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>();
        ASSERT_NE(ws, nullptr);
        // Throws away what loading wrote to the log, so the last test, which searches the log for
        // errors, sees lines from its own run.
        world.TakeLog();
    }

    /// A pooled big chicken placed at `at` facing the player and switched on, as the round does.
    TargetE4* SpawnBig(const Vector3& at = {0, 0, 14}) {
        GameObject* big = ObjectPooler::SharedInstance->GetPooledObject("Enemy4");
        if (!big) {
            // ASSERT macros need a function returning void, so the failure is recorded here and
            // null is returned; callers check for it and stop.
            ADD_FAILURE() << "the pool has no big chicken";
            return nullptr;
        }
        // Placed while still inactive, so that it comes alive at the requested spot. The half turn
        // faces it toward smaller z, where the player stands.
        big->transform().SetPositionAndRotation(at, Quaternion::Euler(0, 180, 0));
        big->SetActive(true);
        return big->GetComponent<TargetE4>();
    }

    /// A pooled running chicken that never rolls the exploding kind.
    Target* SpawnRunner(const Vector3& at) {
        GameObject* chicken = ObjectPooler::SharedInstance->GetPooledObject("Enemy");
        if (!chicken) {
            ADD_FAILURE() << "the pool has no running chicken";
            return nullptr;
        }
        // Set before activation so that it is already in force when the chicken starts its life.
        chicken->GetComponent<Target>()->exploChickChance = -1;
        chicken->transform().SetPositionAndRotation(at, Quaternion::Euler(0, 180, 0));
        chicken->SetActive(true);
        return chicken->GetComponent<Target>();
    }

    // Steps a frame at a time until the condition holds or the time runs out, and returns the game
    // time spent. A timeout gives a value of at least the limit, so callers can tell success by a
    // result below it.
    double Until(const std::function<bool()>& done, double seconds) {
        const double start = world.engine().clock().time;
        while (!done() && world.engine().clock().time - start < seconds)
            world.Frames(1);
        return world.engine().clock().time - start;
    }

    static GameObject& Part(TargetE4& big, const std::string& path) {
        Transform* t = big.transform().Find(path);
        // Throwing names the absent part in the test's failure, where a null reference would
        // simply crash.
        if (!t) throw std::runtime_error("the big chicken has no " + path);
        return t->gameObject();
    }

    test::TestWorld world{7};
    WaveSpawner* ws = nullptr;
};

TEST_F(BigChickenTest, TakesFortySixMachineGunHitsOnEitherZoneAndStaggersOnceOnTheTwentyThird) {
    HitRouting::Damages gun;
    // The two amounts differ to show which one counts. Both zones should use 11: 45 hits make 495
    // and the 46th reaches 506 of 500 health. At 7 a hit it would take 72.
    gun.body = 7;
    gun.head = 11;  // head hits, saucers and big chickens
    for (const char* zone : {"HitBoxes/Body", "HitBoxes/Head"}) {
        SCOPED_TRACE(zone);
        TargetE4* big = SpawnBig();
        ASSERT_NE(big, nullptr);
        world.Frames(2);
        GameObject& part = Part(*big, zone);
        // Halted so that the range stays the same over the whole series of shots.
        big->gameObject()->GetComponent<NavMeshAgent>()->speed = 0;
        HitRouting routing;
        // Shots from the player's eye at the middle of the zone, as the machine gun fires them.
        const auto shoot = [&] {
            const Vector3 eye{0, 1.7f, 0};
            // The bounds are read again for each shot because the zone moves with the animation,
            // most of all during the stagger.
            const Vector3 aim = part.GetComponent<Collider>()->bounds().center;
            RaycastHit hit;
            // Negative results separate the ways a shot can go wrong: -1 hit nothing, -2 hit some
            // other object first. A proper shot returns the number of hits applied, which must be
            // 1.
            if (!Physics::Raycast(eye, (aim - eye).normalized(), hit, 100)) return -1;
            if (hit.collider->gameObject() != &part) return -2;
            return routing.Apply(hit, gun, eye).count;
        };
        int hits = 0, staggeredAt = 0;
        while (big->alive && hits < 100) {
            ASSERT_EQ(shoot(), 1) << "hit " << hits + 1;
            ++hits;
            // Keeps the first hit at which the flag is seen. After 22 hits 258 health is left,
            // after 23 it is 247, the first value below half of 500.
            if (big->hurtOnce && !staggeredAt) staggeredAt = hits;
            world.Frames(1);
        }
        EXPECT_EQ(hits, 46);
        EXPECT_EQ(staggeredAt, 23);
        EXPECT_FALSE(Part(*big, "HitBoxes").activeSelf()) << "the hit boxes go at death";
        // Dead: more hits change nothing.
        const float left = big->health;
        // Routed directly, without a ray, because the hit boxes are switched off at death and a
        // ray could no longer find the zone.
        routing.Apply(*big->gameObject(), part, gun);
        EXPECT_EQ(big->health, left);
        big->QuickDie(true);
    }
}

TEST_F(BigChickenTest, StaggersBelowHalfHealthNotAtItAndHaltsForALittleOverASecond) {
    TargetE4* big = SpawnBig();
    ASSERT_NE(big, nullptr);
    world.Frames(30);
    NavMeshAgent* agent = big->gameObject()->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    // Read after half a second of walking and kept as the reference for the speed it must return
    // to after the stagger.
    const float pace = agent->speed;
    EXPECT_FLOAT_EQ(pace, 0.8f) << "the round's big-chicken pace";

    big->TakeDamage4(250);
    EXPECT_EQ(big->health, 250);
    EXPECT_FALSE(big->hurtOnce) << "exactly half is not below it";
    EXPECT_FLOAT_EQ(agent->speed, pace);

    // Takes health from 250 to 249, the smallest step that crosses the threshold.
    big->TakeDamage4(1);
    EXPECT_TRUE(big->hurtOnce);
    EXPECT_EQ(agent->speed, 0) << "the stagger halts it";
    world.Frames(6);
    Animator* ani = big->ani.get();
    ASSERT_NE(ani, nullptr);
    EXPECT_EQ(ani->GetCurrentStateName(), "Hurt");
    // Together with the six frames before it this makes 1.0 s, still inside the 1.1 s halt; the
    // next 0.3 s goes beyond it.
    world.Seconds(0.9f);
    EXPECT_EQ(agent->speed, 0);
    world.Seconds(0.3f);
    EXPECT_FLOAT_EQ(agent->speed, pace) << "it walks on after 1.1 s";

    // Leaves 149, well below half, yet the speed holds: hurtOnce is already set and blocks another
    // stagger.
    big->TakeDamage4(100);  // no second stagger
    world.Frames(6);
    EXPECT_FLOAT_EQ(agent->speed, pace);
    EXPECT_TRUE(big->alive);
}

TEST_F(BigChickenTest, OneHitFromFullHealthStaggersAndKillsAndPaysItsCoins) {
    TargetE4* big = SpawnBig();
    ASSERT_NE(big, nullptr);
    world.Frames(2);
    const int before = Money::roundMoney;
    EXPECT_EQ(Player::aliveCountE4, 1);
    // A single blow crosses both half health and zero, so the stagger flag must be set even though
    // the chicken dies in the same call.
    big->TakeDamage4(500);
    EXPECT_TRUE(big->hurtOnce);
    EXPECT_FALSE(big->alive);
    EXPECT_EQ(Money::roundMoney - before, 300);
    EXPECT_EQ(Player::aliveCountE4, 0);
    // It lies 7 s, sinks away and goes back to the pool.
    world.Seconds(6.5f);
    EXPECT_TRUE(big->gameObject()->activeSelf());
    // The body must stay for more than 0.4 s beyond the 6.5 s already waited, and be gone before a
    // further 3 s have passed.
    EXPECT_GT(Until([&] { return !big->gameObject()->activeSelf(); }, 3), 0.4);
    EXPECT_FALSE(big->gameObject()->activeSelf());

    // The next life starts fresh: walking again, not in the dead pose.
    TargetE4* again = SpawnBig();
    // The pool has to hand back the very same object, otherwise the checks below would look at a
    // chicken that never died.
    ASSERT_EQ(again, big);
    world.Frames(3);
    EXPECT_EQ(big->health, 500);
    EXPECT_TRUE(big->alive);
    EXPECT_EQ(big->ani->GetCurrentStateName(), "Walk");
}

TEST_F(BigChickenTest, WithTheHatBonusItWearsTheTopHatAndPaysDouble) {
    Money* money = GameObject::FindWithTag("MoneyController")->GetComponent<Money>();
    ASSERT_NE(money, nullptr);
    // Set before the chicken is spawned, so that the bonus already holds when it is dressed and
    // when its pay of 300 is doubled.
    money->finalUp = true;  // the big chick's hat has been shot
    TargetE4* big = SpawnBig();
    ASSERT_NE(big, nullptr);
    world.Frames(2);
    EXPECT_TRUE(big->tophatChild->activeSelf());
    const int before = Money::roundMoney;
    big->TakeDamage4(500);
    EXPECT_EQ(Money::roundMoney - before, 600);
}

TEST_F(BigChickenTest, HoldsARunnerBehindItToItsPaceAndLetsItGoWhenItsBodyLands) {
    TargetE4* big = SpawnBig({0, 0, 14});
    ASSERT_NE(big, nullptr);
    Enemy4Controller* e4 = big->ec.get();
    ASSERT_NE(e4, nullptr);
    // Starts 10 units farther from the player than the big chicken, and has to walk up to it
    // before it can be held.
    Target* runner = SpawnRunner({0, 0, 24});
    ASSERT_NE(runner, nullptr);
    EnemyController* legs = runner->ec.get();
    NavMeshAgent* runnerAgent = runner->gameObject()->GetComponent<NavMeshAgent>();
    ASSERT_NE(runnerAgent, nullptr);

    ASSERT_LT(Until([&] { return legs->behindE4; }, 10), 10) << "the runner catches up";
    ASSERT_EQ(e4->e1Behind.size(), 1u);
    EXPECT_EQ(e4->e1Behind[0].get(), runner->gameObject());
    // The held runner is limited to half a unit a second above the big chicken's speed; at a pace
    // of 0.8 that is 1.3.
    EXPECT_FLOAT_EQ(runnerAgent->speed, e4->speed + 0.5f);
    world.Seconds(2);
    EXPECT_TRUE(legs->behindE4) << "still held";
    EXPECT_GT(runner->transform().position().z, big->transform().position().z) << "behind, not past";

    big->TakeDamage4(500);
    // Death alone does not free the runner. It is still held 0.5 s after the kill and free at 1.5
    // s, so the release lies in between, when the body lands.
    world.Seconds(0.5f);
    EXPECT_TRUE(legs->behindE4) << "held until the body lands";
    world.Seconds(1.0f);
    EXPECT_FALSE(legs->behindE4);
    EXPECT_TRUE(e4->e1Behind.empty());
    EXPECT_FLOAT_EQ(runnerAgent->speed, runner->ec->speed) << "back at the round's run speed";
    // Makes sure the run speed is really higher than the held speed; were they equal, the check
    // above would pass without any release.
    EXPECT_GT(runnerAgent->speed, e4->speed + 0.5f);
    EXPECT_TRUE(runner->alive) << "behind the fall, not under it";
}

TEST_F(BigChickenTest, ItsFallCrushesTheRunnersUnderItShakesTheGroundAndSparesTheRest) {
    TargetE4* big = SpawnBig({0, 0, 14});
    ASSERT_NE(big, nullptr);
    world.Frames(2);
    // With the big chicken and the runners halted, the offsets from the landing spot stay as
    // placed until the fall.
    big->gameObject()->GetComponent<NavMeshAgent>()->speed = 0;
    Enemy4Controller* e4 = big->ec.get();
    const Vector3 spot = e4->squishSpot->transform().position();
    EXPECT_LT(spot.z, 14) << "the landing spot is in front of it";
    // Runners 0.6 and 1.2 to either side lie under the body; the one 5 units away is outside it
    // and must live.
    std::vector<Target*> under{SpawnRunner(spot + Vector3{0.6f, 0, 0}),
                               SpawnRunner(spot + Vector3{-1.2f, 0, 0})};
    Target* clear = SpawnRunner(spot + Vector3{5, 0, 0});
    for (Target* t : under)
        t->gameObject()->GetComponent<NavMeshAgent>()->speed = 0;
    clear->gameObject()->GetComponent<NavMeshAgent>()->speed = 0;
    world.Frames(2);
    int shakes = 0;
    RoundContext::events()->groundShake.Listen(*ws->gameObject(), [&] { ++shakes; });

    big->TakeDamage4(500);
    // Checked at 0.8 s and again at 1.6 s after the kill: first nobody is crushed and the ground
    // is still, then both have happened.
    world.Seconds(0.8f);
    for (Target* t : under)
        EXPECT_TRUE(t->alive) << "not before the body lands";
    EXPECT_EQ(shakes, 0);
    world.Seconds(0.8f);
    for (Target* t : under)
        EXPECT_FALSE(t->alive) << "crushed";
    EXPECT_TRUE(clear->alive);
    EXPECT_EQ(shakes, 3) << "the death shake";
    // The body no longer blocks anything: its collider is disabled and the object that held
    // runners back is switched off.
    EXPECT_FALSE(e4->e4Col->enabled());
    EXPECT_FALSE(e4->e1BlockerObj->activeSelf());
}

TEST_F(BigChickenTest, TheIceHoldsItFiveSecondsAndStopsTheRumbleButNeverTakesADeadOne) {
    TargetE4* big = SpawnBig();
    ASSERT_NE(big, nullptr);
    world.Frames(10);
    Enemy4Controller* e4 = big->ec.get();
    NavMeshAgent* agent = big->gameObject()->GetComponent<NavMeshAgent>();

    e4->IcedChicken();
    EXPECT_TRUE(e4->iceCubeOnOff);
    EXPECT_TRUE(e4->iceCubeObj->activeSelf());
    EXPECT_EQ(agent->speed, 0);
    EXPECT_EQ(big->ani->speed, 0);
    EXPECT_TRUE(ws->e4Iced);
    EXPECT_FALSE(e4->footSteps);
    world.Seconds(3);
    // Four seconds after this call, seven have passed since the first freeze, so ice still present
    // then can only be due to the restarted 5 s. The further 1.2 s ends the second span.
    e4->IcedChicken();  // a new freeze starts the 5 s again
    world.Seconds(4);
    EXPECT_TRUE(e4->iceCubeOnOff);
    world.Seconds(1.2f);
    EXPECT_FALSE(e4->iceCubeOnOff);
    EXPECT_FALSE(e4->iceCubeObj->activeSelf());
    EXPECT_FLOAT_EQ(agent->speed, 0.8f);
    EXPECT_EQ(big->ani->speed, 1);
    EXPECT_FALSE(ws->e4Iced);
    EXPECT_TRUE(e4->footSteps);

    // Frozen as it dies: the ice breaks; a freeze on the body does nothing.
    e4->IcedChicken();
    // Dying clears the ice at once, without waiting for its 5 s, and the freeze after it must be
    // refused because the target is dead.
    big->TakeDamage4(500);
    EXPECT_FALSE(e4->iceCubeOnOff);
    e4->IcedChicken();
    EXPECT_FALSE(e4->iceCubeOnOff);
    EXPECT_FALSE(e4->iceCubeObj->activeSelf());
}

TEST_F(BigChickenTest, FrozenDuringItsStaggerItStaysInTheIceUntilItBreaks) {
    TargetE4* big = SpawnBig();
    ASSERT_NE(big, nullptr);
    world.Frames(10);
    NavMeshAgent* agent = big->gameObject()->GetComponent<NavMeshAgent>();
    const Vector3 start = big->transform().position();
    big->TakeDamage4(300);
    world.Seconds(0.5f);
    big->ec->IcedChicken();
    // The stagger began 1.5 s ago, longer than its 1.1 s halt, and the ice is one second old. The
    // end of the stagger must not give the agent its speed back while the ice lasts.
    world.Seconds(1.0f);  // the stagger's halt is over, the ice is not
    EXPECT_EQ(agent->speed, 0);
    world.Seconds(3.0f);
    EXPECT_LT(Vector3::Distance(big->transform().position(), start), 0.05f) << "no sliding in the ice";
    world.Seconds(1.0f);
    EXPECT_FALSE(big->ec->iceCubeOnOff);
    EXPECT_FLOAT_EQ(agent->speed, 0.8f);
}

TEST_F(BigChickenTest, ReachingThePlayerCostsAStrikeAndRemovesItWithoutCoins) {
    Player* player = GameObject::FindWithTag("MainCamera")->GetComponent<Player>();
    ASSERT_NE(player, nullptr);
    // Started close to the player to keep the walk short: 7 units at 0.8 a second is under 9 s,
    // well inside the limit of 20.
    TargetE4* big = SpawnBig({0, 0, 7});
    ASSERT_NE(big, nullptr);
    const int money = Money::roundMoney;
    ASSERT_LT(Until([&] { return !big->gameObject()->activeSelf(); }, 20), 20) << "it reaches the player";
    EXPECT_EQ(player->strikes, 1);
    EXPECT_EQ(Money::roundMoney, money);
    EXPECT_EQ(Player::aliveCountE4, 0);
    // Reaching the player takes a different path from being killed: the object is switched off and
    // the count drops, but the target stays alive and no coins are paid.
    EXPECT_TRUE(big->alive) << "removed, not killed";
    // A second removal (the end-of-round wipe) never takes the counter below zero.
    big->speedStopDie();
    EXPECT_EQ(Player::aliveCountE4, 0);
}

// End to end: the bot plays map level 8 from PLAY. The round controller sends a big chicken out of
// one of the level's big-chicken spawn points; it walks at the level's pace and either falls to the
// bot's machine gun (paying its coins) or reaches the player (a strike, no coins).
TEST_F(BigChickenTest, InARoundOneComesOutOfASpawnPointAndFallsToTheGunOrReachesThePlayer) {
    Player* player = GameObject::FindWithTag("MainCamera")->GetComponent<Player>();
    ASSERT_NE(player, nullptr);
    std::vector<Vector3> points;
    for (GameObject* p : GameObject::FindGameObjectsWithTag("chungPoints"))
        points.push_back(p->transform().position());
    ASSERT_FALSE(points.empty());
    Bot::Attach(world.engine(), true);

    // Three minutes at 60 frames a second, 10800 frames. The counter runs on from the first loop
    // into the second, so waiting for the chicken and watching it share this one limit.
    constexpr int kFrameLimit = 60 * 180;
    auto big = []() -> GameObject* {
        // Searches the pool for an active big chicken; entries can be empty references and are
        // passed over.
        for (const Ref<GameObject>& go : ObjectPooler::SharedInstance->pooledObjects)
            if (go && go->tag == "Enemy4" && go->activeSelf()) return go.get();
        return nullptr;
    };
    int frame = 0;
    GameObject* chicken = nullptr;
    for (; frame < kFrameLimit && !chicken; ++frame) {
        // Looks after each single frame, so the chicken is caught close to where it came out; at
        // walking pace it has hardly moved, and 0.5 is enough for the check against the spawn
        // points.
        world.Frames(1);
        chicken = big();
    }
    ASSERT_NE(chicken, nullptr) << "no big chicken in three minutes of map level 8";
    float nearest = 1e9f;
    for (const Vector3& p : points)
        nearest = std::min(nearest, Vector3::Distance(p, chicken->transform().position()));
    EXPECT_LT(nearest, 0.5f) << "it starts at a big-chicken spawn point";
    TargetE4* t4 = chicken->GetComponent<TargetE4>();
    ASSERT_NE(t4, nullptr);
    EXPECT_EQ(t4->health, 500);
    // Taken when the chicken appears, because the round has been running and may already have cost
    // strikes or paid coins.
    const int strikes = player->strikes;
    const int money = Money::roundMoney;
    const float startZ = chicken->transform().position().z;

    // Its life ends one way or the other.
    for (; frame < kFrameLimit && t4->alive && chicken->activeSelf(); ++frame)
        world.Frames(1);
    ASSERT_TRUE(!t4->alive || !chicken->activeSelf()) << "still walking at the end of three minutes";
    EXPECT_LT(chicken->transform().position().z, startZ - 1) << "it walked toward the player";
    if (!t4->alive) {
        EXPECT_LE(t4->health, 0) << "shot down";
        // At least, not exactly: other chickens the bot shoots in the meantime pay into the same
        // sum.
        EXPECT_GE(Money::roundMoney - money, t4->dropBase);
    } else {
        EXPECT_EQ(player->strikes, strikes + 1) << "it reached the player";
        EXPECT_GT(t4->health, 0);
    }
    // Searching from position 0 matches just those lines that begin with the word error, not ones
    // that mention it later.
    for (const std::string& line : world.TakeLog())
        EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
}

}  // namespace
}  // namespace pb
