// The boss in its real arena, through the automation console the way a tester drives it: PLAY
// starts the intro and the fight, the boss is beaten, the round is won, the record shows it and
// the map paints the beaten boss. Also the saucers' healing spots, the player's death and the
// beam that strikes the player.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/GameSetup.h"
#include "boss/EffectTimeControllerScript.h"
#include "boss/EnemyBossController.h"
#include "enemies/Enemy3Controller.h"
#include "enemies/Target.h"
#include "enemies/tntScript.h"
#include "persist/sm.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSettings.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

using nlohmann::json;

class BossScene : public ::testing::Test {
  protected:
    void SetUp() override {
        // The record of a player who has just won map level 3 and chose the boss.
        Entries e;
        e.targetLvl = 4;
        e.SelectLevel = 4;
        e.lvlnum = 3;
        e.BossSeen = 1;
        e.BossMode = 1;
        e.saveSkyRot = 30;
        e.HighFireRateTut = 1;
        sm::Save(e);
        GameSetup::AddConsoleCommands(console);
        ASSERT_EQ(run("load SampleSceneBoss")["scene"], "SampleSceneBoss");
        run("frames 2");
        boss = GameObject::FindWithTag("Boss")->GetComponent<EnemyBossController>();
        ws = GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>();
        ASSERT_NE(boss, nullptr);
        ASSERT_NE(ws, nullptr);
    }
    json run(const std::string& line) { return json::parse(console.Execute(line)); }
    json get(const std::string& what) { return run("get /Boss EnemyBossController." + what)["value"]; }
    /// Waits while the player fends the running chickens off (they die before they reach it).
    void Defend(float seconds) {
        for (float t = 0; t < seconds; t += 0.25f) {
            for (GameObject* g : GameObject::FindGameObjectsWithTag("Enemy"))
                if (Target* c = g->GetComponent<Target>(); c && c->alive) c->TakeDamage(600);
            run("wait 0.25");
        }
    }
    void Play() {
        ASSERT_FALSE(run("click /StartMenu/PlayButton").contains("error"));
        run("wait 7");
    }

    test::TestWorld world;
    AutomationConsole console{world.engine()};
    EnemyBossController* boss = nullptr;
    WaveSpawner* ws = nullptr;
};

TEST_F(BossScene, TheSceneEntrySetsTheRecordAndTheSkyThenTheIntroClearsIt) {
    const Entries e = sm::Load();
    EXPECT_EQ(e.BossMode, 1);
    EXPECT_EQ(e.SceneUfoActive, 1);
    RenderSettings* sky = RenderSettings::Active();
    ASSERT_NE(sky, nullptr);
    EXPECT_FLOAT_EQ(sky->skyBlend, 1);
    EXPECT_FLOAT_EQ(sky->skyRotation, 36);
    EXPECT_TRUE(ws->bossMode);
    EXPECT_FALSE(ws->enabled()) << "the wave cycle waits for level 2";
    EXPECT_EQ(get("bossLevelMultiplier"), 3);
    EXPECT_TRUE(GameObject::Find("Main Camera")->GetComponent<Player>()->isBossPlayer);

    Play();
    EXPECT_FALSE(ws->levelTextObj->activeSelf()) << "no wave counter over the boss's health bar";
    EXPECT_FALSE(ws->mapLevelText->gameObject()->activeSelf());
    EXPECT_EQ(get("bossCurrentHealth"), 1000);
    EXPECT_EQ(run("get /Boss/BossHud/Safe/Bar Slider.value")["value"], 1000);
    EXPECT_LT(sky->skyBlend, 0.1f);
    EXPECT_TRUE(get("rotateSkyAllowed").get<bool>());
    const std::string state = run("call /Boss Animator.GetCurrentStateName")["result"];
    EXPECT_TRUE(state == "Idle" || state == "IdleAlt") << state;
}

TEST_F(BossScene, TheBossIsBeatenTheRoundIsWonAndTheMapShowsIt) {
    Play();
    // The first level change hurts it and leads into a vomit, whose end lets the waves run.
    ASSERT_FALSE(run("call /Boss EnemyBossController.TakeDamageBoss [300, 0]").contains("error"));
    EXPECT_EQ(get("bossLevelMultiplier"), 2);
    Defend(6);
    EXPECT_GE(get("normVomCounter").get<int>() + (get("altVom").get<bool>() ? 1 : 0), 1);
    EXPECT_TRUE(ws->enabled());
    // Hits through the other levels.
    float expectLevel = 2;
    for (int i = 0; i < 9 && get("alive").get<bool>(); ++i) {
        ASSERT_FALSE(run("call /Boss EnemyBossController.TakeDamageBoss [125, 0]").contains("error"));
        if (get("bossCurrentHealth").get<float>() <= 250 * expectLevel) expectLevel -= 1;
        EXPECT_EQ(get("bossLevelMultiplier"), expectLevel);
        Defend(4);
    }
    EXPECT_FALSE(get("alive").get<bool>());
    EXPECT_EQ(get("bossLevelMultiplier"), -1);
    EXPECT_TRUE(ws->bossDead);
    EXPECT_EQ(run("call /Boss Animator.GetCurrentStateName")["result"], "Dead");
    EXPECT_EQ(run("get /Boss/CoinShower GameObject.active")["value"], true);
    for (GameObject* g : GameObject::FindGameObjectsWithTag("Enemy"))
        if (const Target* t = g->GetComponent<Target>()) {
            EXPECT_FALSE(t->alive) << "every chicken dies";
        }

    run("wait 15");
    EXPECT_EQ(run("get /Boss/BossHud/Safe/Bar GameObject.active")["value"], false)
        << "the results are not covered by the boss's health bar";
    const Entries e = sm::Load();
    EXPECT_GE(e.bossKilledNum, 1);
    EXPECT_GE(e.BossSeen, 1);
    EXPECT_EQ(e.targetLvl, 4) << "map level 5 stays open";

    // The map of the next level's start menu paints the beaten boss and opens level 5.
    ASSERT_FALSE(run("call /WaveController/DeathMenu deathMenu.Replay").contains("error"));
    run("frames 60");
    const json status = run("status");
    EXPECT_NE(status["scene"], "SampleSceneBoss") << status.dump();
    run("frames 5");
    EXPECT_EQ(sm::Load().BossMode, 0) << "the next scene is no boss level";
}

TEST_F(BossScene, SaucersFindTheHealthSpotsAndThePlayersDeathStopsTheAttacks) {
    Play();
    ASSERT_EQ(GameObject::FindGameObjectsWithTag("BossHealthSpots").size(), 3u);
    ws->BossHealthLevel(1);
    ASSERT_TRUE(ws->ufo1);
    boss->bossCurrentHealth = 300;
    bool beamed = false;
    for (int i = 0; i < 40 && !beamed; ++i) {
        run("wait 0.25");
        beamed = boss->beamed1;
    }
    ASSERT_TRUE(beamed);
    const float before = boss->bossCurrentHealth;
    run("wait 1");
    EXPECT_GT(boss->bossCurrentHealth, before + 4);

    Player* player = GameObject::Find("Main Camera")->GetComponent<Player>();
    player->LastStrike(true);  // the death with the revive offer
    run("frames 2");
    EXPECT_TRUE(boss->playerDead);
    run("wait 8");
    EXPECT_FALSE(ws->enabled() && boss->randAttack != 0 && !boss->playerDead) << "no attack while dead";
    player->PlayerShowGameStuffAgain();  // revived
    EXPECT_FALSE(boss->playerDead);
}

TEST_F(BossScene, TheBeamAndTheDeathKillTheSaucers) {
    Play();
    ws->BossHealthLevel(1);
    run("frames 2");
    ASSERT_TRUE(ws->ufo1 && ws->ufo2);
    const Ref<GameObject> one = ws->ufo1, two = ws->ufo2;
    // The beam passes through saucer 1: 9999 at once (the dead saucer is removed).
    GameObject* beam = boss->etcs->Cube.get();
    beam->transform().SetPosition(one->transform().position());
    beam->SetActive(true);
    run("frames 3");
    EXPECT_FALSE(one) << "shot down by the beam";
    EXPECT_TRUE(two);
    beam->SetActive(false);
    // The boss's death takes 600 from every saucer.
    boss->TakeDamageBoss(2000, 0);
    EXPECT_FALSE(two->GetComponent<Enemy3Controller>()->alive);
}

// A peck drops two barrels by parachute to the pillar zones; shot there, the pillars fall on the
// boss's wings during the slow rear-back: 20 + 20 + 30 (right first) and the hurt ends the peck.
TEST_F(BossScene, BarrelsShotInTheirZonesDropThePillarsOnThePeckingBoss) {
    Play();
    boss->playerDead = true;  // no attack of its own choosing meanwhile
    boss->randAttack = 1;
    ASSERT_FALSE(run("call /Boss Animator.SetTrigger [\"A1_Trig\"]").contains("error"));
    run("frames 2");
    ASSERT_TRUE(boss->BarrelL && boss->BarrelR);
    tntScript* left = boss->BarrelL->GetComponent<tntScript>();
    tntScript* right = boss->BarrelR->GetComponent<tntScript>();
    bool landed = false;
    for (int i = 0; i < 40 && !landed; ++i) {
        run("wait 0.25");
        landed = left->inLeftZone && right->inRightZone;
    }
    ASSERT_TRUE(landed);
    EXPECT_EQ(run("call /Boss Animator.GetCurrentStateName")["result"], "Peck") << "still rearing back";
    const float before = boss->bossCurrentHealth;
    right->TakeDamageTnt(100);
    EXPECT_FLOAT_EQ(before - boss->bossCurrentHealth, 20);
    run("frames 1");
    left->TakeDamageTnt(100);
    EXPECT_FLOAT_EQ(before - boss->bossCurrentHealth, 70);
    run("wait 0.3");
    EXPECT_EQ(run("call /Boss Animator.GetCurrentStateName")["result"], "Hurt");
    EXPECT_EQ(boss->wingCount, 0) << "the hurt reset the pillars";
}

TEST_F(BossScene, TheBeamStrikesThePlayer) {
    Play();
    Player* player = GameObject::Find("Main Camera")->GetComponent<Player>();
    const int strikes = player->strikes;
    EffectTimeControllerScript* laser = boss->etcs.get();
    ASSERT_NE(laser, nullptr);
    // An eye well above the camera fires a real beam at the player.
    laser->EyeL->transform().SetPosition({0, 8, 30});
    laser->MoveEffectToEyeL(2);
    EXPECT_FALSE(laser->dummyLaser);
    run("wait 2.4");
    EXPECT_EQ(player->strikes, strikes + 1);

    // Below the camera the shot is a dummy: no beam.
    laser->EyeL->transform().SetPosition({0, 0.5f, 30});
    laser->MoveEffectToEyeL(2);
    EXPECT_TRUE(laser->dummyLaser);
    run("wait 2.2");
    EXPECT_FALSE(laser->Cube->activeSelf());
}

}  // namespace
}  // namespace pb
