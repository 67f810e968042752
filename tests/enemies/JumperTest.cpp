// The jumping chicken in the level scenes: its hops along the jump routes, the start zones, the
// self-destruct, the freeze, hits by zone, and one chicken from the round's own spawn to the player
// or to the gun.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "enemies/Enemy2Controller.h"
#include "enemies/TargetE2.h"
#include "persist/LevelRoute.h"
#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "round/Money.h"
#include "round/ObjectPooler.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "round/WaveSpawner.h"
#include "support/TestWorld.h"
#include "weapons/HitRouting.h"

namespace pb::test {
namespace {

// Map level 2 plays level scene 2; map level 10 plays level scene 9.
constexpr int kLevel2 = 1;
// Indexes count from zero, so map level 10 is index 9.
constexpr int kLevel10 = 9;

// Fixture that plays real level scenes. Load must come first in a test: ws is null until then, and
// both Route and Spawn read the routes through it. A test may load again, which fetches the new
// scene's controller, but jumpers and other objects from the earlier scene must not be used after
// that.
class JumperTest : public ::testing::Test {
  protected:
    /// Loads the scene of level `index` as the game enters it, past the start menu's curtain.
    void Load(int index, const std::function<void(Entries&)>& edit = {}) {
        // The record is saved before the scene loads, so the level starts from it. The edit runs
        // after SetLevel and can overwrite what that wrote, but the scene loaded still follows
        // index.
        Entries e = sm::Load();
        LevelRoute::SetLevel(e, index);
        if (edit) edit(e);
        sm::Save(e);
        ASSERT_TRUE(world.LoadScene(LevelRoute::SceneOf(index)));
        world.Seconds(2.5f);
        ws = RoundContext::controller();
        // A failed assertion in a helper leaves only the helper, so the calling test would run on
        // with ws null.
        ASSERT_NE(ws, nullptr);
    }
    // Groups other than 1 and 2 give the third route. Callers that take its first point must know
    // that it is not empty.
    const std::vector<Ref<GameObject>>& Route(int group) const {
        return group == 1 ? ws->jumpPointsG1 : group == 2 ? ws->jumpPointsG2 : ws->jumpPointsG3;
    }
    /// A pooled jumper placed at `at` and activated, as the round controller spawns one.
    TargetE2* SpawnAt(const Vector3& at) {
        // The pool can come back empty-handed, hence the null check. The position is set while the
        // jumper is still inactive, so it wakes up in its new place and not where its last use
        // ended.
        GameObject* e = ObjectPooler::SharedInstance->GetPooledObject("Enemy2");
        if (!e) return nullptr;
        e->transform().SetPosition(at);
        e->SetActive(true);
        return e->GetComponent<TargetE2>();
    }
    /// On the first point of route `group`.
    TargetE2* Spawn(int group) { return SpawnAt(Route(group)[0]->transform().position()); }
    // The condition is tested before the first frame and again after each one, so it may also
    // gather samples as it goes, and one that already holds costs no time. The result does not
    // tell success from a timeout; callers check the condition again afterwards.
    double Until(const std::function<bool()>& pred, double seconds) {
        const double start = world.engine().clock().time;
        while (!pred() && world.engine().clock().time - start < seconds)
            world.Frames(1);
        return world.engine().clock().time - start;
    }
    // Pool entries can be empty references, so each is tested before its tag is read.
    int ActiveTagged(const std::string& tag) {
        int n = 0;
        for (auto& ref : ObjectPooler::SharedInstance->pooledObjects)
            if (ref && ref->tag == tag && ref->activeInHierarchy()) ++n;
        return n;
    }

    TestWorld world{5};
    WaveSpawner* ws = nullptr;
};

// Checks the launch formula by itself, without a scene. A hop rises h in sqrt(2h/18) seconds,
// falls from the apex to the target in the same way, and must cover the flat distance in the sum
// of the two times.
TEST(JumperLaunch, VelocityPeaksAtTheApexAndIsNeverNaN) {
    constexpr float g = -18;
    struct Case {
        const char* what;
        Vector3 from, to;
        float h;
        float apex;       // expected height gained
        float flatSpeed;  // expected horizontal speed
    };
    const float up5 = std::sqrt(10.0f / 18.0f);  // rise time for 5 m
    // Down a step: it rises 2.5 m in 0.53 s and falls 4.5 m in 0.71 s, so 6 m need about 4.9 m/s.
    // A point above the apex adds no fall time, leaving 6 m for the 0.75 s rise. With no apex at
    // the same height the flight time is zero, and the speed must be 0 rather than a division by
    // zero. A negative apex counts as 0: a pure 1 m fall of 0.33 s, so 4 m need 12 m/s.
    const Case cases[] = {
        {"same height", {0, 0, 0}, {0, 0, 8}, 5, 5, 8 / (2 * up5)},
        {"down a step", {0, 2, 0}, {6, 0, 0}, 2.5f, 2.5f, 6 / (std::sqrt(5 / 18.0f) + std::sqrt(9 / 18.0f))},
        {"point above the apex", {0, 0, 0}, {0, 7, 6}, 5, 5, 6 / up5},
        {"no apex, same height", {0, 0, 0}, {4, 0, 0}, 0, 0, 0},
        {"negative apex", {0, 0, 0}, {4, -1, 0}, -2, 0, 4 / std::sqrt(2 / 18.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 v = Enemy2Controller::LaunchVelocity(c.from, c.to, c.h, g);
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        // Turns the launch speed back into a height: for a 5 m apex v.y squared is 180, and 180 /
        // 36 gives 5.
        EXPECT_NEAR(v.y * v.y / (-2 * g), c.apex, 1e-3f);
        EXPECT_NEAR(std::hypot(v.x, v.z), c.flatSpeed, 1e-3f);
    }
    EXPECT_EQ(Enemy2Controller::LaunchVelocity({0, 0, 0}, {0, 0, 5}, 5, 0), Vector3::zero)
        << "no gravity, no arc";
}

TEST_F(JumperTest, HopsPeakAboveEachTakeOffAndLandOnEveryPointToThePlayer) {
    Load(kLevel2);
    TargetE2* t = Spawn(1);
    ASSERT_NE(t, nullptr);
    Enemy2Controller* c = t->ec2.get();
    AudioSource* voice = c->source.get();
    const auto& route = Route(1);
    // Three hops are followed and the third lands on route[3], so four points are needed.
    ASSERT_GE(route.size(), 4u);
    world.Frames(3);
    ASSERT_TRUE(c->isIn) << "the start zone hands over route 1";
    EXPECT_EQ(Physics::gravity(), Vector3(0, -18, 0)) << "each hop sets the world's gravity";
    EXPECT_TRUE(voice->isPlaying()) << "the spring sounds at the take-off";
    EXPECT_EQ(voice->clip.name, "boing");

    // Level scene 2, route 1: 5 m for the first hop, 2.5 m from then on.
    const float apex[] = {5, 2.5f, 2.5f};
    // Hop n leaves point n - 1 and lands on point n. The controller's count is the index of the
    // point it is heading for, so it moves on to n + 1 at the landing.
    for (int hop = 1; hop <= 3; ++hop) {
        SCOPED_TRACE("hop " + std::to_string(hop));
        const float takeOff = route[static_cast<std::size_t>(hop - 1)]->transform().position().y;
        float top = takeOff;
        bool glided = false;
        // The condition doubles as a probe: each frame it updates the highest point and remembers
        // whether a glide was seen. It also ends if the jumper is removed, so that an early death
        // does not use up the full 8 seconds.
        Until(
            [&] {
                top = std::max(top, t->transform().position().y);
                glided = glided || c->slowFall;
                return c->count > hop || !t->gameObject()->activeSelf();
            },
            8);
        // This one asserts, because the next hop's numbers mean nothing if this landing did not
        // happen.
        ASSERT_EQ(c->count, hop + 1);
        EXPECT_TRUE(glided) << "the hop ends in a glide";
        EXPECT_NEAR(top - takeOff, apex[hop - 1], 0.2f);
        EXPECT_LT(Vector3::Distance(t->transform().position(), route[hop]->transform().position()), 0.05f);
        EXPECT_TRUE(t->shadow->activeSelf()) << "standing on a point it casts its shadow";
    }
    // The last hop ends inside the player's trigger: one strike, no coins, no blast.
    Player* player = t->pl.get();
    // Taken before the last hop, so that the checks below measure only what the arrival changes.
    const int strikes = player->strikes;
    const int money = Money::roundMoney;
    Until([&] { return !t->gameObject()->activeSelf(); }, 12);
    EXPECT_FALSE(t->gameObject()->activeSelf());
    EXPECT_EQ(player->strikes, strikes + 1);
    EXPECT_EQ(Money::roundMoney, money);
    EXPECT_EQ(ActiveTagged("EnExplo"), 0);
    // The count is static and outlives the jumper, so removal at the player has to give it back
    // just as a kill does.
    EXPECT_EQ(Player::aliveCountE2, 0);
}

// The routes are scene data: props, barrels or walls in the way would leave a jumper stuck until its
// self-destruct. Every route of every level must bring it to the player in time.
TEST_F(JumperTest, EveryRouteOfEveryLevelEndsAtThePlayerInTime) {
    for (int index = 0; index < LevelRoute::kLevels; ++index) {
        SCOPED_TRACE(LevelRoute::SceneOf(index));
        Load(index);
        for (int group = 1; group <= 3; ++group) {
            if (Route(group).empty()) continue;  // level scenes 4 and 8 have no route 1
            SCOPED_TRACE("route " + std::to_string(group));
            TargetE2* t = Spawn(group);
            ASSERT_NE(t, nullptr);
            // The wait is capped at the jumper's whole life, so a stuck one ends it too; the
            // explode check then tells a self-destruct from an arrival.
            const double took = Until([&] { return !t->gameObject()->activeSelf(); }, TargetE2::kLifeSeconds);
            EXPECT_FALSE(t->gameObject()->activeSelf());
            EXPECT_FALSE(t->explode) << "removed at the player, not blown up";
            // Arriving just before the self-destruct is not good enough: with a life of 25 s the
            // route must be done in under 22.
            EXPECT_LT(took, TargetE2::kLifeSeconds - 3);
        }
    }
}

TEST_F(JumperTest, LeftAloneItBlowsItselfUpAfter25sAndPays) {
    // The same death is played twice: plain it pays 100 and bursts into coinS, with the hat 200
    // and coinGShort.
    for (const bool hat : {false, true}) {
        SCOPED_TRACE(hat ? "with the hat" : "plain");
        Load(kLevel2);
        // Set after the load, because the money object belongs to the scene, and before the spawn,
        // so the jumper starts out with the hat.
        if (hat) RoundContext::money()->finalUp = true;
        // Off every route: it waits where it was put.
        TargetE2* t = SpawnAt({0, 0, 15});
        ASSERT_NE(t, nullptr);
        const int money = Money::roundMoney;
        // Stops half a second short of the limit. The wait below allows one second more, so the
        // death must fall between 24.5 and 25.5 s.
        world.Seconds(24.5f);
        EXPECT_TRUE(t->alive);
        EXPECT_FALSE(t->ec2->isIn);
        Until([&] { return !t->alive; }, 1);
        EXPECT_FALSE(t->alive);
        EXPECT_EQ(ActiveTagged(hat ? "coinGShort" : "coinS"), 1);
        // Death comes in steps: alive drops and the coins burst, later the blast goes off, and
        // only then is the object switched off.
        Until([&] { return t->explode; }, 3);
        EXPECT_EQ(ActiveTagged("EnExplo"), 1) << "every death ends in the blast";
        Until([&] { return !t->gameObject()->activeSelf(); }, 2);
        EXPECT_FALSE(t->gameObject()->activeSelf());
        // Checked after the whole sequence, so a second payment from the blast would show up here.
        EXPECT_EQ(Money::roundMoney, money + (hat ? 200 : 100));
        EXPECT_EQ(Player::aliveCountE2, 0);
    }
}

TEST_F(JumperTest, AMissingPointOrAnEmptyRouteLeavesItStanding) {
    Load(kLevel2);
    // Past the end of the route: no turn, no glide, no hop.
    TargetE2* t = Spawn(2);
    Enemy2Controller* c = t->ec2.get();
    world.Frames(3);
    ASSERT_TRUE(c->isIn);
    // A count of 2 means that it has just landed on point 1, so it is standing on firm ground when
    // the count is changed.
    Until([&] { return c->count == 2; }, 8);
    // One past the last valid index, as it would be after the route's last point.
    c->count = static_cast<int>(c->jumpPoints.size());
    const Vector3 at = t->transform().position();
    c->Launch();
    world.Seconds(3);
    EXPECT_LT(Vector3::Distance(t->transform().position(), at), 0.01f) << "it stands still on the last point";
    // The velocity must come out as zero instead of being worked out from a point beyond the end
    // of the list.
    EXPECT_EQ(c->CalculateLaunchVelocity(), Vector3::zero);

    // A start zone whose route has no points (level scenes 4 and 8 have no route 1).
    ws->jumpPointsG1.clear();
    TargetE2* u = Spawn(2);
    // It is moved before a frame runs, so the zone it meets is that of the emptied route 1 and not
    // the one it was spawned in.
    u->transform().SetPosition(GameObject::Find("/Points/JumpZones/g11")->transform().position());
    world.Frames(3);
    EXPECT_TRUE(u->ec2->isIn);
    EXPECT_TRUE(u->ec2->jumpPoints.empty());
    world.Seconds(2);
    EXPECT_NEAR(u->transform().position().y, 0, 0.01f) << "no hop without a point";
    EXPECT_TRUE(u->alive);
}

TEST_F(JumperTest, OnlyTheRouteZonesStartAHop) {
    Load(kLevel2);
    GameObject* other = GameObject::Create("OtherTrigger");
    other->tag = "fd";
    other->transform().SetPosition({0, 0, 15});
    auto* box = other->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // The box is centred on the spot where the jumper will stand, so the two certainly overlap and
    // only the tag can keep it from starting.
    box->size = {3, 3, 3};
    // Gives the trigger a frame to settle in the physics world before the jumper appears inside
    // it.
    world.Frames(1);
    TargetE2* t = SpawnAt({0, 0, 15});
    world.Seconds(2);
    EXPECT_FALSE(t->ec2->isIn);
    EXPECT_TRUE(t->ec2->jumpPoints.empty());
    EXPECT_NEAR(t->transform().position().y, 0, 0.01f);
}

TEST_F(JumperTest, FrozenInTheAirItDropsAndHopsOnWhenTheIceBreaks) {
    Load(kLevel2);
    TargetE2* t = Spawn(3);
    Enemy2Controller* c = t->ec2.get();
    // The glide is the late part of a hop, so the jumper is still in the air, short of its next
    // point.
    Until([&] { return c->slowFall; }, 4);
    ASSERT_TRUE(c->slowFall);
    const int heading = c->count;
    const float high = t->transform().position().y;
    // Makes sure there is a real drop to see; otherwise the height check after the freeze would
    // pass without a fall.
    ASSERT_GT(high, 1.5f);
    c->IcedChicken();
    EXPECT_TRUE(c->iceCubeObj->activeSelf());
    world.Seconds(2);
    EXPECT_LT(t->transform().position().y, 0.2f) << "the ice block falls";
    EXPECT_EQ(t->ani->speed, 0);
    // Reaching the ground inside the ice must not count as a landing on the route.
    EXPECT_EQ(c->count, heading);
    // Nothing breaks the ice here: it has to end by itself, within 6 s of the freeze in total.
    Until([&] { return !c->iceCubeOnOff; }, 4);
    EXPECT_FALSE(c->iceCubeObj->activeSelf());
    EXPECT_EQ(t->ani->speed, 1);
    world.Frames(3);
    EXPECT_GT(c->rb->velocity.y, 1) << "it hops again";
    Until([&] { return c->count > heading; }, 6);
    // Exactly one more: the interrupted hop is finished, with no point skipped and no return to
    // the start.
    EXPECT_EQ(c->count, heading + 1) << "toward the point it was heading for";

    // Killed in the ice: the ice shatters first, then the blast.
    c->IcedChicken();
    // No frame runs between this hit and the two checks after it, so the ice must be gone within
    // the call itself; the blast may follow later.
    t->TakeDamage2(100);
    EXPECT_FALSE(c->iceCubeOnOff);
    EXPECT_FALSE(c->iceCubeObj->activeSelf());
    Until([&] { return t->explode; }, 3);
    EXPECT_TRUE(t->explode);
}

TEST_F(JumperTest, HitsToKillByZone) {
    Load(kLevel2);
    HitRouting routing;
    HitRouting::Damages gun;
    gun.body = 11;
    gun.head = 20;
    gun.e2Body = 10;
    struct Case {
        const char* collider;  // below the chicken's root ("" for the root's own box)
        int hits;
    };
    // At 10 a hit, five body shots add up to 50 and it lives, while the sixth makes 60 and kills.
    // At 20 a hit, two head shots make 40 and the third 60.
    for (const Case& k : {Case{"", 6}, Case{"Model/HeadHit", 3}}) {
        SCOPED_TRACE(*k.collider ? k.collider : "body");
        TargetE2* t = SpawnAt({0, 0, 15});
        GameObject& root = *t->gameObject();
        // For a body hit the struck object is the root itself; for the head it is a child, while
        // the root still says whose hit it is.
        GameObject& hit = *k.collider ? root.transform().Find(k.collider)->gameObject() : root;
        for (int i = 1; i < k.hits; ++i)
            EXPECT_EQ(routing.Apply(root, hit, gun).count, 1);
        EXPECT_TRUE(t->alive);
        routing.Apply(root, hit, gun);
        EXPECT_FALSE(t->alive);
        // Waits until this jumper is gone before the next case places another on the same spot.
        Until([&] { return !root.activeSelf(); }, 4);
        EXPECT_TRUE(t->explode);
    }
}

TEST_F(JumperTest, Level9FirstGlidesFromTheLedgeOntoTheStartThenHopsLow) {
    Load(kLevel10);
    // Spawned on the route's first point as usual, but within two frames the zone should have
    // lifted it onto the ledge.
    TargetE2* t = Spawn(1);
    Enemy2Controller* c = t->ec2.get();
    world.Frames(2);
    const Vector3 ledge = GameObject::Find("/Points/JumpZones/g11/GlideStart")->transform().position();
    EXPECT_TRUE(c->lvl9DoOnce);
    // Still 0, since the glide leads to point 0; landing there makes it 1 and the first real hop
    // begins.
    EXPECT_EQ(c->count, 0);
    EXPECT_GT(t->transform().position().y, 1.0f);
    EXPECT_LT(Vector3::Distance(t->transform().position(), ledge), 0.2f);
    Until([&] { return c->count == 1; }, 3);
    EXPECT_LT(Vector3::Distance(t->transform().position(), Route(1)[0]->transform().position()), 0.05f);
    // This is a world height and not a rise above the take-off, unlike in the route 1 test of
    // level scene 2.
    float top = 0;
    Until(
        [&] {
            top = std::max(top, t->transform().position().y);
            return c->count == 2;
        },
        8);
    EXPECT_EQ(c->count, 2);
    EXPECT_NEAR(top, 1.2f, 0.2f);
}

// From the round's own spawn to the player, and to the gun.
TEST_F(JumperTest, ARoundSpawnsItOnARouteAndItReachesThePlayerOrDiesToTheGun) {
    Load(kLevel2);
    AutomationConsole console(world.engine());
    GameSetup::AddConsoleCommands(console);
    // Runs a console line and parses its JSON answer. An error fails the test with the command in
    // the message but does not stop it, so later failures can follow from the first.
    auto run = [&](const std::string& line) {
        const auto answer = nlohmann::json::parse(console.Execute(line));
        EXPECT_FALSE(answer.contains("error")) << line << ": " << answer.dump();
        return answer;
    };
    run("click /StartMenu/PlayButton");
    // Only jumpers, from the second wave's rules on.
    ws->E1Cancel = true;
    ws->E4Cancel = true;
    ws->level = 2;
    // The round's next jumper, up to a minute of play away.
    auto nextJumper = [&]() -> GameObject* {
        GameObject* found = nullptr;
        // If several jumpers are active, the last one in the pool wins; the test keeps to one at a
        // time by setting E2Cancel after each find.
        Until(
            [&] {
                for (auto& ref : ObjectPooler::SharedInstance->pooledObjects)
                    if (ref && ref->tag == "Enemy2" && ref->activeSelf()) found = ref.get();
                return found != nullptr;
            },
            60);
        return found;
    };
    GameObject* jumper = nextJumper();
    ASSERT_NE(jumper, nullptr);
    bool onAStart = false;
    // The search ends in the very frame in which the jumper is first seen active, so it can still
    // be within 1 cm of its start. Taking the first point needs three filled routes, which this
    // level has.
    for (int g = 1; g <= 3; ++g)
        onAStart = onAStart || Vector3::Distance(jumper->transform().position(),
                                                 Route(g)[0]->transform().position()) < 0.01f;
    EXPECT_TRUE(onAStart) << "spawned on the first point of a route";
    ws->E2Cancel = true;  // one at a time

    TargetE2* t = jumper->GetComponent<TargetE2>();
    Player* player = t->pl.get();
    const int strikes = player->strikes;
    // The wait is as long as the self-destruct, so going inactive proves little by itself; the
    // extra strike shows that it arrived.
    Until([&] { return !jumper->activeSelf(); }, 25);
    EXPECT_EQ(player->strikes, strikes + 1) << "it reached the player";
    EXPECT_TRUE(t->alive || !t->explode);

    // The next one is shot down on its way.
    ws->E2Cancel = false;
    jumper = nextJumper();
    ASSERT_NE(jumper, nullptr);
    ws->E2Cancel = true;
    // Fetched again, because the pool may hand out a different jumper this time.
    t = jumper->GetComponent<TargetE2>();
    // Lets it land on point 1 first, so that it is shot partway along its route.
    Until([&] { return t->ec2->count == 2; }, 8);
    // Aim as a player would, keeping the view on it (touch aiming would hold the view still).
    const std::string view = "\"/PlayerRig/CameraHolder/Main Camera\"";
    // The controller could write its own view angles over the ones set below.
    run("set " + view + " FirstPersonController.enabled false");
    // Read once, so the aim relies on the camera turning without moving.
    const Vector3 eye = GameObject::FindWithTag("MainCamera")->transform().position();
    auto aim = [&] {
        // Aims half a metre above the root, which sits at ground level, so that the line meets the
        // body.
        const Vector3 d = jumper->transform().position() + Vector3(0, 0.5f, 0) - eye;
        // Yaw is measured from +z toward +x. For d = (3, 1, 3) it is 45 degrees and the pitch
        // about 13.3; the pitch is negated below because a positive turn about x looks down.
        const float yaw = std::atan2(d.x, d.z) * 57.29578f;
        const float pitch = std::atan2(d.y, std::hypot(d.x, d.z)) * 57.29578f;
        run("set " + view + " Transform.eulerAngles [" + std::to_string(-pitch) + "," + std::to_string(yaw) +
            ",0]");
    };
    // Aimed a frame before the trigger goes down, so the first shot already flies the right way.
    aim();
    world.Frames(1);
    const int money = Money::roundMoney;
    run("action Fire down");
    // The condition re-aims on each frame before it looks at the jumper, so the view follows its
    // hops.
    Until(
        [&] {
            aim();
            return !t->alive;
        },
        6);
    // Released before the wait, so the gun does not keep firing through the blast.
    run("action Fire up");
    EXPECT_FALSE(t->alive) << "the gun killed it";
    Until([&] { return !jumper->activeSelf(); }, 4);
    EXPECT_TRUE(t->explode);
    // Exactly one plain reward: neither the further hits nor the blast may pay again.
    EXPECT_EQ(Money::roundMoney, money + 100);
    EXPECT_EQ(Player::aliveCountE2, 0);
}

}  // namespace
}  // namespace pb::test
