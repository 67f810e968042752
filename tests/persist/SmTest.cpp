/*
 * Checks how an Entries record is written to and read back from PBBat.comp4 in the data folder,
 * and what becomes of missing, damaged or partly wrong files. The fixture gives each test an empty
 * folder and a cleared log, so a test begins as a first launch. A test then plants a file with
 * sm::Save or WriteBytes, calls sm::Load, and judges the returned record, the files left behind
 * and the number of log lines. Since lines are counted, earlier ones must be cleared before a new
 * count.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "persist/sm.h"
#include "platform/core/JsonRecord.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"

namespace pb {
namespace {

using test::FilesContaining;
using test::ReadBytes;
using test::SameRecord;
using test::WriteBytes;

// Tells a load that found no file from one that found a damaged file, since both return a fresh
// record.
constexpr const char* kNoFile = "save file does not exist";

class SmTest : public ::testing::Test {
  protected:
    // Built from the scratch folder and not from DataFolder, so it keeps naming the same file
    // after a test points DataFolder elsewhere.
    std::filesystem::path SavePath() const { return folder_.path() / "PBBat.comp4"; }
    std::vector<std::string> DamagedFiles() const { return FilesContaining(folder_.path(), ".damaged-"); }

    test::ScratchDataFolder folder_;
};

// The file's member names, in the order the record declares them: the save format itself.
const std::vector<std::string> kMemberOrder = {
    "MoneyBank",
    "update3",
    "TotalKeys",
    "infinitMode",
    "bestChicken0",
    "bestChicken1",
    "bestChicken2",
    "bestChicken3",
    "bestChicken4",
    "bestChicken5",
    "bestChicken6",
    "bestChicken7",
    "bestChicken8",
    "bestChicken9",
    "lvlnum",
    "targetLvl",
    "WeaponActive",
    "HighFireRateTut",
    "screenTut",
    "Joy",
    "BossSeen",
    "BossMode",
    "SelectLevel",
    "stopLevels",
    "lvlEnvironment",
    "frNew",
    "frsnNew",
    "ohNew",
    "chNew",
    "hNew",
    "blNew",
    "dmNew",
    "saveSkyRot",
    "soundOff",
    "musicOff",
    "Sensitive",
    "SensWarning",
    "sharePopup",
    "diedInRow",
    "timesGameOpened",
    "reviewPopupShown",
    "RecentlySelectLevel",
    "RewardDay",
    "RewardClosed",
    "timeToPress",
    "rfLvl",
    "ohLvl",
    "hLvl",
    "chsnLvl",
    "rfsnLvl",
    "chLvl",
    "dmLvl",
    "blLvl",
    "chiLvl",
    "freLvl",
    "bestLvl",
    "adPlay",
    "reverseStopLevelUpdate",
    "InitGamesServiceOnce",
    "TimesLaunched",
    "SceneUfoActive",
    "SceneChungActive",
    "Scene1Active",
    "Scene3Active",
    "Scene4Active",
    "Scene2Active",
    "Scene5Active",
    "Scene6Active",
    "Scene7Active",
    "Scene8Active",
    "Scene9Active",
    "KeyLevel1",
    "KeyLevel2",
    "KeyLevel3",
    "KeyLevel4",
    "KeyLevel5",
    "KeyLevel6",
    "KeyLevel7",
    "KeyLevel8",
    "KeyLevel9",
    "KeyLevel10",
    "PolicyPopup",
    "PolicyPopup2",
    "readyForBossFIRST",
    "GDPR",
    "CCPA",
    "launched",
    "dailyBtnIndicator",
    "lookFailsafe",
    "dummyLvlSelect",
    "bossKilledNum",
    "glParts",
    "bonusGL",
    "notifOff",
    "appearOnceFailsafe",
    "ageUnder13",
    "appoInitCheck",
    "checkNoGyro",
    "lessA8",
    "lessA9",
    "timesAppReset",
    "noBanner",
    "appoInitOnStartAllowed",
    "freezeFirstBuy",
    "notifBodyTxt",
    "stopAdViaRC",
    "sdkLevel",
    "androidOptimiseSpec",
};

TEST_F(SmTest, FirstLaunchGivesAFreshRecordAndWritesNothing) {
    // Loading twice shows that the first load left no file behind: the second must log the missing
    // file again.
    const Entries a = sm::Load();
    const Entries b = sm::Load();
    EXPECT_TRUE(SameRecord(a, Entries{}));
    EXPECT_TRUE(SameRecord(b, Entries{}));
    EXPECT_EQ(Log::Count(kNoFile), 2u) << "one line per load";
    EXPECT_EQ(Log::All().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));

    sm::Save(a);
    Log::Clear();
    sm::Load();
    EXPECT_EQ(Log::Count(kNoFile), 0u) << "once saved, the file exists";
}

TEST_F(SmTest, FreshFileHasEveryMemberInOrderWithoutWhitespace) {
    sm::Save(Entries{});
    const std::string text = ReadBytes(SavePath());
    // rfind with start position 0 can only match at the very beginning, so this is a starts-with
    // check that gives 0 on success.
    EXPECT_EQ(text.rfind("{\"MoneyBank\":0,\"update3\":0,\"TotalKeys\":0,\"infinitMode\":0,", 0), 0u) << text;
    EXPECT_EQ(text.back(), '}');
    EXPECT_EQ(text.find_first_of(" \t\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"frNew\":0,"), std::string::npos) << "floats are plain numbers";
    EXPECT_NE(text.find("\"notifBodyTxt\":\"\","), std::string::npos) << "the empty text is written too";

    std::vector<std::string> members;
    // Matches a quoted name followed by a colon. The name needs at least one character, so the
    // empty value "" is never taken for a member.
    const std::regex member("\"([A-Za-z0-9]+)\":");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), member); it != std::sregex_iterator(); ++it)
        members.push_back((*it)[1]);
    EXPECT_EQ(members, kMemberOrder);
}

TEST_F(SmTest, EveryFieldSurvivesARoundTrip) {
    // Distinct non-zero values everywhere, so a field written under another's name shows up.
    Entries saved;
    // n goes up for every field, numeric or not, so the loop gives no two whole-number fields the
    // same value. n * 7 - 300 starts at -293 and skips zero, going from -6 at n = 42 to 1 at n =
    // 43; a zero would look like a field that was never loaded.
    int n = 1;
    for (const FieldInfo& f : TypeInfoOf<Entries>().fields) {
        void* p = f.address(&saved);
        if (f.kind == FieldKind::Int) *static_cast<int*>(p) = n * 7 - 300;
        if (f.kind == FieldKind::Float) *static_cast<float*>(p) = static_cast<float>(n) * 1.1f;
        ++n;
    }
    saved.frNew = 5.5f;
    saved.ohNew = 0.24f;
    saved.chNew = 0.02f;
    saved.frsnNew = 1.3f;
    saved.saveSkyRot = -1234.5678f;
    saved.dmNew = 1e38f;
    saved.blNew = 1e-45f;  // smallest subnormal
    saved.MoneyBank = INT_MAX;
    saved.TotalKeys = INT_MIN;
    saved.KeyLevel10 = -1;
    // Puts characters that a JSON string must escape (quote, backslash, tab, newline) next to
    // multi-byte UTF-8, which must pass through unescaped.
    saved.notifBodyTxt =
        "Les poulets sont de retour ! Ça caquette — 鶏が戻ってきた 🐔 \"quoted\" back\\slash\ttab\nline";

    sm::Save(saved);
    const Entries loaded = sm::Load();
    EXPECT_TRUE(SameRecord(loaded, saved));
    EXPECT_TRUE(Log::All().empty());

    const std::string text = ReadBytes(SavePath());
    EXPECT_NE(text.find("\"frNew\":5.5,"), std::string::npos) << text;
    // 0.24f is really about 0.2399999946; the file must hold the short decimal that reads back to
    // the same float, not the digits of the widened value.
    EXPECT_NE(text.find("\"ohNew\":0.24,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"MoneyBank\":2147483647,"), std::string::npos);
    EXPECT_NE(text.find("鶏が戻ってきた 🐔"), std::string::npos) << "UTF-8 stays as it is";
}

TEST_F(SmTest, ExtremeFloatsSurviveARoundTrip) {
    // The largest finite float is written as 3.4028235e+38, a decimal a little above the exact
    // value; reading must round it back to the float rather than call it out of range.
    Entries saved;
    saved.dmNew = std::numeric_limits<float>::max();
    saved.blNew = -std::numeric_limits<float>::max();
    // min() is the smallest positive normal float, about 1.18e-38, not the most negative one; that
    // is why the line above negates max().
    saved.chNew = std::numeric_limits<float>::min();
    sm::Save(saved);
    EXPECT_TRUE(SameRecord(sm::Load(), saved));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(Log::All().empty()) << Log::All().front();
}

TEST_F(SmTest, OlderFileWithMissingAndUnknownMembersLoads) {
    // The members stand in another order than the record's, and oldSettings holds a nested array
    // and object, so loading has to match by name and step over an unknown value as a whole.
    WriteBytes(SavePath(),
               "{\"retiredCounter\":9,\"KeyLevel9\":2,\"MoneyBank\":120,\"oldSettings\":{\"a\":[1,2,{}]},"
               "\"frNew\":6.3,\"notifBodyTxt\":\"hi\",\"update3\":4}");
    const Entries e = sm::Load();
    EXPECT_EQ(e.KeyLevel10, 0);
    EXPECT_EQ(e.KeyLevel9, 2);
    EXPECT_EQ(e.MoneyBank, 120);
    EXPECT_EQ(e.update3, 4);
    EXPECT_EQ(e.frNew, 6.3f);
    EXPECT_EQ(e.notifBodyTxt, "hi");
    EXPECT_EQ(e.TotalKeys, 0);
    EXPECT_TRUE(Log::All().empty()) << Log::All().front();
    EXPECT_TRUE(DamagedFiles().empty());
}

TEST_F(SmTest, LoadsAreIndependentAndTheLastSaveWins) {
    Entries first = sm::Load();
    Entries second = sm::Load();
    first.MoneyBank = 500;
    second.TotalKeys = 3;
    EXPECT_EQ(second.MoneyBank, 0);

    sm::Save(first);
    EXPECT_EQ(sm::Load().MoneyBank, 500);
    // second was loaded before first was saved, so it still has MoneyBank 0; saving it must
    // replace the 500 on disk.
    sm::Save(second);
    const Entries now = sm::Load();
    EXPECT_EQ(now.MoneyBank, 0) << "no merging";
    EXPECT_EQ(now.TotalKeys, 3);
    EXPECT_TRUE(SameRecord(now, second));
}

TEST_F(SmTest, SaveRecreatesADeletedDataFolder) {
    const auto nested = folder_.path() / "deeper" / "still";
    DataFolder::Set(nested);
    Entries e;
    e.MoneyBank = 42;
    sm::Save(e);
    // Takes two folder levels away, so the next save has to create both before it can write.
    std::filesystem::remove_all(folder_.path() / "deeper");

    e.MoneyBank = 43;
    sm::Save(e);
    EXPECT_TRUE(std::filesystem::exists(nested / "PBBat.comp4"));
    EXPECT_EQ(sm::Load().MoneyBank, 43);
    DataFolder::Set(folder_.path());
}

TEST_F(SmTest, FollowsTheDataFolder) {
    Entries e;
    e.MoneyBank = 7;
    sm::Save(e);
    DataFolder::Set(folder_.path() / "other");
    EXPECT_EQ(sm::Load().MoneyBank, 0);
    EXPECT_EQ(Log::Count(kNoFile), 1u);
    DataFolder::Set(folder_.path());
    EXPECT_EQ(sm::Load().MoneyBank, 7);
}

TEST_F(SmTest, EveryLoadSeesTheFileAsItIsNow) {
    Entries e;
    e.MoneyBank = 1;
    e.notifBodyTxt = "one";
    sm::Save(e);
    Entries mine = sm::Load();
    mine.MoneyBank = 99;  // the caller's copy only
    mine.notifBodyTxt = "changed";
    EXPECT_TRUE(SameRecord(sm::Load(), e));

    // Another program rewrites the file, even keeping its size.
    WriteBytes(SavePath(), "{\"MoneyBank\":2,\"notifBodyTxt\":\"two\"}");
    EXPECT_EQ(sm::Load().MoneyBank, 2);
    // Same length as the text before, with one digit changed: a cached record checked by file size
    // alone would still give 2.
    WriteBytes(SavePath(), "{\"MoneyBank\":3,\"notifBodyTxt\":\"two\"}");
    EXPECT_EQ(sm::Load().MoneyBank, 3);
    std::filesystem::remove(SavePath());
    EXPECT_EQ(sm::Load().MoneyBank, 0);
    EXPECT_EQ(Log::Count(kNoFile), 1u);
}

TEST_F(SmTest, DamagedFileIsMovedAsideAndAFreshRecordReturned) {
    const std::string good = [] {
        Entries e;
        e.MoneyBank = 12;
        e.notifBodyTxt = "x";
        return JsonRecord::Write(e);
    }();
    // bytes is a std::string with its own length because one case starts with a zero byte, where a
    // C string would end. The last two cases begin with a complete object, so the reader must also
    // check that nothing follows it.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated mid-write", good.substr(0, good.size() / 2)},
        {"cut before the closing brace", good.substr(0, good.size() - 1)},
        {"a JSON array", "[1,2,3]"},
        {"a JSON string", "\"MoneyBank\""},
        {"null", "null"},
        {"a number", "42"},
        {"not JSON", "MoneyBank=12"},
        {"binary junk", std::string("\0\xff\x01{", 4)},
        {"an object followed by junk", good + "}"},
        {"two objects", good + good},
    };
    // The cases share one folder, so each pass must leave no moved file behind for the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Log::Clear();
        WriteBytes(SavePath(), c.bytes);

        const Entries e = sm::Load();
        EXPECT_TRUE(SameRecord(e, Entries{}));
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
        const auto damaged = DamagedFiles();
        ASSERT_EQ(damaged.size(), 1u);
        const auto moved = folder_.path() / damaged[0];
        EXPECT_EQ(ReadBytes(moved), c.bytes) << "the damaged bytes are kept";
        const auto lines = Log::All();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(moved.string()), std::string::npos) << lines[0];

        // The game goes on: the next load is a plain first launch, and saving works.
        Log::Clear();
        sm::Load();
        EXPECT_EQ(Log::Count(kNoFile), 1u);
        Entries next;
        next.TotalKeys = 5;
        sm::Save(next);
        EXPECT_EQ(sm::Load().TotalKeys, 5);
        // Without this the next case would find two moved files and fail the count of 1.
        std::filesystem::remove(moved);
    }
}

TEST_F(SmTest, BadMembersKeepTheirFieldFreshAndTheRestLoads) {
    // Each value is wrong for its field's type or range. 2147483648 and -2147483649 lie one step
    // outside int; 18446744073709551615 is 2^64 - 1 and would become -1 if cut to 32 bits; 1e39
    // fits a double but not a float, whose limit is about 3.4e38.
    const struct {
        const char* field;
        const char* value;
    } bad[] = {
        {"MoneyBank", "\"lots\""},
        {"TotalKeys", "2147483648"},
        {"update3", "-2147483649"},
        {"bestChicken3", "18446744073709551615"},
        {"Joy", "1.5"},
        {"BossSeen", "null"},
        {"hNew", "true"},
        {"KeyLevel1", "[1]"},
        {"KeyLevel10", "{\"keys\":3}"},
        {"frNew", "\"fast\""},
        {"frsnNew", "1e39"},
        {"notifBodyTxt", "5"},
    };
    // Good members stand before and after the bad ones, so the result also shows that reading goes
    // on past a bad value. Both int limits must be accepted exactly.
    std::string text =
        "{\"infinitMode\":1,\"targetLvl\":2147483647,\"WeaponActive\":-2147483648,\"ohNew\":0.3";
    for (const auto& b : bad)
        text += std::string(",\"") + b.field + "\":" + b.value;
    text += ",\"lvlnum\":7,\"dmNew\":15,\"stopAdViaRC\":1}";
    WriteBytes(SavePath(), text);

    const Entries e = sm::Load();
    Entries expected;
    expected.infinitMode = 1;
    expected.targetLvl = INT_MAX;
    expected.WeaponActive = INT_MIN;
    expected.ohNew = 0.3f;
    expected.lvlnum = 7;
    expected.dmNew = 15.0f;  // a whole number is fine for a floating-point field
    expected.stopAdViaRC = 1;
    EXPECT_TRUE(SameRecord(e, expected));

    const auto lines = Log::All();
    EXPECT_EQ(lines.size(), std::size(bad)) << "one line per bad member";
    // The colon is part of the search, so a line about KeyLevel10 cannot pass for one about
    // KeyLevel1.
    for (const auto& b : bad) {
        bool named = false;
        for (const auto& line : lines)
            named = named || line.find(std::string(b.field) + ":") != std::string::npos;
        EXPECT_TRUE(named) << b.field;
    }
    EXPECT_TRUE(DamagedFiles().empty()) << "a bad member does not make the file damaged";
    Log::Clear();
    // Loading must not rewrite the file, so a second load gives the same record and the same
    // number of lines.
    EXPECT_TRUE(SameRecord(sm::Load(), expected));
    EXPECT_EQ(Log::All().size(), std::size(bad)) << "reported again on every load";
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
}

TEST_F(SmTest, FailedSaveKeepsTheOldRecord) {
    Entries e;
    e.MoneyBank = 9;
    sm::Save(e);
    // A folder where the data folder should be makes every write fail.
    const auto blocked = folder_.path() / "blocked";
    // The save path itself becomes a folder with something in it, which a file can neither be
    // written to nor renamed over.
    std::filesystem::create_directories(blocked / "PBBat.comp4" / "child");
    DataFolder::Set(blocked);
    Log::Clear();
    // The failure must show as one log line and not as an exception, which would end the test
    // here.
    sm::Save(e);
    EXPECT_EQ(Log::All().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "PBBat.comp4"));
    EXPECT_EQ(FilesContaining(blocked, ".tmp").size(), 0u) << "the temporary file is removed";

    DataFolder::Set(folder_.path());
    EXPECT_EQ(sm::Load().MoneyBank, 9);
}

}  // namespace
}  // namespace pb
