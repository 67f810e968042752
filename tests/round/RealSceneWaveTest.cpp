// Map level 1 on its real scene file: the console's way of starting play runs the first wave on time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "persist/sm.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/GameObject.h"
#include "round/WaveSpawner.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

using nlohmann::json;

TEST(RealSceneWaveTest, MapLevelOneStartsItsFirstRecordThreeSecondsAfterPlay) {
    test::TestWorld world;
    Entries e;
    e.SelectLevel = 1;
    e.Scene1Active = 1;
    sm::Save(e);
    AutomationConsole console(world.engine());
    GameSetup::AddConsoleCommands(console);
    auto run = [&](const std::string& line) { return json::parse(console.Execute(line)); };
    ASSERT_EQ(run("load SampleScene")["scene"], "SampleScene");
    run("frames 1");
    EXPECT_EQ(run("get /WaveController WaveSpawner.waves")["value"][0]["count"], 3);
    EXPECT_EQ(run("set /WaveController WaveSpawner.playtime true")["ok"], true);
    auto active = [] { return GameObject::FindGameObjectsWithTag("Enemy").size(); };
    run("wait 2.9");
    EXPECT_EQ(active(), 0u);
    run("wait 0.2");
    EXPECT_EQ(active(), 1u) << "the first running chicken comes 3 s after play starts";
    EXPECT_EQ(run("get /WaveController WaveSpawner.state")["value"], static_cast<int>(SpawnState::SPAWNING));
    run("wait 15");  // two more at 0.15–0.31 per second
    EXPECT_EQ(active(), 3u);
    // The pool's running chickens are stand-ins that count nobody alive, so the arena reads clear at
    // the first look and record 1 follows after the 1 s pause.
    run("wait 9");
    EXPECT_EQ(run("get /WaveController WaveSpawner.nextWave")["value"], 1);
    EXPECT_GT(active(), 3u);
}

}  // namespace
}  // namespace pb
