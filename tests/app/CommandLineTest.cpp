// The window options: --window WxH and --fullscreen, their usage errors and their place in --help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace pb {
namespace {

// Each row is parsed on its own. Errors are matched by a part of their text, so the wording around
// that part may change without breaking a row.
TEST(CommandLineTest, WindowSizesAndTheirUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        // Not read in rows with an error, where the width is compared with 0 itself.
        int width, height;      ///< what a good size gives
        const char* errorPart;  ///< nullptr: no error
    } cases[] = {
        {{"--window", "1280x720"}, 1280, 720, nullptr},
        {{"--window", "720X1560"}, 720, 1560, nullptr},
        {{"--window", "2560x1080", "--fullscreen"}, 2560, 1080, nullptr},
        {{"--headless", "--window", "1024x768"}, 1024, 768, nullptr},  // sets the headless layout's screen
        {{"--window"}, 0, 0, "--window needs a size WxH"},
        {{"--window", "--bot"}, 0, 0, "--window needs a size WxH"},
        {{"--window", "1280"}, 0, 0, "got 1280"},
        {{"--window", "1280x"}, 0, 0, "got 1280x"},
        {{"--window", "x720"}, 0, 0, "got x720"},
        {{"--window", "1280x720x2"}, 0, 0, "got 1280x720x2"},
        {{"--window", "-1280x720"}, 0, 0, "each side 160 to 16384 pixels"},
        {{"--window", "100x720"}, 0, 0, "each side 160 to 16384 pixels"},
        {{"--window", "1280x99999"}, 0, 0, "each side 160 to 16384 pixels"},
        {{"--window", "wide"}, 0, 0, "got wide"},
        {{"--headless", "--fullscreen"}, 0, 0, "--fullscreen needs the window"},
    };
    for (const Case& c : cases) {
        const CommandLine cl = CommandLine::Parse(c.args);
        // Labels the row in a failure message; a lone --window has no second argument, so the
        // option itself is used.
        const std::string what = c.args.size() > 1 ? c.args[1] : c.args[0];
        if (!c.errorPart) {
            EXPECT_EQ(cl.error, "") << what;
            EXPECT_EQ(cl.windowWidth, c.width) << what;
            EXPECT_EQ(cl.windowHeight, c.height) << what;
        } else {
            EXPECT_NE(cl.error.find(c.errorPart), std::string::npos) << what << ": " << cl.error;
            // In 1280x99999 the width alone is within range, yet it must stay 0 because the height
            // is refused.
            EXPECT_EQ(cl.windowWidth, 0) << what << ": a bad size is not half applied";
        }
    }
    EXPECT_TRUE(CommandLine::Parse({"--fullscreen"}).fullscreen);
    EXPECT_FALSE(CommandLine::Parse({}).fullscreen);
    EXPECT_EQ(CommandLine::Parse({}).windowWidth, 0) << "no option: the window's default size";
    for (const char* option : {"--window WxH", "--fullscreen"})
        EXPECT_NE(CommandLine::Usage().find(option), std::string::npos) << option;
}

// Only the first row passes --bot, yet cl.bot is expected in each: --bot-levels switches the bot
// on by itself, even when its number is refused. A refused or missing number leaves the count at
// 1, the same as plain --bot, so 11 is not cut down to 10.
TEST(CommandLineTest, BotLevels) {
    const struct {
        std::vector<std::string> args;
        int levels;
        const char* errorPart;
    } cases[] = {
        {{"--bot"}, 1, nullptr},
        {{"--bot-levels", "2"}, 2, nullptr},
        {{"--bot-levels", "10"}, 10, nullptr},
        {{"--bot-levels", "0"}, 1, "from 1 to 10, got 0"},
        {{"--bot-levels", "11"}, 1, "from 1 to 10, got 11"},
        {{"--bot-levels", "two"}, 1, "got two"},
        {{"--bot-levels"}, 1, "--bot-levels needs a number"},
    };
    for (const auto& c : cases) {
        const CommandLine cl = CommandLine::Parse(c.args);
        EXPECT_TRUE(cl.bot) << c.args[0];
        EXPECT_EQ(cl.botLevels, c.levels) << c.args.back();
        // The flag and the count are checked in error rows too, so a parse that fails must still
        // leave both in the state the row gives.
        if (c.errorPart)
            EXPECT_NE(cl.error.find(c.errorPart), std::string::npos) << cl.error;
        else
            EXPECT_EQ(cl.error, "");
    }
    EXPECT_NE(CommandLine::Usage().find("--bot-levels N"), std::string::npos);
}

}  // namespace
}  // namespace pb
