// Map level 1 played in endless mode on its real scene file through the console: the HUD counts
// the kills from PLAY on, and the player's last strike ends on the end screen with the count, the
// best of the level and the HUD's key display gone.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "persist/sm.h"
#include "platform/automation/AutomationConsole.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

using nlohmann::json;

TEST(EndlessLevelSceneTest, TheHudCountsKillsAndTheLastStrikeShowsTheCountAndTheBest) {
    test::TestWorld world;
    AutomationConsole console{world.engine()};
    auto run = [&](const std::string& line) {
        json answer = json::parse(console.Execute(line));
        EXPECT_FALSE(answer.contains("error")) << line << ": " << answer.dump();
        return answer;
    };
    auto text = [&](const std::string& path) { return run("get " + path + " Text.text")["value"]; };
    Entries e;
    e.SelectLevel = 1;
    e.Scene1Active = 1;
    e.infinitMode = 1;
    e.HighFireRateTut = 1;
    e.KeyLevel1 = 1;
    e.bestChicken0 = 30;
    sm::Save(e);
    GameSetup::AddConsoleCommands(console);
    run("load SampleScene");
    run("frames 2");
    run("click /StartMenu/PlayButton");
    EXPECT_EQ(run("get /WaveController WaveSpawner.infinitMode")["value"], true);
    EXPECT_EQ(text("/LevelHud/Safe/WaveText"), "Chickens: 0");
    EXPECT_EQ(text("/LevelHud/Safe/KeyDisplay/Count"), ": 1/3");
    EXPECT_EQ(run("get /LevelHud/Safe/KeyDisplay GameObject.active")["value"], true);
    run("wait 4");
    run("static WaveSpawner.chickens 41");
    run("frames 1");
    EXPECT_EQ(text("/LevelHud/Safe/WaveText"), "Chickens: 41");

    const json camera = run("find MainCamera")["objects"][0];
    run("call \"" + camera["path"].get<std::string>() + "\" Player.LastStrike false");
    run("wait 2.1");
    EXPECT_EQ(text("/WaveController/DeathMenu/DeathItems/Results/ScoreText"), "Chickens: 41");
    EXPECT_EQ(text("/WaveController/DeathMenu/DeathItems/Results/BestScoreText"), "Best: 41");
    EXPECT_EQ(run("get /LevelHud/Safe/KeyDisplay GameObject.active")["value"], false)
        << "the HUD's key display goes with the round";
    EXPECT_EQ(sm::Load().bestChicken0, 41);
}

}  // namespace
}  // namespace pb
