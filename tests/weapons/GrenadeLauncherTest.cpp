// The grenade launcher on a small range: its firing rate, the grenades' push, first-contact blast
// and time-out, the scorch mark (on the struck surface, never on an enemy), the blast's damage by
// tag (the boss's eyes and body included), the launcher's heat lock and the bonus launcher's
// grenades.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "GrenadeLauncherRig.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "platform/render/MeshRenderer.h"
#include "round/GrenadeTarget.h"
#include "weapons/grenadeScript.h"

namespace pb::test {
namespace {

/// A running chicken's stand-in that can be dead: the blast hurts and marks only a live one.
class FakeRunner : public FakeReceiver, public GrenadeTarget {
  public:
    bool alive = true;
    bool marked = false;
    // The blast asks this before it hurts or marks, so setting `alive` to false is enough to play
    // a dead chicken.
    bool GrenadeCanHurt() const override { return alive; }
    void MarkGrenadeHit() override { marked = true; }
};

/// The boss as its hit boxes' receiver: eye hits count double.
class BossStandIn : public HitReceiver {
  public:
    // High enough that the two blasts of the boss test leave plenty, so the losses can be read off
    // directly.
    float health = 1000;
    void TakeHit(float amount, HitZone zone, const std::optional<HitPlace>&) override {
        // The doubling happens in the receiver and not in the blast: the 30 that the blast deals
        // to an eye costs 60 here, while its 16 on the body costs 16.
        health -= zone == HitZone::LeftEye || zone == HitZone::RightEye ? 2 * amount : amount;
    }
    void QuickDie(bool) override {}
};

class GrenadeLauncherTest : public GrenadeLauncherRig {
  protected:
    /// A blast made from the game's template at `at`, as a grenade makes it.
    grenadeExplosionScript* BlastAt(const Vector3& at) {
        auto tpl = Assets::Get<Template>("GrenadeExplosion");
        EXPECT_TRUE(tpl);
        // EXPECT only records the failure, so this return is what keeps the missing template from
        // being dereferenced below.
        if (!tpl) return nullptr;
        GameObject* go = SceneLoader::Instantiate(*tpl, at, Quaternion::identity);
        return go ? go->GetComponent<grenadeExplosionScript>() : nullptr;
    }
    // Gives the first active object in pool order, so it names a particular grenade only while no
    // more than one is flying. Call it right after the shot, before a contact can send the grenade
    // back.
    GameObject* PooledGrenade() {
        for (auto& ref : pool->pooledObjects)
            if (ref && ref->activeInHierarchy()) return ref.get();
        return nullptr;
    }
    /// Turns the view down by `degrees` (the grenades land sooner).
    void LookDown(float degrees) { camObj->transform().SetRotation(Quaternion::Euler(degrees, 0, 0)); }
};

TEST_F(GrenadeLauncherTest, HoldingTheButtonFiresEveryTwoThirdsOfASecond) {
    gun->OnPointerDownDupe();
    world.Frames(1);
    EXPECT_EQ(GrenadesInFlight(), 1);
    // Each shot moves this time on, so the test uses it to notice shots. Counting grenades would
    // not do, as they go back to the pool when they land.
    const float next = gun->nextTimeToFire;
    EXPECT_NEAR(next - Time::time(), 1 / 1.5f, 0.02f);
    EXPECT_FLOAT_EQ(gun->fireRateSG, 1.5f);
    // With the frame above this is about 0.62 s after the first shot, short of 0.67 s. The next
    // 0.1 s brings it to about 0.72 s, enough for exactly one more shot.
    world.Seconds(0.6f);
    EXPECT_FLOAT_EQ(gun->nextTimeToFire, next) << "no second grenade before 0.67 s";
    world.Seconds(0.1f);
    EXPECT_NEAR(gun->nextTimeToFire, next + 1 / 1.5f, 0.02f) << "the second one";
    gun->OnPointerUpDupe();
    const float last = gun->nextTimeToFire;
    // More than two firing intervals, so a button that was still held would show.
    world.Seconds(1.5f);
    EXPECT_FLOAT_EQ(gun->nextTimeToFire, last) << "released: no more";
}

TEST_F(GrenadeLauncherTest, GrenadesFlyHarderInTheBossLevel) {
    // Two frames let the physics turn the push into speed. The view is level, so gravity doesn't
    // touch the z part. The grenade is switched off afterwards so that the next call's
    // PooledGrenade finds the new one.
    auto launchSpeed = [&] {
        gun->Shoot();
        GameObject* g = PooledGrenade();
        EXPECT_NE(g, nullptr);
        world.Frames(2);
        const float z = g ? g->GetComponent<Rigidbody>()->velocity.z : 0;
        if (g) g->SetActive(false);
        return z;
    };
    const float plain = launchSpeed();
    keeper->boss = true;
    const float boss = launchSpeed();
    EXPECT_GT(plain, 5.0f);
    // The mass is the same in both launches, so the speeds stand in the ratio of the pushes: 1850
    // / 1200 is about 1.54.
    EXPECT_NEAR(boss / plain, 1850.0f / 1200.0f, 0.02f);
}

TEST_F(GrenadeLauncherTest, AGrenadeGoesOffAtItsFirstContactAndReturnsToThePool) {
    LookDown(30);
    gun->Shoot();
    // Taken before the blast, because PooledGrenade can't find the grenade once it has been
    // switched off.
    GameObject* g = PooledGrenade();
    ASSERT_NE(g, nullptr);
    grenadeExplosionScript* blast = WaitForBlast();
    ASSERT_NE(blast, nullptr);
    EXPECT_FALSE(g->activeSelf()) << "back in the pool";
    // The object is used again, so speed left over here would be added to its next launch.
    EXPECT_EQ(g->GetComponent<Rigidbody>()->velocity, Vector3::zero);
    EXPECT_NEAR(blast->transform().position().y, 0.1f, 0.15f) << "on the ground";
    EXPECT_EQ(Blasts().size(), 1u) << "one blast per grenade";
}

TEST_F(GrenadeLauncherTest, AGrenadeThatMeetsNothingComesBackAfterTwentySeconds) {
    // Without the ground nothing is in the grenade's way, and the time-out is the one thing that
    // can end its flight.
    ground->SetActive(false);
    gun->Shoot();
    GameObject* g = PooledGrenade();
    ASSERT_NE(g, nullptr);
    // 19.8 s and then 20.2 s enclose the 20 s limit from both sides.
    world.Seconds(19.8f);
    EXPECT_TRUE(g->activeSelf());
    world.Seconds(0.4f);
    EXPECT_FALSE(g->activeSelf());
    // Timing out returns the grenade without setting it off.
    EXPECT_TRUE(Blasts().empty());
}

struct Surface {
    const char* name;
    float tiltDegrees;  ///< the struck surface turned about z
};

class ScorchMarks : public GrenadeLauncherTest, public ::testing::WithParamInterface<Surface> {};

TEST_P(ScorchMarks, TheMarkLiesOnTheStruckSurface) {
    // The ground turns about its centre, 0.5 below its top. Along the flight line at x = 0 a 25
    // degree tilt therefore lifts the surface only to 0.5 / cos 25 - 0.5, about 0.05, and the
    // grenade lands much as on flat ground.
    ground->transform().SetPosition({0, -0.5f, 4});
    ground->transform().SetRotation(Quaternion::Euler(0, 0, GetParam().tiltDegrees));
    // The collider was moved by hand, so the physics must be told before the shot or the grenade
    // could meet the ground's old place.
    Physics::SyncTransforms();
    LookDown(35);
    gun->Shoot();
    grenadeExplosionScript* blast = WaitForBlast();
    ASSERT_NE(blast, nullptr);
    EXPECT_TRUE(blast->yesDecal);
    GameObject* mark = blast->exploDecal.get();
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->activeSelf()) << "0.1 s after the blast";
    world.Seconds(0.15f);
    EXPECT_TRUE(mark->activeSelf());
    const Vector3 normal = ground->transform().up();
    // 0.99 allows about 8 degrees of error. A mark left level on the 25 degree slope would give
    // cos 25, about 0.91, and fail.
    EXPECT_GT(Vector3::Dot(mark->transform().up(), normal), 0.99f) << GetParam().name;
    // The fade starts 2.4 s after the blast, and its end removes the blast.
    world.Seconds(2.0f);
    // 2.15 s after the blast was found, the fade hasn't begun. The next wait brings it to 3.75 s,
    // past the fade's end.
    EXPECT_FALSE(Blasts().empty());
    world.Seconds(1.6f);
    EXPECT_TRUE(Blasts().empty());
}

INSTANTIATE_TEST_SUITE_P(Surfaces, ScorchMarks,
                         ::testing::Values(Surface{"flat ground", 0}, Surface{"a slope", 25}),
                         [](const auto& info) {
                             // The test library wants unique names without spaces, so the
                             // surface's own name can't be used. Any tilt other than 0 gives
                             // "Slope", so a second slope would need a name of its own here.
                             return std::string(info.param.tiltDegrees == 0 ? "Flat" : "Slope");
                         });

TEST_F(GrenadeLauncherTest, AGrenadeOnAnEnemyLeavesNoMark) {
    // The box covers x from -1.5 to 1.5 and y from -0.1 to 2.9, so a level shot from 1.7 strikes
    // it before it can fall to the ground, which would take a mark.
    AddTarget("Chicken", "Enemy", "Target", {0, 1.4f, 4}, {3, 3, 0.5f});
    gun->Shoot();
    grenadeExplosionScript* blast = WaitForBlast();
    ASSERT_NE(blast, nullptr);
    EXPECT_FALSE(blast->yesDecal);
    // Past the 0.1 s after which a mark would have been shown, so a hidden one here means that
    // none is coming.
    world.Seconds(0.3f);
    EXPECT_FALSE(blast->exploDecal->activeSelf());
    bool logged = false;
    for (const std::string& line : world.TakeLog())
        logged = logged || line.find("Enemy") != std::string::npos;
    EXPECT_TRUE(logged) << "the struck tag is logged";
    world.Seconds(3.7f);
    EXPECT_TRUE(Blasts().empty()) << "removed 3.6 s after the blast";
}

TEST(GrenadeMarks, EnemiesBarrelsHatBoxesAndTrainsTakeNoMark) {
    for (const char* tag :
         {"Enemy", "Enemy2", "E1Head", "E2Head", "Enemy3", "Enemy4", "EnemyB", "BossHitBox", "BossEyeHitBoxL",
          "BossEyeHitBoxR", "tnt", "army", "BigHitbox", "e1block", "noDecal", "train0", "train1"})
        EXPECT_FALSE(grenadeScript::LeavesMark(tag)) << tag;
    // The other half of the rule: without these, a LeavesMark that refused everything would pass.
    for (const char* tag : {"Untagged", "Ground", "jumpSpawnPoints"})
        EXPECT_TRUE(grenadeScript::LeavesMark(tag)) << tag;
}

TEST(GrenadeBlastTable, AmountAndZoneByTag) {
    struct Row {
        const char* tag;
        // Empty means that the blast deals this tag no hit at all, which differs from a hit of 0.
        std::optional<float> amount;
        HitZone zone;
    };
    const Row rows[] = {
        {"Enemy", 100, HitZone::Body},
        {"Enemy2", 100, HitZone::Body},
        {"Enemy4", 100, HitZone::Body},
        {"EnemyB", 100, HitZone::Body},
        {"Enemy3", 180, HitZone::Body},
        {"tnt", 10, HitZone::Body},
        {"BossHitBox", 16, HitZone::Body},
        {"BossEyeHitBoxL", 30, HitZone::LeftEye},
        {"BossEyeHitBoxR", 30, HitZone::RightEye},
        {"army", std::nullopt, HitZone::Body},
        {"BigHitbox", std::nullopt, HitZone::Body},
        {"E1Head", std::nullopt, HitZone::Body},
        {"Untagged", std::nullopt, HitZone::Body},
    };
    for (const Row& row : rows) {
        const auto d = grenadeExplosionScript::DamageFor(row.tag);
        // Comparing presence first, and stopping on a mismatch, ensures that both values exist
        // when they are read below.
        ASSERT_EQ(d.has_value(), row.amount.has_value()) << row.tag;
        if (!d) continue;
        EXPECT_FLOAT_EQ(d->amount, *row.amount) << row.tag;
        EXPECT_EQ(d->zone, row.zone) << row.tag;
    }
}

TEST_F(GrenadeLauncherTest, TheBlastHurtsWhatIsWithinReachByItsTag) {
    const Vector3 at{0, 0.3f, 20};
    AddTarget("Runner", "Enemy", "Target", at + Vector3{1, 0, 0});
    AddTarget("Saucer", "Enemy3", "Enemy3Controller", at + Vector3{0, 0, 2});
    AddTarget("Barrel", "tnt", "tntScript", at + Vector3{-2, 0, 0});
    AddTarget("Army", "army", "armyBarrelChick", at + Vector3{0, 0, -1});
    AddTarget("Hat", "BigHitbox", "TargetHat", at + Vector3{-1, 0, 0});
    // Same tag as the near runner but 4 m away. The saucer 2 m away is hit and this one is not, so
    // the reach ends somewhere between them.
    AddTarget("FarRunner", "Enemy", "Target", at + Vector3{0, 0, 4});
    ASSERT_NE(BlastAt(at), nullptr);
    world.Frames(1);
    // Six targets but three hits: the army chicken and the hat are near enough but their tags take
    // no damage, and the far runner is out of reach.
    ASSERT_EQ(HitCalls().size(), 3u);
    // Gives the first hit on that kind of receiver, or 0 if there was none. Both runners are
    // "Target", so the count above is what shows that just one of them was hit.
    auto dealt = [](const std::string& kind) {
        for (const HitCall& c : HitCalls())
            if (c.receiver == kind) return c.amount;
        return 0.0f;
    };
    EXPECT_FLOAT_EQ(dealt("Target"), 100);
    EXPECT_FLOAT_EQ(dealt("Enemy3Controller"), 180);
    EXPECT_FLOAT_EQ(dealt("tntScript"), 10);
    EXPECT_TRUE(red->activeSelf()) << "the hit marker";
}

TEST_F(GrenadeLauncherTest, ADeadRunnerIsLeftAloneAndALiveOneFallsAsAGrenadeKill) {
    const Vector3 at{0, 0.3f, 20};
    auto addRunner = [&](const char* name, const Vector3& where, bool alive) {
        GameObject* go = GameObject::Create(name);
        go->tag = "Enemy";
        go->transform().SetPosition(where);
        go->AddComponent<Rigidbody>()->isKinematic = true;
        go->AddComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
        auto* r = go->AddComponent<FakeRunner>();
        // The name is recorded as the receiver, which lets the test tell which of the two runners
        // was hit.
        r->kind = name;
        r->alive = alive;
        return r;
    };
    // Both stand 1 m from the blast, on opposite sides, so being alive is the one difference that
    // matters.
    FakeRunner* dead = addRunner("Dead", at + Vector3{1, 0, 0}, false);
    FakeRunner* live = addRunner("Live", at + Vector3{-1, 0, 0}, true);
    Physics::SyncTransforms();
    ASSERT_NE(BlastAt(at), nullptr);
    world.Frames(1);
    ASSERT_EQ(HitCalls().size(), 1u);
    EXPECT_EQ(HitCalls()[0].receiver, "Live");
    EXPECT_TRUE(live->marked);
    EXPECT_FALSE(dead->marked);
}

TEST_F(GrenadeLauncherTest, TheBossLosesSixtyOnAnEyeAndSixteenOnItsBody) {
    GameObject* bossObj = GameObject::Create("Boss");
    bossObj->transform().SetPosition({0, 0, 30});
    auto* boss = bossObj->AddComponent<BossStandIn>();
    // The box is placed in world coordinates after it has been made a child of the boss, so `at`
    // is not relative to the boss. The tag sits on the box and the receiver on the root, so a hit
    // has to find its way up.
    auto hitBox = [&](const char* name, const char* tag, const Vector3& at) {
        GameObject* box = GameObject::Create(name, &bossObj->transform());
        box->tag = tag;
        box->transform().SetPosition(at);
        box->AddComponent<BoxCollider>()->size = {1, 1, 1};
    };
    hitBox("Body", "BossHitBox", {0, 2, 30});
    hitBox("EyeL", "BossEyeHitBoxL", {-8, 8, 30});
    bossObj->AddComponent<Rigidbody>()->isKinematic = true;
    Physics::SyncTransforms();
    // 1 m in front of the eye. The body box is 10 m away from it (8 across, 6 down), so each blast
    // reaches one box: 1000 - 2 * 30 = 940, then 940 - 16 = 924.
    BlastAt({-8, 8, 29});
    world.Frames(1);
    EXPECT_FLOAT_EQ(boss->health, 940);
    BlastAt({0, 2, 29});
    world.Frames(1);
    EXPECT_FLOAT_EQ(boss->health, 924);
}

TEST_F(GrenadeLauncherTest, ABlastCloseToThePlayerHeatsTheLauncherAndAFarOneDoesNot) {
    const Vector3 feet = camObj->transform().position() + Vector3::down * 1.7f;
    // The distance is the slant from the view: the root of 1.7² + 1.5² is 2.27. No frame runs
    // between the two calls, so the second reading would show any added heat exactly.
    keeper->CompareBombDistToPlayer(feet + Vector3{0, 0, 1.5f});  // 2.27 m from the view
    EXPECT_FLOAT_EQ(keeper->heat, 0.21f);
    keeper->CompareBombDistToPlayer(feet + Vector3{0, 0, 2.5f});  // 3.0 m
    EXPECT_FLOAT_EQ(keeper->heat, 0.21f);
}

TEST_F(GrenadeLauncherTest, FiveCloseBlastsLockTheLauncherUntilItHasCooledToFivePercent) {
    auto* model = GameObject::Create("Model")->AddComponent<MeshRenderer>();
    keeper->modelMat = model;
    // Heat cools only with the launcher in hand, so without this the lock would never end.
    keeper->gunTime = true;
    const Vector3 close = camObj->transform().position() + Vector3{0, -1.7f, 1};
    // 4 * 0.21 = 0.84 doesn't lock the launcher; the fifth blast brings the heat to about 1.05 and
    // does.
    for (int i = 0; i < 4; ++i)
        keeper->CompareBombDistToPlayer(close);
    world.Frames(1);
    EXPECT_FALSE(keeper->activeOverheat) << "four are not enough";
    keeper->CompareBombDistToPlayer(close);
    world.Frames(1);
    ASSERT_TRUE(keeper->activeOverheat);
    EXPECT_TRUE(ohSound->activeSelf());
    EXPECT_EQ(model->color, keeper->HeatColor(keeper->heat)) << "the model shows the heat";

    // Locked: the shot only clicks.
    const int voices = Voices();
    gun->Shoot();
    EXPECT_EQ(GrenadesInFlight(), 0);
    EXPECT_EQ(Voices(), voices + 1) << "the overheated click";

    // 1.05 − 0.05 = 1.0 of heat at 0.19 a second: about 5.3 s.
    world.Seconds(5.0f);
    EXPECT_TRUE(keeper->activeOverheat);
    world.Seconds(0.5f);
    EXPECT_FALSE(keeper->activeOverheat);
    EXPECT_FALSE(ohSound->activeSelf());
    EXPECT_LE(keeper->heat, 0.05f);
    gun->Shoot();
    EXPECT_EQ(GrenadesInFlight(), 1) << "fires again";
}

TEST_F(GrenadeLauncherTest, HeatCoolsOnlyWhileTheLauncherIsInHandAndNeverBelowZero) {
    keeper->heat = 0.5f;
    world.Seconds(1);
    EXPECT_FLOAT_EQ(keeper->heat, 0.5f) << "no launcher in hand";
    keeper->gunTime = true;
    world.Seconds(1);
    EXPECT_NEAR(keeper->heat, 0.31f, 0.01f);
    // 3 s would take off 0.57, more than the 0.31 left, so this shows that the heat stops at 0.
    world.Seconds(3);
    EXPECT_FLOAT_EQ(keeper->heat, 0);
}

TEST_F(GrenadeLauncherTest, TheHeatColourFollowsTheGradient) {
    keeper->gradient = {Color::white, Color(1, 0.5f, 0, 1), Color::red};
    EXPECT_EQ(keeper->HeatColor(0), Color::white);
    EXPECT_EQ(keeper->HeatColor(0.5f), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(keeper->HeatColor(1), Color::red);
    EXPECT_EQ(keeper->HeatColor(2), Color::red) << "clamped";
    // Halfway between the first two colours, where green goes from 1 to 0.5: 0.75.
    const Color quarter = keeper->HeatColor(0.25f);
    EXPECT_NEAR(quarter.g, 0.75f, 1e-4f);
}

TEST_F(GrenadeLauncherTest, TheImpactShakesOnlyWhileALauncherIsInHand) {
    keeper->bonus = true;  // the event runs, no launcher in hand
    keeper->DoShake();
    EXPECT_EQ(keeper->runningSequences(), 0) << "no shakes, no time";
    keeper->bonus = false;  // full mode
    keeper->DoShake();
    EXPECT_EQ(keeper->runningSequences(), 1);
    // Five shakes 0.1 s apart take about 0.5 s, so even the longest run is over.
    world.Seconds(0.6f);
    EXPECT_EQ(keeper->runningSequences(), 0) << "two to five shakes 0.1 s apart";
}

TEST_F(GrenadeLauncherTest, TheBonusLauncherHoldsFiveGrenadesOnlyWithTheBonusInTheRecord) {
    gun->StartBonus();
    EXPECT_FALSE(gun->bonusMode) << "\"bonusGL\" is 0";
    // The bonus is read from the saved record when StartBonus is called, so the record must be
    // changed first.
    Entries e = sm::Load();
    e.bonusGL = 1;
    sm::Save(e);
    gun->StartBonus();
    ASSERT_TRUE(gun->bonusMode);
    EXPECT_EQ(gun->ammo, 5);
    auto shown = [&] {
        int n = 0;
        for (auto& o : gun->ammoUiCount)
            n += o->activeSelf();
        return n;
    };
    EXPECT_EQ(shown(), 5);
    // Shoot is called directly and doesn't wait for the firing interval, so the shots can follow
    // one another without a frame between them. 5 - 3 leaves 2 shown, one more than the count at
    // which the display flashes.
    for (int i = 0; i < 3; ++i)
        gun->Shoot();
    EXPECT_EQ(shown(), 2);
    EXPECT_FALSE(ammoAnim->GetTrigger("flash"));
    gun->Shoot();
    EXPECT_EQ(gun->ammo, 1);
    EXPECT_TRUE(ammoAnim->GetTrigger("flash")) << "the last grenade";
    gun->Shoot();
    EXPECT_EQ(gun->ammo, 0);
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(gun->buttonPressed) << "the last grenade lets go of the button";
    world.Frames(1);
    const int flying = GrenadesInFlight();
    gun->OnPointerDownDupe();
    // Longer than the 0.67 s between shots, so a held button that still worked would have had time
    // to fire.
    world.Seconds(1);
    EXPECT_EQ(GrenadesInFlight(), flying) << "nothing more from the bonus launcher";
}

}  // namespace
}  // namespace pb::test
