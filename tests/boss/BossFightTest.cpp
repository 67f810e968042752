// The boss's fight loop, driven through the animation event handlers as its clips call them: the
// idle and its attack choice, the peck's barrels, the laser pop-up with its charge, shot, freeze,
// cancel and safeguard, the vomit and its cool-down, the hurts' ways back, the death's coins.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "BossRig.h"
#include "enemies/tntScript.h"
#include "round/WaveSpawner.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace pb::test {
namespace {

// Fixture for driving the boss by hand. The rig leaves `animate` false and so switches the
// animator off, which means no clip calls an event handler: each test calls them in clip order,
// moves game time with `world`, and reads back fields and triggers.
class BossFight : public BossRig {
  protected:
    void SetUp() override {
        BossRig::SetUp();
        // This has to follow the base SetUp, which calls SetStart on the boss. Stopping the
        // sequences any earlier would leave those that SetStart begins running under the test.
        boss->StopAllSequences();  // no intro: each test drives the fight itself
    }
    /// The attacks the idle draws at its start over many idles.
    std::set<int> Draws() {
        // A set drops repeats, so tests compare which attacks can come up, not how often. No frame
        // passes between the 200 idles, so timers such as the vomit's cool-down do not move while
        // drawing.
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            boss->StartIdle();
            seen.insert(boss->randAttackHolder);
        }
        return seen;
    }
    /// Runs one idle to its end: the attack it starts.
    int RunIdle() {
        boss->StartIdle();
        // The longest idle drawn at any level is 7 s, and 0.1 s covers late frames. `spikeNum`
        // adds the wait for a wave spike: with 11 the run takes 18.1 s. It is read after
        // StartIdle, so it is the value this idle left.
        world.Seconds(7.1f + boss->spikeNum);
        return boss->randAttack;
    }
};

TEST_F(BossFight, TheVomitIsNeverDrawnInLevelThreeNorDuringItsCooldown) {
    struct Case {
        const char* what;
        float level;
        bool cooldown;
        std::set<int> draws;
    };
    const Case cases[] = {
        {"level 3", 3, false, {1, 2}},
        {"level 2", 2, false, {1, 2, 3}},
        {"level 2 within 40 s of a vomit", 2, true, {1, 2}},
        {"level 0", 0, false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        boss->bossLevelMultiplier = c.level;
        // The flag is set by hand, so no forty-second timer is behind it and each row holds its
        // state for all its draws.
        boss->lvlChangeCooldown = c.cooldown;
        EXPECT_EQ(Draws(), c.draws) << c.what;
    }
}

TEST_F(BossFight, ANormalVomitBarsTheNextForFortySecondsAndLengthensTheIdle) {
    boss->bossLevelMultiplier = 2;
    boss->randAttack = 3;
    boss->VomitAnimEvent(0);
    EXPECT_TRUE(boss->lvlChangeCooldown);
    EXPECT_TRUE(boss->waitForWaveSpike);
    boss->VomitAnimEvent(2);
    EXPECT_EQ(boss->normVomCounter, 1);
    boss->VomitAnimEvent(9);
    // Event 1 closes the vomit, and the checks below read what the new idle took over: the pending
    // spike became 11 s of extra idle and its flag was cleared.
    boss->VomitAnimEvent(1);  // starts the idle
    EXPECT_FLOAT_EQ(boss->spikeNum, 11) << "the idle waits for the wave spike";
    EXPECT_FALSE(boss->waitForWaveSpike);
    EXPECT_EQ(Draws(), (std::set<int>{1, 2}));
    // 39 s and then 1.2 s more bracket the limit: the bar still holds at 39 s and is gone by 40.2
    // s.
    world.Seconds(39);
    EXPECT_TRUE(boss->lvlChangeCooldown);
    world.Seconds(1.2f);
    EXPECT_FALSE(boss->lvlChangeCooldown);
}

TEST_F(BossFight, EachLevelHasItsPace) {
    struct Case {
        float level;
        float idleLo, idleHi, peck, laser;
        int charge;
        float lower, upper, speed;  ///< the spike (level 3 leaves the scene's)
    };
    const Case cases[] = {
        {3, 3, 7, 0.2f, 5, 4, -1, -1, -1},
        {2, 3, 6, 0.25f, 4, 3, 0.6f, 0.9f, 2.5f},
        {1, 2, 5, 0.28f, 4, 3, 0.9f, 1.1f, 2.5f},
        {0, 2, 5, 0.28f, 4, 3, 0.9f, 1.1f, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        boss->bossLevelMultiplier = c.level;
        // -1 marks the spike fields as untouched. Level 3 must leave them at -1, while the other
        // levels must overwrite all three.
        boss->spikeLower = boss->spikeUpper = boss->spikeSpeed = -1;
        // The idle's length is random, so 50 draws are checked against its bounds. The other
        // values are fixed per level and are read once after the loop.
        for (int i = 0; i < 50; ++i) {
            boss->DrawLevelValues();
            EXPECT_GE(boss->randDifficultyRate, c.idleLo);
            EXPECT_LE(boss->randDifficultyRate, c.idleHi);
        }
        EXPECT_FLOAT_EQ(boss->peckSpeed, c.peck);
        EXPECT_FLOAT_EQ(boss->laserTime, c.laser);
        EXPECT_EQ(boss->eyeChargeTime, c.charge);
        EXPECT_FLOAT_EQ(boss->spikeLower, c.lower);
        EXPECT_FLOAT_EQ(boss->spikeUpper, c.upper);
        EXPECT_FLOAT_EQ(boss->spikeSpeed, c.speed);
    }
}

TEST_F(BossFight, TheWavesStartWithAVomitsEndInLevelTwoOrBelow) {
    WaveSpawner* round = GameObject::Create("Round")->AddComponent<WaveSpawner>();
    round->SetEnabled(false);
    boss->ws = round;
    struct Case {
        float level;
        bool on;
    };
    for (const Case c : {Case{3, false}, Case{2, true}, Case{1, true}, Case{0, true}}) {
        // The round is switched off again before each case. Otherwise level 1 would pass merely
        // because level 2 had already enabled it.
        round->SetEnabled(false);
        boss->bossLevelMultiplier = c.level;
        boss->altVom = true;  // no spike: this round controller has no waves
        boss->VomitAnimEvent(1);
        EXPECT_EQ(round->enabled(), c.on) << "level " << c.level;
    }
}

TEST_F(BossFight, TheVomitBarLastsFortySecondsAfterTheLastVomit) {
    boss->bossLevelMultiplier = 2;
    // One whole vomit in clip order. Event 0 raises the bar and event 1 ends the vomit and starts
    // an idle.
    auto vomit = [&] {
        boss->VomitAnimEvent(0);
        boss->VomitAnimEvent(2);
        boss->VomitAnimEvent(9);
        boss->VomitAnimEvent(1);
    };
    vomit();
    world.Seconds(20);
    vomit();  // a level change's vomit 20 s later
    // This reaches 50 s after the first vomit, whose own bar would have run out at 40 s. The bar
    // must count from the second vomit at 20 s, so it ends at 60 s, and the last check comes at
    // 60.5 s.
    world.Seconds(30);
    EXPECT_TRUE(boss->lvlChangeCooldown) << "30 s after the second vomit";
    world.Seconds(10.5f);
    EXPECT_FALSE(boss->lvlChangeCooldown);
}

TEST_F(BossFight, NoAttackRunsThreeTimesInARow) {
    struct Case {
        int a1, a2;
        int attack;
    };
    // A count of 2 means that attack has just run twice, so the idle must pick the other one. With
    // a1 at 2 and a2 at 0 it starts attack 2, leaving a2 at 1 and a1 back at 0.
    for (const Case c : {Case{2, 0, 2}, Case{0, 2, 1}}) {
        boss->a1Repeat = c.a1;
        boss->a2Repeat = c.a2;
        EXPECT_EQ(RunIdle(), c.attack);
        EXPECT_TRUE(Fired(c.attack == 1 ? "A1_Trig" : "A2_Trig"));
        EXPECT_EQ(c.attack == 1 ? boss->a1Repeat : boss->a2Repeat, 1);
        EXPECT_EQ(c.attack == 1 ? boss->a2Repeat : boss->a1Repeat, 0);
    }
}

TEST_F(BossFight, ASecondIdleReplacesTheFirstInsteadOfRunningBesideIt) {
    boss->StartIdle();
    // The count with one idle running is the yardstick: a second start must not raise it, and the
    // idle's end must lower it by exactly one.
    const int running = boss->runningSequences();
    boss->StartIdle();
    EXPECT_EQ(boss->runningSequences(), running);
    boss->a1Repeat = boss->a2Repeat = 0;
    world.Seconds(7.1f);
    EXPECT_EQ(boss->a1Repeat + boss->a2Repeat, 1) << "one attack";
    EXPECT_EQ(boss->runningSequences(), running - 1);
}

TEST_F(BossFight, AfterThePlayersDeathNoAttackStartsUntilTheRevive) {
    boss->PlayerDied();
    EXPECT_TRUE(boss->playerDead);
    RunIdle();
    world.Seconds(10);
    EXPECT_EQ(boss->a1Repeat + boss->a2Repeat, 0);
    EXPECT_FALSE(Fired("A1_Trig") || Fired("A2_Trig") || Fired("A3_Trig"));
    boss->playerDead = false;  // revived
    // Two frames are far too short for a new idle, which lasts at least 2 s. An attack here can
    // only be the one held back while the player was dead.
    world.Frames(2);
    EXPECT_EQ(boss->a1Repeat + boss->a2Repeat, 1) << "the attack the idle chose comes now";
}

TEST_F(BossFight, ThePeckDropsTwoBarrelsOnlyWhereNoneIsLive) {
    GameObject* spawn = GameObject::Create("TNTSpawnPoint");
    spawn->transform().SetPosition({3, 20, 30});
    boss->TNTSpawnPoint = spawn;
    boss->randAttack = 1;
    boss->PeckAnimEvent(0);
    ASSERT_TRUE(boss->BarrelL && boss->BarrelR);
    EXPECT_EQ(boss->wasRandAttack, 1);
    EXPECT_TRUE(boss->BarrelL->GetComponent<tntScript>()->goLeft);
    EXPECT_FALSE(boss->BarrelR->GetComponent<tntScript>()->goLeft);
    EXPECT_LT(Vector3::Distance(boss->BarrelR->transform().position(), spawn->transform().position()), 1e-3f);
    // Keeps hold of the first barrel so the second call can be checked for identity. The tag count
    // below also covers the right barrel: a replacement dropped beside it would make three.
    const Ref<GameObject> left = boss->BarrelL;
    boss->PeckAnimEvent(0);
    EXPECT_EQ(boss->BarrelL.get(), left.get()) << "no second barrel over a live one";
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("tnt").size(), 2u);

    // The charge is slowed, the strike back at full speed; its end returns to the idle.
    boss->peckSpeed = 0.2f;
    boss->PeckAnimEvent(1);
    EXPECT_FLOAT_EQ(anim->speed, 0.2f);
    boss->PeckAnimEvent(2);
    EXPECT_FLOAT_EQ(anim->speed, 1);
    // Set as if one pillar had already fallen, so that the reset by the peck's last event shows.
    boss->wingCount = 1;
    boss->PeckAnimEvent(3);
    EXPECT_EQ(boss->randAttack, 0);
    EXPECT_EQ(boss->wingCount, 0);
    EXPECT_GT(boss->randAttackHolder, 0) << "the idle began";
}

TEST_F(BossFight, ALaserPopUpRisesChargesAnEyeAndShoots) {
    boss->randLaserTotal = 2;
    boss->eyeChargeTime = 3;
    boss->laserTime = 4;
    boss->LaserAnimEvent(1);
    EXPECT_EQ(boss->randLaserTotal, 1);
    EXPECT_EQ(boss->parentObj->transform().localPosition(), EnemyBossController::kBelowArena);
    // Below the arena for 1 to 3 s, then at a pop-up spot.
    world.Seconds(0.95f);
    // GetTrigger only looks, whereas Fired would also clear. The two waits bracket the random 1 to
    // 3 s below the arena: nothing at 0.95 s, risen for certain by 3.05 s.
    EXPECT_FALSE(anim->GetTrigger("Up_Laser_Trig"));
    world.Seconds(2.1f);
    ASSERT_TRUE(Fired("Up_Laser_Trig"));
    EXPECT_LT(boss->parentObj->transform().localPosition().y, -36);
    int frames = 0;
    // The rise ends when the boss clears `laserUp`. The cap of 600 frames turns a rise that never
    // ends into a failed check instead of a hang.
    while (boss->laserUp && frames < 600) {
        world.Frames(1);
        ++frames;
    }
    EXPECT_GE(boss->parentObj->transform().localPosition().y, -36) << "risen to the floor";
    EXPECT_TRUE(boss->mat[0]->material().IsKeywordEnabled("_EMISSION"));
    // The boss draws the eye at random, so the test follows its choice: 2 is the right eye,
    // anything else the left.
    const GameObject* eye = boss->randLaser == 2 ? laser->EyeR.get() : laser->EyeL.get();
    EXPECT_LT(Vector3::Distance(laser->Cube->transform().position(), eye->transform().position()), 0.5f)
        << "the beam waits on the charging eye";

    boss->LaserAnimEvent(2);  // the charge pose: frozen, the eye glows
    EXPECT_FLOAT_EQ(anim->speed, 0);
    EXPECT_TRUE(boss->eyeShotFreezeLaser);
    // Times from here count from event 2. The charge is still on at 2.9 s, the beam is out at 3.1
    // s, grown at 3.3 s and off at 3.5 s. The pose stays frozen until laserTime + 1 = 5 s, so the
    // speed is back to 1 at 5.5 s.
    world.Seconds(1);
    EXPECT_GT(boss->emission, 0.7f);
    world.Seconds(1.9f);
    EXPECT_FALSE(laser->Cube->activeSelf()) << "the charge lasts its 3 s";
    world.Seconds(0.2f);
    EXPECT_TRUE(laser->Cube->activeSelf());
    EXPECT_TRUE(laser->laserShooting);
    world.Seconds(0.2f);
    EXPECT_GT(laser->Cube->transform().localScale().z, 10) << "the beam grows";
    world.Seconds(0.2f);
    EXPECT_FALSE(laser->Cube->activeSelf()) << "off after half a second";
    EXPECT_FLOAT_EQ(laser->Cube->transform().localScale().x, EffectTimeControllerScript::kParkedScale);
    EXPECT_FLOAT_EQ(anim->speed, 0);
    world.Seconds(2);
    EXPECT_FLOAT_EQ(anim->speed, 1) << "the freeze lasts laserTime + 1";

    boss->LaserAnimEvent(5);
    EXPECT_TRUE(Fired("Loop_Laser_Trig"));
}

TEST_F(BossFight, TheLastPopUpEndsTheLaserAttackBackAtItsPlace) {
    boss->randAttack = 2;
    // With no pop-ups left, event 1 leads to the end of the attack instead of another rise, after
    // the same wait of up to 3 s.
    boss->randLaserTotal = 0;
    boss->LaserAnimEvent(1);
    world.Seconds(3.05f);
    // Fired also clears the trigger, so the same check after event 4 proves that event set it
    // anew.
    EXPECT_TRUE(Fired("End_Laser_Trig"));
    EXPECT_TRUE(boss->dontRunLaserOnFinal);
    boss->LaserAnimEvent(3);
    EXPECT_EQ(boss->parentObj->transform().localPosition(), boss->defaultPos);
    EXPECT_LT(Vector3::Distance(boss->parentObj->transform().localEulerAngles(), boss->defaultRot), 1e-3f)
        << "facing the player again";
    boss->LaserAnimEvent(4);
    EXPECT_TRUE(Fired("End_Laser_Trig"));
    EXPECT_FALSE(boss->dontRunLaserOnFinal);
    EXPECT_GT(boss->randAttackHolder, 0) << "the idle began";
}

TEST_F(BossFight, ACancelledLaserLeftHangingEndsAfterSevenSeconds) {
    boss->randAttack = 2;
    boss->randLaserTotal = 3;
    // Puts the boss under the arena floor, which lies at y -36. The flag on the next line stands
    // for an eye shot that cancelled the laser while it was down there.
    boss->parentObj->transform().SetLocalPosition({0, -40, 10});
    boss->eyeShotJustHitBoss = true;
    world.Frames(1);
    EXPECT_TRUE(boss->downTime);
    // 6.8 s and then 0.4 s bracket the seven-second safeguard: nothing yet at 6.8 s, ended by 7.2
    // s.
    world.Seconds(6.8f);
    EXPECT_FALSE(Fired("End_Laser_Trig"));
    world.Seconds(0.4f);
    EXPECT_TRUE(Fired("Loop_Laser_Trig"));
    EXPECT_TRUE(Fired("End_Laser_Trig"));
    EXPECT_EQ(boss->randLaserTotal, 0);
    EXPECT_TRUE(boss->midLevelHit);
    EXPECT_FALSE(boss->eyeShotJustHitBoss);
}

TEST_F(BossFight, RisingAgainCallsTheSafeguardOff) {
    boss->parentObj->transform().SetLocalPosition({0, -40, 10});
    boss->eyeShotJustHitBoss = true;
    world.Frames(1);
    ASSERT_TRUE(boss->downTime);
    // Y -30 is above the floor at -36, so one frame later the safeguard must be off. The 7.5 s
    // wait then runs past its limit to show that no late end fires.
    boss->parentObj->transform().SetLocalPosition({0, -30, 10});
    world.Frames(1);
    EXPECT_FALSE(boss->downTime);
    world.Seconds(7.5f);
    EXPECT_FALSE(Fired("End_Laser_Trig"));
}

TEST_F(BossFight, EachHurtFindsItsWayBack) {
    struct Case {
        const char* what;
        // `hurtType` is 1 for a pillar, 2 for an eye and 3 for a level change. `attack` is what
        // the hurt broke into: a level change during the laser (2) returns to the laser, while one
        // outside it goes on to a vomit, with its own trigger at level 1.
        int hurtType, attack;
        float level;
        const char* trigger;
    };
    const Case cases[] = {
        {"a pillar hurt", 1, 1, 3, "Hurt_To_Idle_Trig"},
        {"an eye hurt", 2, 2, 3, "Back_To_Laser_Trig"},
        {"a level change during the laser", 3, 2, 2, "Back_To_Laser_Trig"},
        {"a level change", 3, 0, 2, "Hurt_To_A3_Trig"},
        {"a level change into level 1", 3, 0, 1, "Hurt_To_A3Alt_Trig"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boss->hurtTypeAnimation = c.hurtType;
        boss->randAttack = c.attack;
        boss->bossLevelMultiplier = c.level;
        boss->justGotMidLevelHurt = c.hurtType == 3;
        boss->HurtAnimEvent(0);
        boss->HurtAnimEvent(1);
        EXPECT_TRUE(Fired(c.trigger));
        boss->HurtAnimEvent(2);
        EXPECT_FALSE(boss->justGotMidLevelHurt || boss->eyeShotJustHitBoss);
        // A level change in mid-laser drops the pop-ups still to come, so the way back to the
        // laser leads straight to its end.
        if (c.hurtType == 3 && c.attack == 2) {
            EXPECT_EQ(boss->randLaserTotal, 0);
            EXPECT_TRUE(boss->midLevelHit);
        }
        // Cleared by hand so that the next case does not start with this one's mark.
        boss->midLevelHit = false;
    }
}

TEST_F(BossFight, TheDeathClipsEventsPunchThenShowTheCoins) {
    boss->DeathAnimEvent(0);
    boss->DeathAnimEvent(1);
    world.Seconds(1.1f);
    EXPECT_TRUE(boss->endPunches);
    boss->DeathAnimEvent(2);
    // The coins must still be hidden right after event 2, which shows that they come with a delay
    // and were not already on.
    EXPECT_FALSE(boss->coinsFinal->activeSelf());
    world.Seconds(1.05f);
    EXPECT_TRUE(boss->coinsFinal->activeSelf());
}

// The real clips call the handlers: a killing hit during the idle plays the death clip to its
// coin shower.
class BossClips : public BossRig {
  public:
    // Set in the constructor because SetUp reads it, and gtest builds the fixture before calling
    // SetUp. The base is BossRig, not BossFight, so the intro is not stopped either.
    BossClips() { animate = true; }
};

TEST_F(BossClips, TheIntroLeadsToAnAttackAndAKillToTheCoins) {
    // The rig allows 6.4 s for the intro, and no idle is shorter than 2 s, so at 7.5 s the boss is
    // still in its first idle.
    world.Seconds(7.5f);
    const std::string state = anim->GetCurrentStateName();
    EXPECT_TRUE(state == "Idle" || state == "IdleAlt") << state;
    boss->TakeDamageBoss(2000, 0);
    world.Seconds(0.5f);
    EXPECT_EQ(anim->GetCurrentStateName(), "Dead");
    // No handler is called by hand here: 4 s after the hit, the punches and the coins can only
    // come from the death clip's own events.
    world.Seconds(3.5f);
    EXPECT_TRUE(boss->endPunches);
    EXPECT_TRUE(boss->coinsFinal->activeSelf());
}

}  // namespace
}  // namespace pb::test
