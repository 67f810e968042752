// End to end: the real program plays a whole headless round of map level 1 with the bot, from the
// start menu's PLAY to the round's end, through the same inputs a player uses.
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

TEST(BotRoundTest, MapLevelOnePlayedByTheBotReachesItsEndWithoutErrors) {
    test::TestWorld world;  // a fresh data folder
    Entries e;
    e.SelectLevel = 1;
    e.Scene1Active = 1;
    sm::Save(e);
    const std::string cmd = std::string(PB_TEST_BINARY_DIR) +
                            "/src/app/plumeblast --headless --bot --scene SampleScene --seed 7 --frames 216000 "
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
    for (const std::string& line : lines) {
        if (line.rfind("bot: round over", 0) == 0) end = line;
        if (line.rfind("error", 0) == 0) errors += line;
    }
    EXPECT_NE(end, "") << "the round ended (won or lost for good)";
    EXPECT_EQ(errors, "");
    // A lost round banks its coins; a won one at least played its waves: either way the record moved on.
    const Entries after = sm::Load();
    EXPECT_TRUE(after.MoneyBank > 0 || end.find("won") != std::string::npos) << end;
}

}  // namespace
}  // namespace pb
