// The boss's health: eye and body hits, the laser cancel a hit gives, the pillars, the level
// table (one level change per hit), the saucers' healing and the kill that skips levels.
#include <gtest/gtest.h>

#include <vector>

#include "BossRig.h"
#include "boss/BossHitTarget.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Slider.h"
#include "weapons/HitRouting.h"

namespace pb::test {
namespace {

// Puts hits, falling pillars and healing saucers on the boss and compares the health lost, the
// level, the animation triggers and the laser's state with tables of cases. SetUp takes the boss
// from the rig and stops its sequences, so that nothing but the test changes its state. The tests
// then write the boss's fields directly, make one call and read the result, letting time run where
// an effect has to end. Cases of one table share the same boss, so a loop first resets what the
// case before left; the level table instead builds on the previous step.
class BossDamage : public BossRig {
  protected:
    void SetUp() override {
        BossRig::SetUp();
        boss->StopAllSequences();  // no intro: each test drives the fight itself
    }
};

TEST_F(BossDamage, EyesCountDoubleAndOnlyAChargingEyeCancelsTheLaser) {
    struct Case {
        const char* what;
        // 0 is the body, 1 the left eye, 2 the right eye and 3 a pillar. Eyes double the damage,
        // so 8 costs 16.
        int eye;
        bool charging, launcher;
        float lost;
        bool cancels;
    };
    const Case cases[] = {
        {"left eye while charging", 1, true, false, 16, true},
        {"right eye while charging", 2, true, false, 16, true},
        {"left eye, no charge", 1, false, false, 16, false},
        {"body while charging", 0, true, false, 8, false},
        {"body while charging, launcher in hand", 0, true, true, 8, true},
        {"body, launcher, no charge", 0, false, true, 8, false},
        {"a pillar while charging", 3, true, false, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boss->bossCurrentHealth = boss->bossMaxHealth;
        boss->eyeShotFreezeLaser = c.charging;
        // A case that cancelled the laser leaves this set, so it is cleared before the next one.
        boss->eyeShotJustHitBoss = false;
        boss->GLMode = c.launcher;
        boss->eyeColorUp = c.charging;
        // The glow at 1 and the animator at speed 0 imitate a charge under way, so that the checks
        // below can see a cancel undo both.
        boss->emission = c.charging ? 1 : 0;
        anim->speed = c.charging ? 0 : 1;
        // The beam is due 4 s after this call; the wait of 4.2 s further down goes just past that.
        if (c.charging) laser->MoveEffectToEyeL(4);
        boss->TakeDamageBoss(8, c.eye);
        EXPECT_FLOAT_EQ(Lost(), c.lost);
        EXPECT_EQ(boss->eyeShotJustHitBoss, c.cancels);
        EXPECT_EQ(Fired("Hurt_Trig"), c.cancels);
        if (c.cancels) {
            EXPECT_FALSE(boss->eyeShotFreezeLaser);
            EXPECT_EQ(boss->hurtTypeAnimation, 2);
            EXPECT_FLOAT_EQ(anim->speed, 1) << "the freeze is over";
            EXPECT_FLOAT_EQ(boss->emission, 0);
            EXPECT_FALSE(boss->eyeColorUp);
        }
        // A cancelled charge never fires: its beam stays off.
        world.Seconds(4.2f);
        EXPECT_EQ(laser->Cube->activeSelf(), c.charging && !c.cancels) << "the beam";
        // A charge that was not cancelled leaves its beam on, which would spoil the beam check of
        // a later case.
        laser->TurnOffLaserStuff();
        boss->hurtTypeAnimation = 0;
    }
}

TEST_F(BossDamage, AnEyeHitPutsTheSparkOnThatEye) {
    // Both eyes are hit on the same boss, so the second hit has to move the spark from the left
    // eye to the right.
    for (int eye : {1, 2}) {
        boss->TakeDamageBoss(1, eye);
        const GameObject* at = eye == 1 ? laser->EyeL.get() : laser->EyeR.get();
        EXPECT_LT(Vector3::Distance(boss->sparkEffectObj->transform().position(), at->transform().position()),
                  1e-3f);
    }
}

TEST_F(BossDamage, TheHitBoxesReachTheBossThroughTheWeaponsRouting) {
    struct Case {
        const char* path;
        float lost;
    };
    const Case cases[] = {
        {"Pivot/Body/Torso/BodyHitBox", 5},
        {"Pivot/Body/Torso/Head/HeadHitBox", 5},
        {"Pivot/Body/Torso/Head/EyeL/BossEyeHitBoxL", 10},
        {"Pivot/Body/Torso/Head/EyeR/BossEyeHitBoxR", 10},
    };
    HitRouting::Damages d;
    // Body and eye get the same damage, so the 10 lost through an eye box comes from the doubling
    // of 5 and not from a higher value put in here.
    d.boss = d.bossEye = 5;
    HitRouting routing;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        boss->bossCurrentHealth = boss->bossMaxHealth;
        Transform* box = root->transform().Find(c.path);
        ASSERT_NE(box, nullptr);
        const HitRouting::Result r = routing.Apply(box->gameObject(), box->gameObject(), d, std::nullopt);
        EXPECT_EQ(r.count, 1);
        EXPECT_FLOAT_EQ(Lost(), c.lost);
    }
}

TEST_F(BossDamage, PillarsOnBothWingsDuringAPeckTakeTwentyThenThirty) {
    struct Case {
        const char* what;
        std::vector<bool> order;  ///< true: the left pillar
        bool peck;
        float lost;
    };
    // The left pillar costs its 20 in either place, the right one only when it falls first; the
    // second pillar adds 30 for having both wings. Left then right makes 20 + 30 = 50, right then
    // left 20 + 20 + 30 = 70.
    const Case cases[] = {
        {"left then right", {true, false}, true, 20 + 0 + 30},
        {"right then left", {false, true}, true, 20 + 20 + 30},
        {"one pillar", {true}, true, 20},
        {"no peck running", {true, false}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boss->bossCurrentHealth = boss->bossMaxHealth;
        // A count left from the case before would make the first pillar of this one pass for the
        // second.
        boss->wingCount = 0;
        boss->hurtTypeAnimation = 0;
        boss->randAttack = c.peck ? 1 : 0;
        for (bool left : c.order)
            boss->PillarFaller(left);
        EXPECT_FLOAT_EQ(Lost(), c.lost);
        const bool both = c.peck && c.order.size() == 2;
        EXPECT_EQ(Fired("Hurt_Trig"), both);
        EXPECT_EQ(boss->hurtTypeAnimation, both ? 1 : 0);
        EXPECT_EQ(boss->wingCount, c.peck ? static_cast<int>(c.order.size()) : 0);
        // The left pillar falls in each of the peck cases, so the left smack can be compared with
        // the peck flag alone.
        EXPECT_EQ(boss->SmackL->activeSelf(), c.peck) << "the smack shows on the struck wing";
        world.Seconds(0.25f);
        EXPECT_FALSE(boss->SmackL->activeSelf()) << "for 0.2 s";
    }
}

TEST_F(BossDamage, OneLevelChangePerHitAndADeadTriggerAtTheLast) {
    // 1000 health over four levels: thresholds at 750, 500, 250 and 0.
    struct Step {
        float amount;
        float levelAfter;
        bool altVom, dead;
    };
    const Step steps[] = {
        {100, 3, false, false},  // 900
        {600, 2, false, false},  // 300: through two thresholds, one level
        {1, 1, true, false},     // 299: the next hit changes the next; level 1 brings the alternate vomit
        {60, 0, false, false},   // 239
        {100, 0, false, false},  // 139
        {139, -1, false, true},  // 0
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(boss->bossCurrentHealth - s.amount);
        boss->TakeDamageBoss(s.amount, 0);
        EXPECT_FLOAT_EQ(boss->bossLevelMultiplier, s.levelAfter);
        EXPECT_EQ(boss->altVom, s.altVom);
        EXPECT_EQ(Fired("Dead_Trig"), s.dead);
        EXPECT_EQ(boss->alive, !s.dead);
        // Put back by hand, as no frames run between the steps and the next hit should not start
        // with what this one left.
        boss->justGotMidLevelHurt = false;
    }
    // 3 goes with the death; a cancelled laser gives 2 and pillars on both wings give 1.
    EXPECT_EQ(boss->hurtTypeAnimation, 3);
    // The switch is still set at the end, although altVom itself was true on level 1 alone.
    EXPECT_TRUE(boss->altVomSwitch);
}

// A hit changes one level at most, so a big enough hit kills the boss while its level lags
// behind; the death clip (and with it the coin shower) must still come.
struct KillCase {
    float before, hit;
    float levelAtHit;
};
class LaggingKill : public BossDamage, public ::testing::WithParamInterface<KillCase> {};

TEST_P(LaggingKill, AKillingHitThatSkipsLevelsStillSetsTheDeathTrigger) {
    const KillCase c = GetParam();
    // Health and level are set directly, to begin from a state in which one hit can pass several
    // thresholds.
    boss->bossCurrentHealth = c.before;
    boss->bossLevelMultiplier = c.levelAtHit;
    boss->TakeDamageBoss(c.hit, 0);
    EXPECT_FALSE(boss->alive);
    EXPECT_TRUE(Fired("Dead_Trig"));
    // Death puts the level at -1 wherever it stood: from 0 that is the usual single step, from 3
    // it skips 2, 1 and 0.
    EXPECT_FLOAT_EQ(boss->bossLevelMultiplier, -1);
}

INSTANTIATE_TEST_SUITE_P(Kills, LaggingKill,
                         ::testing::Values(KillCase{1000, 1000, 3},  // full health, one hit
                                           KillCase{700, 900, 2},    // from level 2
                                           KillCase{260, 300, 1},    // from level 1
                                           KillCase{200, 250, 0}));  // the usual last step

TEST_F(BossDamage, ThreeSaucersHealFifteenASecondBelowHalfHealth) {
    struct Case {
        float health;
        std::vector<int> saucers;
        float gained;
    };
    // Half health is 500. One saucer gives 5 a second, so three bring 400 to about 415 in the
    // second that runs; the 0.2 allowed covers the frame steps.
    const Case cases[] = {
        {400, {1, 2, 3}, 15}, {400, {2}, 5}, {400, {}, 0}, {600, {1, 2, 3}, 0},  // above half: no healing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        boss->beamed1 = boss->beamed2 = boss->beamed3 = false;
        boss->bossCurrentHealth = c.health;
        for (int n : c.saucers)
            boss->ufoOnOff(true, n);
        for (int n : c.saucers)
            EXPECT_TRUE(boss->Beamed(n));
        world.Seconds(1);
        EXPECT_NEAR(boss->bossCurrentHealth - c.health, c.gained, 0.2f);
        for (int n : c.saucers)
            boss->ufoOnOff(false, n);
        EXPECT_FALSE(boss->beamed1 || boss->beamed2 || boss->beamed3);
    }
}

TEST_F(BossDamage, HealingNeverRaisesTheLevelAgain) {
    // 1000 - 260 = 740 passes 750 and gives level 2; 740 - 250 = 490 passes 500 and gives level 1.
    boss->TakeDamageBoss(260, 0);
    boss->TakeDamageBoss(250, 0);
    ASSERT_FLOAT_EQ(boss->bossLevelMultiplier, 1);
    ASSERT_FLOAT_EQ(boss->bossCurrentHealth, 490);
    for (int n : {1, 2, 3})
        boss->ufoOnOff(true, n);
    world.Seconds(1);
    // From 490 it takes 10 to get back over the 500 threshold, less than the 15 that three saucers
    // give in a second.
    EXPECT_GT(boss->bossCurrentHealth, 500);
    EXPECT_FLOAT_EQ(boss->bossLevelMultiplier, 1);
    EXPECT_FLOAT_EQ(boss->bossBarSlider->value, boss->bossCurrentHealth) << "the bar follows";
}

TEST_F(BossDamage, AHitFlashesTheBodyRedOnceAndBack) {
    Renderer* body = boss->mat[1].get();
    boss->TakeDamageBoss(1, 0);
    world.Frames(4);
    const Color mid = body->material().color();
    EXPECT_LT(mid.g, 0.9f) << "turning red";
    boss->TakeDamageBoss(1, 0);  // no second flash while one runs
    world.Frames(20);
    EXPECT_FALSE(boss->nextFlash);
    // Green drops while the body reddens, so its return to 1 shows the flash over, 24 frames after
    // the first hit.
    EXPECT_FLOAT_EQ(body->material().color().g, 1);
}

}  // namespace
}  // namespace pb::test
