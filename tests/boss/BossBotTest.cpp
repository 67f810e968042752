// End to end: the real program, headless, with the bot playing the boss level from PLAY: it shoots
// the eyes and the landed barrels, beats the boss, and the record counts the win.
#include <gtest/gtest.h>

#include <string>

#include "persist/LevelRoute.h"
#include "persist/sm.h"
#include "support/RunProgram.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

constexpr int kBossMapLevel = 4;

TEST(BossBotTest, TheBotBeatsTheBossAndTheRecordCountsIt) {
    test::TestWorld world;  // a fresh data folder
    Entries e;
    LevelRoute::SetLevel(e, kBossMapLevel - 1);
    e.targetLvl = 4;
    e.BossSeen = 1;
    sm::Save(e);
    const test::ProgramRun run = test::RunProgram(
        std::string(PB_TEST_BINARY_DIR) +
        "/src/app/plumeblast --headless --bot --scene SampleSceneBoss --seed 2 --frames 60000 --data-dir " +
        world.dataDir().string());
    ASSERT_NE(run.exitCode, -1);
    EXPECT_EQ(run.exitCode, 0);
    std::string end, errors;
    int levelChanges = 0;
    for (const std::string& line : run.lines) {
        if (line.rfind("bot: round over", 0) == 0) end = line;
        if (line.rfind("lvl up", 0) == 0) ++levelChanges;
        if (line.rfind("error", 0) == 0) errors += line;
    }
    EXPECT_NE(end.find("(won)"), std::string::npos) << end;
    EXPECT_EQ(levelChanges, 4) << "down through its four levels";
    EXPECT_EQ(errors, "");
    const Entries after = sm::Load();
    EXPECT_EQ(after.bossKilledNum, 1);
    EXPECT_GE(after.BossSeen, 1);
    EXPECT_EQ(after.targetLvl, 4) << "map level 5 stays open";
}

}  // namespace
}  // namespace pb
