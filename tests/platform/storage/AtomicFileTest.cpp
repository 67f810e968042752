/*
 * Checks that a write either replaces its whole target or changes nothing, that reading a missing
 * file is a quiet result, and that moving a file aside picks a free name. Each test gets its own
 * temporary folder, and setting that up also clears the log, so log counts start at zero. Results
 * are checked by return value, by the bytes read back with a plain stream, and by the folder
 * listing, where a leftover temporary file would show.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "StorageTestFolder.h"

namespace pb {
namespace {

using test::ReadAll;
using test::WriteAll;

class AtomicFileTest : public ::testing::Test {
  protected:
    test::StorageTestFolder dir_;
};

TEST_F(AtomicFileTest, WriteReplacesTheWholeFileAndLeavesNothingElse) {
    const auto path = dir_.path() / "record.json";
    // The explicit length keeps the embedded zero byte: a, zero, b, 0xff and newline make 5.
    // Without it the string would end after the a.
    const std::string binary("a\0b\xff\n", 5);
    for (bool sync : {true, false}) {
        SCOPED_TRACE(sync ? "Write" : "WriteNoSync");
        auto write = [&](std::string_view bytes) {
            return sync ? AtomicFile::Write(path, bytes) : AtomicFile::WriteNoSync(path, bytes);
        };
        // Long before short: writing 5 bytes over 10000 in place would leave 9995 old ones behind.
        ASSERT_TRUE(write(std::string(10000, 'x')));
        ASSERT_TRUE(write(binary));
        EXPECT_EQ(ReadAll(path), binary) << "a shorter text leaves no tail of the longer one";
        EXPECT_EQ(AtomicFile::Read(path), binary);
        ASSERT_TRUE(write(""));
        // An empty file is a value holding an empty string, which differs from the nullopt of a
        // missing file.
        EXPECT_EQ(AtomicFile::Read(path), "");
        EXPECT_EQ(dir_.Names(), std::vector<std::string>{"record.json"}) << "no temporary file is left";
    }
    EXPECT_TRUE(Log::All().empty());
}

TEST_F(AtomicFileTest, WriteCreatesMissingFolders) {
    const auto path = dir_.path() / "a" / "b" / "c.txt";
    ASSERT_TRUE(AtomicFile::Write(path, "hello"));
    EXPECT_EQ(ReadAll(path), "hello");
    ASSERT_TRUE(AtomicFile::WriteNoSync(dir_.path() / "d" / "e.txt", "hi"));
    EXPECT_EQ(ReadAll(dir_.path() / "d" / "e.txt"), "hi");
}

TEST_F(AtomicFileTest, FailedWriteLogsOnceAndLeavesEverythingAsItWas) {
    // The target is a folder with content: the rename over it must fail.
    const auto blocked = dir_.path() / "save";
    std::filesystem::create_directories(blocked / "inside");
    // A folder that would have to be made inside a plain file.
    WriteAll(dir_.path() / "plain", "keep");
    const std::filesystem::path targets[] = {blocked, dir_.path() / "plain" / "x.json"};
    for (const auto& target : targets) {
        SCOPED_TRACE(target.string());
        Log::Clear();
        EXPECT_FALSE(AtomicFile::Write(target, "new bytes"));
        EXPECT_FALSE(AtomicFile::WriteNoSync(target, "new bytes"));
        // One line from each of the two calls; the log is cleared per target, so the count does
        // not grow over the loop.
        ASSERT_EQ(Log::All().size(), 2u);
        EXPECT_NE(Log::All()[0].find(target.string()), std::string::npos) << Log::All()[0];
    }
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
    EXPECT_EQ(ReadAll(dir_.path() / "plain"), "keep");
    EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"plain", "save"})) << "temporary files are removed";
}

TEST_F(AtomicFileTest, ReadOfAMissingFileIsQuiet) {
    EXPECT_EQ(AtomicFile::Read(dir_.path() / "nothing"), std::nullopt);
    EXPECT_EQ(AtomicFile::Read(dir_.path() / "no" / "such" / "folder"), std::nullopt);
    // Has to come before the folder read below, which adds a line of its own.
    EXPECT_TRUE(Log::All().empty());
    // A folder is not a file: no content, and the log says why.
    EXPECT_EQ(AtomicFile::Read(dir_.path()), std::nullopt);
    EXPECT_EQ(Log::All().size(), 1u);
}

// Formats local time as eight digits, a dash and six digits, the form expected after ".damaged-".
// The decoys below block the move only if both sides use the same clock and layout.
std::string Stamp(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

TEST_F(AtomicFileTest, MoveAsideKeepsTheBytesUnderANewNameAndNeverOverwrites) {
    const auto path = dir_.path() / "PBBat.comp4";
    WriteAll(path, "first");
    const auto moved = AtomicFile::MoveAside(path);
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.parent_path(), dir_.path());
    EXPECT_TRUE(
        std::regex_match(moved.filename().string(), std::regex(R"(PBBat\.comp4\.damaged-\d{8}-\d{6})")))
        << moved;
    EXPECT_EQ(ReadAll(moved), "first");
    EXPECT_FALSE(std::filesystem::exists(path));

    // Take the plain name and "-2" for this second and the next few, so the move has to pick "-3".
    const std::time_t now = std::time(nullptr);
    // Three seconds with two suffixes give six names, so the move still meets taken names if the
    // clock ticks over once or twice.
    for (std::time_t t = now; t < now + 3; ++t)
        for (const char* suffix : {"", "-2"}) {
            const auto taken = dir_.path() / ("PBBat.comp4.damaged-" + Stamp(t) + suffix);
            // The first moved file may already hold one of these names; skipping it keeps its
            // bytes for the check below.
            if (!std::filesystem::exists(taken)) WriteAll(taken, "decoy");
        }
    WriteAll(path, "second");
    const auto third = AtomicFile::MoveAside(path);
    ASSERT_FALSE(third.empty());
    EXPECT_TRUE(
        std::regex_match(third.filename().string(), std::regex(R"(PBBat\.comp4\.damaged-\d{8}-\d{6}-3)")))
        << third;
    EXPECT_EQ(ReadAll(third), "second");
    EXPECT_EQ(ReadAll(moved), "first");
    // Apart from the two moved files only decoys are left, and each must still hold its own bytes.
    for (const auto& name : dir_.Names()) {
        if (dir_.path() / name != moved && dir_.path() / name != third) {
            EXPECT_EQ(ReadAll(dir_.path() / name), "decoy") << name;
        }
    }
    EXPECT_TRUE(Log::All().empty());
}

TEST_F(AtomicFileTest, MoveAsideOfAMissingFileFailsWithALogLine) {
    // An empty path is how MoveAside reports failure.
    EXPECT_TRUE(AtomicFile::MoveAside(dir_.path() / "gone").empty());
    EXPECT_EQ(Log::All().size(), 1u);
    EXPECT_TRUE(dir_.Names().empty());
}

}  // namespace
}  // namespace pb
