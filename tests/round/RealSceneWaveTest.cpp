// Map level 1 on its real scene file, started with the start menu's play button through the console:
// the first wave comes on time, and its chickens run over the nav mesh to the player.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "persist/sm.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "round/HitReceiver.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"
#include "weapons/Gun.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

using nlohmann::json;

/// Map level 1 loaded through the console, with or without the machine-gun tutorial due.
class RealSceneWaveTest : public ::testing::Test {
  protected:
    void Load(bool tutorialDone) {
        Entries e;
        e.SelectLevel = 1;
        e.Scene1Active = 1;
        e.HighFireRateTut = tutorialDone ? 1 : 0;
        sm::Save(e);
        GameSetup::AddConsoleCommands(console);
        ASSERT_EQ(run("load SampleScene")["scene"], "SampleScene");
        run("frames 2");
    }
    json run(const std::string& line) { return json::parse(console.Execute(line)); }

    test::TestWorld world;
    AutomationConsole console{world.engine()};
};

TEST_F(RealSceneWaveTest, MapLevelOneChickensRunOverTheNavMeshToThePlayer) {
    Load(true);  // no machine-gun tutorial hold in this round
    EXPECT_EQ(run("get /WaveController WaveSpawner.waves")["value"][0]["count"], 3);
    EXPECT_EQ(run("get /WaveController WaveSpawner.playtime")["value"], false) << "the round waits for PLAY";
    ASSERT_FALSE(run("click /StartMenu/PlayButton").contains("error"));
    EXPECT_EQ(run("get /WaveController WaveSpawner.playtime")["value"], true);

    auto living = [] {
        std::vector<GameObject*> out;
        for (GameObject* go : GameObject::FindGameObjectsWithTag("Enemy"))
            out.push_back(go);
        return out;
    };
    run("wait 2.9");
    EXPECT_TRUE(living().empty());
    run("wait 0.2");
    auto first = living();
    ASSERT_EQ(first.size(), 1u) << "the first running chicken comes 3 s after play starts";
    EXPECT_EQ(Player::aliveCountE1, 1);
    EXPECT_EQ(run("get /WaveController WaveSpawner.state")["value"], static_cast<int>(SpawnState::SPAWNING));

    GameObject* goal = GameObject::FindWithTag("ChickTarget");
    ASSERT_NE(goal, nullptr);
    Ref<GameObject> chicken(first[0]);
    auto* agent = chicken->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->isOnNavMesh());
    const float startDistance =
        Vector3::Distance(chicken->transform().position(), goal->transform().position());
    run("wait 1");
    EXPECT_TRUE(agent->hasPath());
    const float later = Vector3::Distance(chicken->transform().position(), goal->transform().position());
    EXPECT_LT(later, startDistance - 1.0f) << "it runs at the player";

    // It keeps running until the player's trigger removes it and the player takes a strike.
    Player* player = GameObject::FindWithTag("MainCamera")->GetComponent<Player>();
    ASSERT_NE(player, nullptr);
    for (int i = 0; i < 60 && chicken->activeSelf(); ++i)
        run("wait 0.5");
    EXPECT_FALSE(chicken->activeSelf()) << "the chicken reached the player";
    EXPECT_GE(player->strikes, 1);
    EXPECT_GE(Player::aliveCountE1, 0);
}

// A first round with the machine-gun tutorial due and no tutorial screen in the scene: the gun
// listens for the 0.5 s hold during the first record; when the record is over the round goes on.
TEST_F(RealSceneWaveTest, TheFireTutorialHoldDoesNotStallARoundWithoutItsScreen) {
    Load(false);
    ASSERT_FALSE(run("click /StartMenu/PlayButton").contains("error"));
    auto* ws = GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>();
    Gun* gun = GameObject::FindWithTag("MainCamera")->GetComponentInChildren<Gun>(true);
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(ws->mgTut);
    EXPECT_TRUE(gun->fireTutListen);
    for (int i = 0; i < 120 && ws->nextWave == 0; ++i)
        run("wait 0.25");
    ASSERT_EQ(ws->nextWave, 1) << "the first record is over";
    EXPECT_FALSE(ws->mgTut);
    EXPECT_FALSE(gun->fireTutListen);
    EXPECT_FALSE(gun->inTut);
    EXPECT_LE(ws->waveCountdown, 2.0f) << "the next record comes on, not after 1000 s";
}

// The last wave of map level 1 cleared: the level is won, the wave counter stays at its target
// and the round ends on the end screen as a win, with no chickens after it.
TEST_F(RealSceneWaveTest, ClearingTheLastWaveEndsTheRoundOnTheScreenAsAWin) {
    Load(true);
    run("set /WaveController WaveSpawner.level 3");  // the round is in its last wave
    ASSERT_FALSE(run("click /StartMenu/PlayButton").contains("error"));
    auto* ws = GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>();
    auto clearArena = [] {
        int cleared = 0;
        for (const char* tag : {"Enemy", "Enemy2", "Enemy4"})
            for (GameObject* go : GameObject::FindGameObjectsWithTag(tag))
                if (auto* target = go->GetComponent<HitReceiver>()) {
                    target->QuickDie(true);
                    ++cleared;
                }
        return cleared;
    };
    for (int i = 0; i < 480 && !ws->levelFinish; ++i) {
        clearArena();
        run("wait 0.25");
    }
    ASSERT_TRUE(ws->levelFinish) << "the last wave was cleared";
    auto waveText = [&] { return run("get /LevelHud/Safe/WaveText Text.text")["value"]; };
    run("wait 2");
    EXPECT_EQ(waveText(), "Wave: 3/3");
    EXPECT_EQ(run("get /WaveController/DeathMenu GameObject.active")["value"], false);
    run("wait 1");
    EXPECT_EQ(run("get /WaveController/DeathMenu GameObject.active")["value"], true);
    EXPECT_EQ(run("get /WaveController/DeathMenu deathMenu.win")["value"], true);
    run("wait 6");
    EXPECT_EQ(clearArena(), 0) << "no chickens come after the win";
    EXPECT_EQ(waveText(), "Wave: 3/3");
    EXPECT_GT(sm::Load().MoneyBank, 0) << "the level reward is banked";
}

}  // namespace
}  // namespace pb
