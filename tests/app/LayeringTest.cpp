// The game folders' one direction: the real tree keeps it, and the check catches a backwards
// include, an undeclared use and a cycle in a small tree laid out like src/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "LayeringCheck.h"

namespace pb::test {
namespace {

namespace fs = std::filesystem;

// Runs on the real src folder and turns each problem into a failure of its own, so one run shows
// them all.
TEST(LayeringTest, TheSourceTreeKeepsTheFoldersOneDirection) {
    const LayeringCheck check(fs::path(PB_SOURCE_DIR) / "src");
    for (const std::string& p : check.Problems())
        ADD_FAILURE() << p;
    EXPECT_FALSE(check.Reachable("round").count("weapons")) << "the round core sits below the weapons";
    EXPECT_TRUE(check.Reachable("frontend").count("round")) << "through boss, enemies and weapons";
}

// Builds a small tree in which enemies and weapons use round, and round uses persist. Only the
// text of the includes matters, so headers such as persist/sm.h are named without being created.
class LayeringFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep tests running at the same time out of each other's tree.
        root = fs::temp_directory_path() / ("pb-layering-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same id may have left.
        fs::remove_all(root);
        Folder("platform", "");
        Folder("persist", "pb_game_library(persist)");
        Folder("round", "pb_game_library(round USES persist)");
        Folder("enemies", "pb_game_library(enemies USES round)");
        Folder("weapons", "pb_game_library(weapons USES round)");
        Folder("app", "");
        Write("round/Player.h",
              "#pragma once\n#include \"persist/sm.h\"\n#include \"platform/core/Behaviour.h\"\n");
        Write("enemies/Target.cpp",
              "#include \"enemies/Target.h\"\n#include \"round/Player.h\"\n#include <vector>\n");
        // weapons declares only round, so its include of persist passes only through the closure
        // of uses.
        Write("weapons/Gun.cpp", "#include \"persist/sm.h\"\n#include \"round/HitReceiver.h\"\n");
        Write("app/main.cpp", "#include \"weapons/Gun.h\"\n#include \"enemies/Target.h\"\n");
    }
    void TearDown() override { fs::remove_all(root); }
    // Empty cmake text means no CMakeLists.txt at all, which is right for platform and app but a
    // fault for a game folder.
    void Folder(const std::string& name, const std::string& cmake) {
        fs::create_directories(root / name);
        if (!cmake.empty()) Write(name + "/CMakeLists.txt", cmake + "\n");
    }
    void Write(const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        // Replaces an existing file, which lets a test swap a declaration. The temporary stream
        // closes at the end of the statement, so the text is on disk before a check reads it.
        std::ofstream(root / file) << text;
    }
    // Builds a new check each time, so declarations changed since the last call are seen.
    std::vector<std::string> Problems() const { return LayeringCheck(root).Problems(); }
    fs::path root;
};

TEST_F(LayeringFixture, AWellOrderedTreeHasNoProblem) {
    // The message is evaluated only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(Problems().empty()) << Problems().front();
}

TEST_F(LayeringFixture, EachKindOfFaultIsReportedWithItsPlace) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"round/WaveSpawner.cpp", "#include \"round/Player.h\"\n#include \"weapons/Gun.h\"\n",
         "round/WaveSpawner.cpp:2: includes weapons/Gun.h, but round uses only persist"},
        {"enemies/Chicken.cpp", "#include \"weapons/Crosshair.h\"\n",
         "enemies/Chicken.cpp:1: includes weapons/Crosshair.h, but enemies uses only persist, round"},
        {"platform/core/Engine.cpp", "#include \"round/Player.h\"\n",
         "platform/core/Engine.cpp:1: includes round/Player.h, but platform (the engine layer) includes no "
         "game"},
        {"weapons/Ray.cpp", "#include <btBulletDynamicsCommon.h>\n",
         "weapons/Ray.cpp:1: includes <btBulletDynamicsCommon.h>; only the engine layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Write(c.file, c.text);
        const auto problems = Problems();
        // Exactly one problem also shows that the rest of the tree stays quiet; removing the file
        // below keeps that true for the next case.
        ASSERT_EQ(problems.size(), 1u);
        // Compares only the start of the message, as some expected texts stop before its end.
        EXPECT_EQ(problems[0].rfind(c.expected, 0), 0u) << problems[0];
        fs::remove(root / c.file);
    }
}

TEST_F(LayeringFixture, UndeclaredUsesAndCyclesAreReported) {
    // Closes the ring persist, enemies, round, persist. The weapons folder leads into it too, yet
    // the cycle is expected once.
    Write("persist/CMakeLists.txt", "pb_game_library(persist USES enemies)\n");
    Write("weapons/CMakeLists.txt", "pb_game_library(weapons USES round sound)\n");
    Folder("boss", "");
    const auto problems = Problems();
    // The fixed positions below rely on the sorted report: "boss", then "the game folders", then
    // "weapons".
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0], "boss/CMakeLists.txt: no pb_game_library(boss ...) declares what the folder uses");
    EXPECT_NE(problems[1].find("cycle: "), std::string::npos) << problems[1];
    EXPECT_EQ(problems[2], "weapons/CMakeLists.txt: uses \"sound\", which is no game folder");
}

}  // namespace
}  // namespace pb::test
