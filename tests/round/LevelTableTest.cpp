// The level table: the game's file and how a broken one is refused.
#include <gtest/gtest.h>

#include "round/LevelTable.h"

namespace pb {
namespace {

// Checks the level table from two sides: the loaded game table against a list of expected rows,
// and the parser against broken JSON texts. In the expected rows K stands for a number that the
// scene keeps, and ExpectSame turns it into a check that the loaded number is not given either.
// Problems come back as a list of strings, so an empty list means the table was accepted.
constexpr float K = LevelRow::kKeep;

/// Compares a number of a row with what is expected, a "keep" with a "keep".
void ExpectSame(float got, float want, const char* what) {
    // The expected value picks the branch, so a number found where K was expected fails, just as a
    // keep found where a number was expected does.
    if (LevelRow::Given(want))
        EXPECT_FLOAT_EQ(got, want) << what;
    else
        EXPECT_FALSE(LevelRow::Given(got)) << what << " should keep the scene's value";
}

TEST(LevelTableTest, TheGameFileHoldsTheTuningOfEveryMapLevel) {
    struct Row {
        int level;
        float count0, lower0, upper0, count1, lower1, upper1, run, chung;
        // An int compared exactly, outside ExpectSame, so K cannot stand in here; the rows without
        // a chance of their own expect -1.
        int e4;
        bool jumpers, bigs;
    };
    const Row rows[] = {
        {1, 3, 0.15f, 0.31f, 7, 0.3f, 0.7f, 2.03f, K, -1, false, false},
        {2, 4, 0.2f, 0.55f, 9, 0.2f, 0.78f, 2.08f, K, -1, true, false},
        {3, 3, 0.4f, 0.66f, 7, 0.5f, 0.92f, 2.11f, K, -1, true, false},
        {5, 3, 0.3f, 0.5f, 8, 0.5f, 0.9f, 2.1f, K, -1, false, false},
        {6, K, 0.2f, 0.5f, 9, 0.25f, 0.7f, 2.08f, K, -1, true, false},
        {7, K, 0.3f, 0.5f, 7, 0.6f, 0.9f, 2.05f, K, -1, true, false},
        {8, 3, 0.15f, 0.31f, 7, 0.3f, 0.7f, 2.03f, 0.8f, -1, false, true},
        {9, 3, 0.15f, 0.31f, 7, 0.22f, 0.8f, 2.03f, 0.9f, 2, false, true},
        {10, 4, 0.3f, 0.6f, 8, 0.21f, 0.94f, 2.1f, 0.85f, 2, false, true},
    };
    EXPECT_TRUE(LevelTable::Validate().empty());
    const LevelTable& table = LevelTable::Game();
    // Together with the Find calls below this pins the set of levels: a surplus row in the file
    // breaks the size, a missing one breaks its Find.
    EXPECT_EQ(table.levels.size(), std::size(rows));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        const LevelRow* row = table.Find(r.level);
        ASSERT_NE(row, nullptr);
        // Must stop the test on failure, because waves[0] and waves[1] are indexed right after it.
        ASSERT_EQ(row->waves.size(), 2u);
        ExpectSame(row->waves[0].count, r.count0, "count0");
        ExpectSame(row->waves[0].betweenLower, r.lower0, "lower0");
        ExpectSame(row->waves[0].betweenUpper, r.upper0, "upper0");
        ExpectSame(row->waves[1].count, r.count1, "count1");
        ExpectSame(row->waves[1].betweenLower, r.lower1, "lower1");
        ExpectSame(row->waves[1].betweenUpper, r.upper1, "upper1");
        ExpectSame(row->runSpeed, r.run, "runSpeed");
        ExpectSame(row->chungSpeed, r.chung, "chungSpeed");
        EXPECT_EQ(row->e4Chance, r.e4);
        EXPECT_EQ(row->jumpers, r.jumpers);
        EXPECT_EQ(row->bigChickens, r.bigs);
    }
    EXPECT_EQ(table.Find(4), nullptr) << "the boss level keeps its scene's values";
    EXPECT_EQ(table.Find(11), nullptr);
}

TEST(LevelTableTest, ABrokenTableIsRefusedWhole) {
    struct Case {
        const char* text;
        const char* says;
    };
    // The search is case sensitive, so the "runspeed" case passes only if the message repeats the
    // misspelt key as written, not the real field name.
    const Case cases[] = {
        {R"({"levels": [)", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"level": [{"mapLevel": 1}]})", "names no levels"},
        {R"({"levels": [{"mapLevel": 1, "runSpeed": "fast"}]})", "runSpeed"},
        {R"({"levels": [{"mapLevel": 1, "runspeed": 2}]})", "runspeed"},
        {R"({"levels": [{"mapLevel": 1, "jumpers": "yes"}]})", "jumpers"},
        {R"({"levels": [{"runSpeed": 2}]})", "levels[0]: needs its \"mapLevel\""},
        {R"({"levels": [{"mapLevel": 2}, {"mapLevel": 2}]})", "levels[1]: map level 2 has another row"},
        {R"({"levels": [{"mapLevel": 1, "waves": [{"count": -3}]}]})", "levels[0].waves[0].count"},
        {R"({"levels": [{"mapLevel": 1, "waves": [{"betweenLower": 0.5, "betweenUpper": 0.2}]}]})",
         "betweenLower is above betweenUpper"},
        {R"({"levels": [{"mapLevel": 1, "chungSpeed": 1e60}]})", "chungSpeed"},
        {R"({"levels": [{"mapLevel": 1, "e4Chance": -5}]})", "e4Chance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        const LevelTable table = LevelTable::Parse(c.text, "levels.json", problems);
        ASSERT_FALSE(problems.empty());
        bool named = false;
        // rfind from position 0 that returns 0 means "starts with", so one and the same problem
        // must open with the name given to Parse and also hold the expected words. Further
        // problems are allowed.
        for (const std::string& p : problems)
            named = named || (p.rfind("levels.json: ", 0) == 0 && p.find(c.says) != std::string::npos);
        EXPECT_TRUE(named) << problems.front();
        EXPECT_TRUE(table.levels.empty());
    }
    std::vector<std::string> problems;
    // The good row stands before the bad one, so keeping the rows read up to the first fault would
    // show up here.
    const LevelTable table = LevelTable::Parse(
        R"({"levels": [{"mapLevel": 3, "runSpeed": 2.5}, {"mapLevel": 4, "waves": [{"count": -1}]}]})",
        "levels.json", problems);
    EXPECT_FALSE(problems.empty());
    EXPECT_EQ(table.Find(3), nullptr) << "the good row of a broken file is not kept";
}

}  // namespace
}  // namespace pb
