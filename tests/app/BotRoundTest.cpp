// End to end: the real program plays headless rounds with the bot, from the start menu's PLAY to the end
// screen, through the same inputs a player uses: map level 1, and after its win the continue button into
// map level 2; and an endless round of map level 1 to the player's death.
#include <gtest/gtest.h>

#include <string>

#include "persist/sm.h"
#include "support/RunProgram.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

TEST(BotRoundTest, MapLevelOneWonByTheBotContinuesIntoMapLevelTwo) {
    test::TestWorld world;  // a fresh data folder
    Entries e;
    e.SelectLevel = 1;
    e.Scene1Active = 1;
    sm::Save(e);
    const test::ProgramRun run = test::RunProgram(std::string(PB_TEST_BINARY_DIR) +
                                                  "/src/app/plumeblast --headless --bot-levels 2 --scene "
                                                  "SampleScene --seed 7 --frames 216000 --data-dir " +
                                                  world.dataDir().string());
    ASSERT_NE(run.exitCode, -1);
    EXPECT_EQ(run.exitCode, 0);
    std::string end, errors;
    bool wonFirst = false, continued = false;
    for (const std::string& line : run.lines) {
        if (line.rfind("bot: round over", 0) == 0) end = line;
        if (line.rfind("bot: level won", 0) == 0) wonFirst = true;
        if (line.find("continuing to MainScene") != std::string::npos) continued = true;
        if (line.rfind("error", 0) == 0) errors += line;
    }
    EXPECT_TRUE(wonFirst) << "the bot wins map level 1";
    EXPECT_TRUE(continued) << "and presses continue on the end screen";
    EXPECT_NE(end, "") << "the second round ended (won or lost for good)";
    EXPECT_EQ(errors, "");
    const Entries after = sm::Load();
    EXPECT_EQ(after.lvlnum, 1) << "the dispatcher loaded map level 2";
    EXPECT_EQ(after.Scene2Active, 1);
    EXPECT_GE(after.targetLvl, 1) << "level 1 is recorded as complete";
    EXPECT_GT(after.MoneyBank, 0);
}

// An endless round of map level 1 lasts until the player dies; the end screen shows the kills and
// the best, and the best is kept in the record for level index 0 (an older, lower best is beaten).
TEST(BotRoundTest, AnEndlessRoundOfMapLevelOneEndsWithTheKillCountAndKeepsTheBest) {
    test::TestWorld world;
    Entries e;
    e.SelectLevel = 1;
    e.Scene1Active = 1;
    e.infinitMode = 1;
    e.HighFireRateTut = 1;
    e.bestChicken0 = 2;
    sm::Save(e);
    const test::ProgramRun run = test::RunProgram(std::string(PB_TEST_BINARY_DIR) +
                                                  "/src/app/plumeblast --headless --bot --scene SampleScene "
                                                  "--seed 7 --frames 216000 --data-dir " +
                                                  world.dataDir().string());
    ASSERT_NE(run.exitCode, -1);
    EXPECT_EQ(run.exitCode, 0);
    std::string end, screen, errors;
    for (const std::string& line : run.lines) {
        if (line.rfind("bot: round over", 0) == 0) end = line;
        if (line.rfind("bot: the end screen reads", 0) == 0)
            screen = line.substr(0, line.find_last_not_of('\n') + 1);
        if (line.rfind("error", 0) == 0) errors += line;
    }
    EXPECT_EQ(end.rfind("bot: round over (lost)", 0), 0u) << end;
    EXPECT_EQ(errors, "");
    const Entries after = sm::Load();
    EXPECT_GT(after.bestChicken0, 2) << "the bot beats the old best";
    const std::string kills = std::to_string(after.bestChicken0);
    EXPECT_EQ(screen, "bot: the end screen reads \"Chickens: " + kills + "\", \"Best: " + kills + "\"");
    EXPECT_EQ(after.bestChicken1, 0) << "only the level played keeps a best";
    EXPECT_EQ(after.infinitMode, 1) << "the switch stays on for the next round";
}

}  // namespace
}  // namespace pb
