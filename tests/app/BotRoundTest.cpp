// End to end: the real program plays headless rounds with the bot, from the start menu's PLAY to the end
// screen, through the same inputs a player uses: map level 1, and after its win the continue button into
// map level 2.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "persist/sm.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

TEST(BotRoundTest, MapLevelOneWonByTheBotContinuesIntoMapLevelTwo) {
    test::TestWorld world;  // a fresh data folder
    Entries e;
    e.SelectLevel = 1;
    e.Scene1Active = 1;
    sm::Save(e);
    const std::string cmd = std::string(PB_TEST_BINARY_DIR) +
                            "/src/app/plumeblast --headless --bot-levels 2 --scene SampleScene --seed 7 --frames 216000 "
                            "--data-dir " +
                            world.dataDir().string() + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::vector<std::string> lines;
    std::array<char, 4096> buf;
    while (fgets(buf.data(), buf.size(), pipe.get())) lines.emplace_back(buf.data());
    const int status = pclose(pipe.release());
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string end, errors;
    bool wonFirst = false, continued = false;
    for (const std::string& line : lines) {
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

}  // namespace
}  // namespace pb
