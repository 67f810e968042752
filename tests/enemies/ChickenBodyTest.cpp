// The running chicken's body over a life: the exploding-runner roll, ragdoll and corpse, the
// explosion, freezing, the hit flash, the indicator hook-up and the nearing warning.
#include <gtest/gtest.h>

#include <cmath>

#include "ChickenWorld.h"
#include "enemies/DeathReward.h"
#include "enemies/HitFlash.h"
#include "enemies/TargetIndicator.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "round/Money.h"
#include "round/ObjectPooler.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"

namespace pb::test {
namespace {

using ChickenBodyTest = ChickenWorld;

// Plays out chickens' lives on a simulated clock and reads their public state back after a kill, a
// freeze or a wait. A typical test loads the world, sets what activation will read, such as
// explosion chance or run speed, spawns from the pool, advances by frames or seconds, then
// compares. Setting those values later would miss the moment when the roll and the pace are fixed.
// Event times are allowed an error of 1.5 / 60 s, because a change becomes visible at a frame's
// end. The roll rule and the flash sequence are also tested apart from a chicken, as a plain
// function and on a bare renderer.
GameObject* Smoke(Target* t) {
    return &t->transform().Find("Model/Smoke")->gameObject();
}
NavMeshAgent* Agent(Target* t) {
    return t->GetComponent<NavMeshAgent>();
}

TEST(ExplodingRollTest, ARollExplodesWhenItIsAtMostTheChance) {
    struct Case {
        int chance, roll;
        bool explodes;
    };
    // The comparison includes the chance itself, so 4 accepts the rolls 0, 1, 2, 3 and 4. The pair
    // 39 and 40 against a roll of 40 pins that edge, and -1 turns explosions off because even the
    // lowest roll, 0, is above it.
    const Case cases[] = {
        {4, 0, true},    {4, 4, true},   {4, 5, false}, {4, 99, false},  // level 1: 5 chances in 100
        {39, 40, false}, {40, 40, true},                                 // a train chicken rolls 40
        {-1, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Target::ExplodesOnRoll(c.chance, c.roll), c.explodes) << c.chance << " vs " << c.roll;
}

TEST_F(ChickenBodyTest, LevelOneChickensExplodeOnRollsZeroToFour) {
    Load([](Entries& e) { e.SelectLevel = 1; });
    auto* ws = GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>();
    ws->runSpeed = 2.5f;
    int exploding = 0;
    for (int i = 0; i < 300; ++i) {
        Target* t = Spawn();
        ASSERT_EQ(t->exploChickChance, 4) << "level 1 sets the chance at creation";
        // The expectation comes from the roll the chicken stored, so the checks below are exact
        // for whatever numbers the generator gives. Smoke, animation, pace and saucer choice must
        // agree with this one decision.
        const bool expected = t->rand <= 4;
        ASSERT_GE(t->rand, 0);
        ASSERT_LE(t->rand, 99);
        EXPECT_EQ(t->ec->exploRunner, expected) << "roll " << t->rand;
        EXPECT_EQ(Smoke(t)->activeSelf(), expected) << "the smoke trail marks an exploding runner";
        EXPECT_EQ(t->ani->GetBool("runSmoke"), expected);
        EXPECT_FLOAT_EQ(Agent(t)->speed, expected ? 3.5f : 2.5f) << "exploding runners run 1 faster";
        EXPECT_EQ(t->ufoTargetReady, !expected) << "saucers never choose an exploding runner";
        exploding += expected ? 1 : 0;
        // Ends this life at once, so the next spawn can take the object from the pool again. The
        // loop thus tests that the marks of an exploding runner are also taken off when a reused
        // chicken rolls above 4.
        t->QuickDie(true);
    }
    // At 5 in 100, 300 lives give 15 exploding runners on average, with a spread of about 3.8.
    // Accepting 4 to 34 leaves wide room for chance while still catching a roll that is stuck or
    // badly skewed.
    EXPECT_GT(exploding, 3);
    EXPECT_LT(exploding, 35);
}

TEST_F(ChickenBodyTest, TrainChickensRollForty) {
    Load();
    GameObject* chicken = ObjectPooler::SharedInstance->GetPooledObject("Enemy");
    auto* t = chicken->GetComponent<Target>();
    // Both fields are set while the object is inactive, because activation makes the roll. A
    // chance of 40 is the smallest that lets the fixed roll of 40 explode; 39 would give a normal
    // chicken.
    t->exploChickChance = 40;
    t->ec->trainMode = true;
    chicken->SetActive(true);
    EXPECT_EQ(t->rand, 40);
    EXPECT_TRUE(t->ec->exploRunner);
}

TEST_F(ChickenBodyTest, ANormalCorpseFallsLiesSinksAndIsGoneAfterSixPointFiveFiveSeconds) {
    Load();
    Target* t = SpawnNormal();
    world.Frames(5);
    GameObject* body = t->gameObject();
    const float y0 = t->transform().position().y;
    // Damage equal to the full health of 50 kills in this call. The checks that follow run before
    // another frame, so the switch from animated body to ragdoll has to be complete when
    // TakeDamage returns.
    t->TakeDamage(50);
    EXPECT_FALSE(t->rbc[0]->isKinematic) << "the ragdoll falls";
    EXPECT_FALSE(t->ani->enabled());
    EXPECT_FALSE(t->ec->enabled()) << "the legs' frame work stops with the ragdoll on";
    EXPECT_FALSE(t->boxColliderParent->enabled());
    // The wings hang under one of two parents, one for the living rig and one for the dead. Death
    // moves them across and the return to the pool has to move them back, or the next life would
    // run without its wings.
    EXPECT_EQ(t->wing1->transform().parent(), &t->wingsParentDead->transform());
    const double t0 = world.engine().clock().time;
    Until([&] { return world.engine().clock().time - t0 >= 6.0; }, 10);
    EXPECT_NEAR(t->transform().position().y, y0, 1e-3) << "it lies still for 6 s";
    Until([&] { return world.engine().clock().time - t0 >= 6.5; }, 10);
    EXPECT_TRUE(body->activeSelf());
    EXPECT_TRUE(t->goingDownDead);
    // Sinking is reckoned from 6.05 s after death: at 6.5 s the body is 2 * 0.45 = 0.9 units down.
    // The tolerance of 0.05 is a little more than the 0.033 units it sinks in one frame at 60 a
    // second.
    EXPECT_NEAR(t->transform().position().y, y0 - 2 * (world.engine().clock().time - t0 - 6.05), 0.05)
        << "it sinks 2 units a second";
    Until([&] { return !body->activeSelf(); }, 1);
    EXPECT_NEAR(world.engine().clock().time - t0, 6.55, 1.5 / 60);

    // Back in the pool it is whole again: wings on the living rig, bones in their pose.
    EXPECT_EQ(t->wing1->transform().parent(), &t->wingsParentAlive->transform());
    EXPECT_NEAR(t->wing1->transform().localPosition().x, 0.3f, 1e-5);
    // Reactivates this same object directly instead of asking the pool for one, so the checks are
    // sure to look at the body that was just a corpse.
    body->SetActive(true);
    EXPECT_TRUE(t->alive);
    EXPECT_FLOAT_EQ(t->health, 50);
    EXPECT_TRUE(t->rbc[0]->isKinematic);
    EXPECT_TRUE(t->ec->enabled());
    EXPECT_FALSE(t->goingDownDead);
}

TEST_F(ChickenBodyTest, AGrenadeKillHasNoUpwardKickAndATrainHitKicksOnTwoFrames) {
    Load();
    Target* normal = SpawnNormal();
    Target* gren = SpawnNormal({3, 0, 12});
    Target* train = SpawnNormal({-3, 0, 12});
    // The flags choose the kind of kick and must be set before the damage, since death reads them.
    // The three chickens then die in the same frame, which makes their velocities comparable
    // afterwards.
    gren->grenDead = true;
    train->exploInDirection = true;
    train->exploDirection = {1, 0, 0};
    normal->TakeDamage(50);
    gren->TakeDamage(50);
    train->TakeDamage(50);
    world.Frames(3);
    // Three frames have run but the counter stands at 2, which shows that the kick stops by itself
    // and does not go on pushing the corpse.
    EXPECT_EQ(train->forcesAdded, 2) << "the directional kick acts on two frames";
    EXPECT_GT(train->rbc[0]->velocity.x, 0.5f);
    // Gravity pulls on both bodies for the same three frames, so it cancels out in the difference.
    // What remains is the upward kick that the grenade kill leaves out.
    EXPECT_GT(normal->rbc[0]->velocity.y, gren->rbc[0]->velocity.y + 1.0f)
        << "only the shot chicken is kicked up";
}

TEST_F(ChickenBodyTest, AnExplodingRunnerBlowsUpOnItsClipEventAndIsGoneOneSecondLater) {
    Load();
    GameObject* chicken = ObjectPooler::SharedInstance->GetPooledObject("Enemy");
    auto* t = chicken->GetComponent<Target>();
    // Rolls end at 99, so a chance of 100 makes the explosion certain. The result of Spawn below
    // is not used: it activates this same object, still the next free one in the pool, and the
    // chance set here survives activation.
    t->exploChickChance = 100;
    Spawn();
    ASSERT_TRUE(t->ec->exploRunner);
    world.Frames(3);
    const int money = Money::roundMoney;
    const int sounds = DeathReward::killSounds;
    const float y0 = t->transform().position().y;
    // The death has two stages. This call clears alive and halts the agent, but the chicken is
    // still counted; the blast, the fall out of sight and the removal from the count wait for the
    // clip's event.
    t->TakeDamage(50);
    EXPECT_FALSE(t->alive);
    EXPECT_FLOAT_EQ(Agent(t)->speed, 0) << "it stops to blow up";
    EXPECT_TRUE(t->rbc[0]->isKinematic) << "no ragdoll for an exploding runner";
    EXPECT_EQ(Player::aliveCountE1, 1) << "it still counts until it has blown up";

    Until([&] { return t->explode; }, 2);
    ASSERT_TRUE(t->explode) << "the explosion clip's event";
    const double t0 = world.engine().clock().time;
    EXPECT_EQ(ActiveTagged("EnExplo"), 1);
    // The object stays active for another second after the blast, so it is moved 100 units down
    // instead of being switched off. Code that reads its position in that second gets the lowered
    // one.
    EXPECT_NEAR(t->transform().position().y, y0 - 100, 1e-3) << "dropped out of sight";
    EXPECT_EQ(DeathReward::killSounds - sounds, 1);
    Until([&] { return !chicken->activeSelf(); }, 2);
    EXPECT_NEAR(world.engine().clock().time - t0, 1.0, 1.5 / 60);
    EXPECT_EQ(Money::roundMoney - money, 50);
    EXPECT_EQ(Player::aliveCountE1, 0);
    EXPECT_EQ(DeathReward::killSounds - sounds, 1) << "no second kill sound from the death itself";
}

TEST_F(ChickenBodyTest, AnExplodingRunnerWithoutItsClipEventExplodesAnyway) {
    Load();
    GameObject* chicken = ObjectPooler::SharedInstance->GetPooledObject("Enemy");
    auto* t = chicken->GetComponent<Target>();
    t->exploChickChance = 100;
    Spawn();
    // With the animator off, the clip event cannot arrive, so the timeout is what sets off the
    // blast. Without it the chicken would stay active and counted for good, as the rest of its
    // death hangs on that event.
    t->ani->SetEnabled(false);  // its clip never plays
    t->TakeDamage(50);
    const double t0 = world.engine().clock().time;
    Until([&] { return t->explode; }, 5);
    EXPECT_NEAR(world.engine().clock().time - t0, Target::kExplosionEventTimeout, 1.5 / 60);
    Until([&] { return !chicken->activeSelf(); }, 2);
    EXPECT_FALSE(chicken->activeSelf());
    EXPECT_EQ(Player::aliveCountE1, 0);
}

TEST_F(ChickenBodyTest, RefreezingResetsTheIceToFiveSecondsAndTheChickenStaysFrozen) {
    Load();
    auto* ws = GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>();
    ws->runSpeed = 2.0f;
    Target* t = SpawnNormal();
    EnemyController* ec = t->ec.get();
    ec->freeze = {Clip("freeze")};
    ec->IcedChicken();
    EXPECT_TRUE(ec->iceCubeOnOff);
    EXPECT_TRUE(ec->iceCubeObj->activeSelf());
    EXPECT_FLOAT_EQ(ec->speed, 0);
    EXPECT_FLOAT_EQ(Agent(t)->speed, 0);
    EXPECT_FLOAT_EQ(t->ani->speed, 0);
    EXPECT_FLOAT_EQ(ec->holdSpeed, 2.0f);

    world.Seconds(3);
    // The second freeze comes at 3 s and moves the thaw from 5 s to 8 s. The checks lie on both
    // sides of that: still frozen at 7.5 s, free at 8.1 s.
    ec->IcedChicken();
    EXPECT_FLOAT_EQ(ec->iceTimeLeft, 5) << "a second freeze starts the 5 s again";
    // At the second freeze the current speed is already 0. Were it saved again, the thaw would
    // restore 0 and the chicken would stand still for the rest of its life.
    EXPECT_FLOAT_EQ(ec->holdSpeed, 2.0f) << "the speed kept is the running one, not 0";
    world.Seconds(4.5f);
    EXPECT_TRUE(ec->iceCubeOnOff) << "7.5 s after the first freeze it is still frozen";
    EXPECT_FALSE(ec->clucking) << "no clucks in the ice";
    world.Seconds(0.6f);
    EXPECT_FALSE(ec->iceCubeOnOff);
    EXPECT_FALSE(ec->iceCubeObj->activeSelf());
    EXPECT_FLOAT_EQ(ec->speed, 2.0f);
    EXPECT_FLOAT_EQ(Agent(t)->speed, 2.0f);
    EXPECT_FLOAT_EQ(t->ani->speed, 1);
    EXPECT_TRUE(ec->clucking) << "a thawed chicken clucks again";
}

TEST_F(ChickenBodyTest, AnExplodingRunnerThawsToItsOwnPaceHoweverOftenItFreezes) {
    Load();
    auto* ws = GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>();
    ws->runSpeed = 2.0f;
    GameObject* chicken = ObjectPooler::SharedInstance->GetPooledObject("Enemy");
    auto* t = chicken->GetComponent<Target>();
    t->exploChickChance = 100;
    Spawn();
    EnemyController* ec = t->ec.get();
    ec->cluckExploCharge = Clip("charge");
    // An error in restoring the pace could build up over repeated freezes, for example 3, 4, 5 if
    // the extra 1 were added to a saved agent speed. Three rounds would show that, while one might
    // not.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ec->IceOnOffVoid(true);
        world.Seconds(5.2f);
        ASSERT_FALSE(ec->iceCubeOnOff);
        // The controller keeps the plain run speed of 2 and the agent gets 2 + 1 = 3. The extra 1
        // for exploding runners is applied to the agent and must not leak into the controller's
        // own value.
        EXPECT_FLOAT_EQ(ec->speed, 2.0f);
        EXPECT_FLOAT_EQ(Agent(t)->speed, 3.0f);
        EXPECT_TRUE(ec->source->loop) << "the charging loop comes back";
        EXPECT_EQ(ec->source->clip.name, "charge");
    }
}

TEST_F(ChickenBodyTest, AFrozenChickenShotDeadShattersBeforeTheCoinsAndTheFall) {
    Load();
    Target* t = SpawnNormal();
    EnemyController* ec = t->ec.get();
    ec->shatters = {Clip("shatter1"), Clip("shatter2")};
    ec->IcedChicken();
    // The probe must know its chicken before the shot, because it notes the money and the
    // ragdoll's state at the moment the burst is made. After TakeDamage returns, both have changed
    // and the order could no longer be seen.
    ShatterProbe::watch = t;
    const int money = Money::roundMoney;
    t->TakeDamage(50);
    ASSERT_EQ(ShatterProbe::made, 1) << "the shard burst is made";
    EXPECT_EQ(ShatterProbe::moneyAtShatter, money) << "before the coins are paid";
    EXPECT_FALSE(ShatterProbe::ragdollOnAtShatter) << "before the ragdoll falls";
    EXPECT_FALSE(ec->shatterClip.name.empty()) << "the shatter sound";
    EXPECT_FALSE(ec->iceCubeOnOff);
    EXPECT_FALSE(ec->iceCubeObj->activeSelf());
    EXPECT_EQ(Money::roundMoney, money + 50);
    EXPECT_FALSE(t->rbc[0]->isKinematic);
}

TEST_F(ChickenBodyTest, ARemovedFrozenChickenLeavesTheIceBehind) {
    Load();
    Target* t = SpawnNormal();
    t->ec->IcedChicken();
    // Removal without a kill has to break the ice too. The object is reused, so an ice cube left
    // on or an animator left at speed 0 would carry over into the next life.
    t->QuickDie(true);
    EXPECT_FALSE(t->ec->iceCubeOnOff);
    EXPECT_EQ(ShatterProbe::made, 1);
    t->gameObject()->SetActive(true);
    EXPECT_FALSE(t->ec->iceCubeObj->activeSelf()) << "the next life starts without ice";
    EXPECT_FLOAT_EQ(t->ani->speed, 1);
}

TEST_F(ChickenBodyTest, IndicatorIsHookedUpATenthOfASecondIntoALife) {
    Load();
    Target* t = SpawnNormal();
    TargetIndicator* ind = t->tg.get();
    ASSERT_NE(ind, nullptr);
    EXPECT_FALSE(ind->enabled());
    // The two waits add up to 0.12 s, so the checks at 0.05 s and 0.12 s lie on either side of the
    // hook-up at 0.1 s.
    world.Seconds(0.05f);
    EXPECT_FALSE(ind->gotPlayerScript);
    world.Seconds(0.07f);
    EXPECT_TRUE(ind->enabled());
    EXPECT_TRUE(ind->gotPlayerScript);
    EXPECT_EQ(ind->pl.get(), t->pl.get());
    EXPECT_NE(t->pl.get(), nullptr) << "the player is found on the main camera";
}

TEST_F(ChickenBodyTest, AChickenKilledInItsFirstTenthOfASecondGetsNoIcon) {
    Load();
    Target* t = SpawnNormal();
    world.Frames(2);
    // Two frames are about 0.03 s, so the hook-up is still pending when the chicken dies. The wait
    // of 0.3 s then goes well past its due time, to show that a pending hook-up does nothing for a
    // dead chicken.
    t->TakeDamage(80);
    world.Seconds(0.3f);
    EXPECT_FALSE(t->tg->enabled());
    EXPECT_FALSE(t->tg->gotPlayerScript);
}

TEST_F(ChickenBodyTest, RunsToTheGoalAndWarnsOnceWhenNear) {
    Load();
    Target* t = SpawnNormal({0, 0, 14});
    world.Frames(30);
    EXPECT_LT(t->transform().position().z, 14 - 0.3f) << "it runs for the goal";
    // The start 14 units out leaves the chicken beyond the warning distance here, so the flag seen
    // later comes from its approach and was not set by the spawn.
    EXPECT_FALSE(t->warnOnce);
    Until([&] { return t->warnOnce; }, 15);
    ASSERT_TRUE(t->warnOnce);
    EXPECT_LE(Vector3::Distance(t->transform().position(), t->pl->transform().position()),
              Target::kWarnRange + 0.1f);
    EXPECT_TRUE(t->ec->clucking);
}

TEST_F(ChickenBodyTest, ABeamedChickenHealsToJustOverAHundred) {
    Load();
    Target* t = SpawnNormal();
    t->ufoOnOff(true);
    EXPECT_TRUE(t->plusEffect->activeSelf());
    world.Seconds(2);
    EXPECT_NEAR(t->health, 80, 0.5f) << "15 a second";
    // From 50 at 15 a second, health is 80 after 2 s and would be 125 after 5 s without a stop.
    // Healing ends once 100 is passed, and as one frame adds 0.25 the overshoot stays below 0.5.
    world.Seconds(3);
    EXPECT_GT(t->health, 100);
    EXPECT_LT(t->health, 100.5f);
    t->ufoOnOff(false);
    EXPECT_FALSE(t->beamed);
    EXPECT_FALSE(t->plusEffect->activeSelf());
}

// --- The hit flash ----------------------------------------------------------------------------------

/// Emission shown now on a renderer, one channel.
float Glow(MeshRenderer* r) {
    return r->sharedMaterial().shownEmission().r;
}

class HitFlashTest : public ::testing::TestWithParam<float> {};

// The parameter is the frame time in seconds. The expected glow depends on the frame number alone,
// rising by 0.1 of progress a frame: going up it is 5 * 0.01 / 0.4 = 0.125 first and 5 * 0.31 /
// 0.4 = 3.875 last, going down it runs from 4.9375 to 0.5625, then 0.
TEST_P(HitFlashTest, FourFramesUpAndEightDownWhateverTheFrameRate) {
    TestWorld world;
    GameObject* go = GameObject::Create("Flasher");
    auto* r = go->AddComponent<MeshRenderer>();
    auto* owner = go->AddComponent<Behaviour>();
    bool running = false;
    owner->StartSequence(HitFlash::Run({Ref<Renderer>(r)}, 0.4f, 0.8f, &running));
    // The first sample is taken before a step, since the sequence runs up to its first pause as
    // soon as it is started. Twelve steps therefore give 13 samples, the last one being the dark
    // frame that also clears running.
    std::vector<float> seen{Glow(r)};
    EXPECT_TRUE(running);
    for (int frame = 0; frame < 20 && running; ++frame) {
        world.engine().Step(GetParam());
        seen.push_back(Glow(r));
    }
    ASSERT_EQ(seen.size(), 13u) << "4 + 8 frames of glow, then off";
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(seen[i], 5 * (0.01f + 0.1f * i) / 0.4f, 1e-4) << "up " << i;
    for (int j = 0; j < 8; ++j)
        EXPECT_NEAR(seen[4 + j], 5 * (1 - (0.01f + 0.1f * j) / 0.8f), 1e-4) << "down " << j;
    EXPECT_FLOAT_EQ(seen.back(), 0);
    EXPECT_FALSE(r->sharedMaterial().IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(HitFlash::FramesFor(0.4f) + HitFlash::FramesFor(0.8f), 12);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, HitFlashTest, ::testing::Values(1 / 30.0f, 1 / 60.0f, 1 / 144.0f));

TEST_F(ChickenBodyTest, AHitDuringAFlashDoesNotStartAnotherAndActivationClearsTheGlow) {
    Load();
    Target* t = SpawnNormal();
    auto* body = t->rend[0].get();
    auto* head = t->rend[1].get();
    t->TakeDamage(5);
    EXPECT_TRUE(t->nextFlash);
    EXPECT_TRUE(body->sharedMaterial().IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(head->sharedMaterial().IsKeywordEnabled("_EMISSION"));
    world.Frames(6);
    // The frames add up to 6 + 5 = 11 with the flash still on, and the next one ends it. Had this
    // hit restarted the flash, it would have lasted until frame 18.
    t->TakeDamage(5);  // no new pulse: this one still ends on its 12th frame
    world.Frames(5);
    EXPECT_TRUE(t->nextFlash);
    world.Frames(1);
    EXPECT_FALSE(t->nextFlash);
    EXPECT_FALSE(body->sharedMaterial().IsKeywordEnabled("_EMISSION"));

    // A flash cut short by the pool leaves nothing lit in the next life.
    t->TakeDamage(5);
    // The removal comes in the same frame as the hit, so the flash cannot reach its own end.
    // Activation has to clear both the glow and nextFlash, because a flag left set would block
    // flashes in the next life.
    t->QuickDie(true);
    t->colorStart = Color::red;
    t->gameObject()->SetActive(true);
    EXPECT_FALSE(t->nextFlash);
    EXPECT_FALSE(body->sharedMaterial().IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(body->sharedMaterial().color(), Color::red);
    EXPECT_EQ(head->sharedMaterial().color(), Color::red);
}

}  // namespace
}  // namespace pb::test
