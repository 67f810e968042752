/*
 * Checks a store of typed values kept in prefs.json inside the current data folder. The tests
 * compare two views of it: the static calls, and the bytes of the file, read or written directly
 * with the helpers. Reload connects the two, since it replaces what is in memory with what is on
 * disk. The store outlives a single test, so each fixture first points the data folder at a new
 * directory and then reloads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "StorageTestFolder.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PlayerPrefs.h"

namespace pb {
namespace {

using test::ReadAll;
using test::WriteAll;

class PlayerPrefsTest : public ::testing::Test {
  protected:
    // dir_ is built before SetUp runs, so this reload looks in the new, empty folder and drops
    // whatever an earlier test left in memory.
    void SetUp() override { PlayerPrefs::Reload(); }
    std::filesystem::path File() const { return dir_.path() / "prefs.json"; }

    test::StorageTestFolder dir_;
};

TEST_F(PlayerPrefsTest, ValuesOfEachTypeSurviveARestart) {
    PlayerPrefs::SetInt("timesAppOpen", 3);
    PlayerPrefs::SetInt("low", std::numeric_limits<int>::min());
    PlayerPrefs::SetFloat("rate", 0.24f);
    // This literal rounds to the smallest positive float, about 1.4e-45, so neither writing nor
    // parsing may flush it to zero.
    PlayerPrefs::SetFloat("tiny", 1e-45f);
    PlayerPrefs::SetString("UserAge", "21");
    PlayerPrefs::SetString("greeting", "Ça caquette 🐔 \"quoted\"\n");
    PlayerPrefs::SetString("", "empty key");

    PlayerPrefs::Reload();  // as on the next launch: only the file is left
    EXPECT_EQ(PlayerPrefs::GetInt("timesAppOpen"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("low"), std::numeric_limits<int>::min());
    // Compared exactly, not nearly: the decimal text in the file must lead back to the same float.
    EXPECT_EQ(PlayerPrefs::GetFloat("rate"), 0.24f);
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1e-45f);
    EXPECT_EQ(PlayerPrefs::GetString("UserAge"), "21");
    EXPECT_EQ(PlayerPrefs::GetString("greeting"), "Ça caquette 🐔 \"quoted\"\n");
    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
    EXPECT_TRUE(Log::All().empty());
}

TEST_F(PlayerPrefsTest, EveryChangeIsOnDiskWithoutSave) {
    PlayerPrefs::SetInt("trans", 1);
    EXPECT_EQ(ReadAll(File()), R"({"trans":{"int":1}})");
    // A new type under an old key replaces the entry, so the file does not list both int and
    // float.
    PlayerPrefs::SetFloat("trans", 2.5f);
    EXPECT_EQ(ReadAll(File()), R"({"trans":{"float":2.5}})");
    PlayerPrefs::DeleteKey("trans");
    // Deleting the last key leaves an empty object in the file; the file itself stays.
    EXPECT_EQ(ReadAll(File()), "{}");
}

TEST_F(PlayerPrefsTest, GettersReturnTheDefaultForMissingKeysAndOtherTypes) {
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", -7), -7);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "dflt"), "dflt");
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));

    PlayerPrefs::SetInt("n", 3);
    // The default 9 differs from the stored 3, so a silent conversion would show.
    EXPECT_EQ(PlayerPrefs::GetFloat("n", 9.0f), 9.0f) << "an int is not read as a float";
    EXPECT_EQ(PlayerPrefs::GetString("n", "d"), "d");
    EXPECT_TRUE(PlayerPrefs::HasKey("n"));

    PlayerPrefs::SetString("n", "3");  // replaces value and type
    EXPECT_EQ(PlayerPrefs::GetInt("n", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("n"), "3");
}

TEST_F(PlayerPrefsTest, DeletingKeysLasts) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::DeleteKey("b");
    // Deleting an unknown key must do no harm; a and c are still found after the reload.
    PlayerPrefs::DeleteKey("never-there");
    PlayerPrefs::Reload();
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_EQ(PlayerPrefs::ToJson(), "{}");
}

TEST_F(PlayerPrefsTest, ToJsonNamesTheTypeOfEachKeySortedByKey) {
    PlayerPrefs::SetString("name", "hé");
    PlayerPrefs::SetFloat("volume", 0.24f);
    PlayerPrefs::SetInt("age", 12);
    // Set as name, volume, age, but written as age, name, volume.
    EXPECT_EQ(PlayerPrefs::ToJson(), R"({"age":{"int":12},"name":{"string":"hé"},"volume":{"float":0.24}})");
}

TEST_F(PlayerPrefsTest, NonFiniteNumbersAreRefused) {
    PlayerPrefs::SetFloat("f", 1.0f);
    // A refused value leaves the earlier one in place, so f stays 1; g had none and stays absent.
    PlayerPrefs::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetFloat("g", std::numeric_limits<float>::infinity());
    EXPECT_EQ(Log::All().size(), 2u);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey("g"));
}

TEST_F(PlayerPrefsTest, FollowsTheDataFolderWithoutBeingTold) {
    PlayerPrefs::SetInt("where", 1);
    DataFolder::Set(dir_.path() / "second");
    // No Reload in between: the store has to notice the new folder by itself.
    EXPECT_FALSE(PlayerPrefs::HasKey("where"));
    PlayerPrefs::SetInt("where", 2);
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "second" / "prefs.json")) << "the folder is created";
    DataFolder::Set(dir_.path());
    // The 2 went into the second folder's file, so the first one still gives 1.
    EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
}

TEST_F(PlayerPrefsTest, ReloadPicksUpAFileChangedByAnotherProgram) {
    PlayerPrefs::SetInt("x", 1);
    WriteAll(File(), R"({"x":{"int":5},"y":{"string":"new"}})");
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 5);
    EXPECT_EQ(PlayerPrefs::GetString("y"), "new");
}

TEST_F(PlayerPrefsTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    // An empty file, an object cut off before its last brace, an array and plain text. The array
    // is valid JSON, which shows that the top level must be an object.
    for (const std::string bytes : {"", "{\"x\":{\"int\":5}", "[1,2]", "not json at all"}) {
        SCOPED_TRACE(bytes);
        // All rounds share one folder, so the last round's files must go before the names are
        // counted. Names() returns a copy, so removing files does not disturb the loop.
        for (const auto& name : dir_.Names())
            std::filesystem::remove(dir_.path() / name);
        WriteAll(File(), bytes);
        Log::Clear();
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::ToJson(), "{}");
        ASSERT_EQ(Log::All().size(), 1u);
        const auto names = dir_.Names();
        ASSERT_EQ(names.size(), 1u);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(names[0].rfind("prefs.json.damaged-", 0), 0u) << names[0];
        EXPECT_NE(Log::All()[0].find(names[0]), std::string::npos) << Log::All()[0];
        EXPECT_EQ(ReadAll(dir_.path() / names[0]), bytes);

        PlayerPrefs::SetInt("after", 1);  // and the store works as usual
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
    }
}

TEST_F(PlayerPrefsTest, BadEntriesAreDroppedOneByOne) {
    // Ten keys, two of them good. 3000000000 and its negative do not fit an int (limit
    // 2147483647), 1e39 is above the largest float (about 3.4e38), and "two" names two types at
    // once. The others lack a type, name an unknown one or hold a value that does not match it.
    WriteAll(File(), R"({"good":{"int":1},"bare":5,"big":{"int":3000000000},"neg":{"int":-3000000000},)"
                     R"("kind":{"bool":true},"two":{"int":1,"float":2},"wrong":{"float":"x"},)"
                     R"("huge":{"float":1e39},"text":{"string":7},"fine":{"float":0.5}})");
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::ToJson(), R"({"fine":{"float":0.5},"good":{"int":1}})");
    EXPECT_EQ(Log::All().size(), 8u) << "one line per dropped key";
    for (const char* key : {"bare", "big", "neg", "kind", "two", "wrong", "huge", "text"}) {
        bool named = false;
        // The key is searched with its quotes, so a short one such as big cannot match inside
        // another word.
        for (const auto& line : Log::All())
            named = named || line.find(std::string("\"") + key + "\"") != std::string::npos;
        EXPECT_TRUE(named) << key;
    }
    EXPECT_EQ(dir_.Names(), std::vector<std::string>{"prefs.json"}) << "not a damaged file";
}

}  // namespace
}  // namespace pb
