// The automation console end to end: through the console class on a real engine, and through the
// program itself with --script.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "persist/Entries.h"
#include "persist/sm.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

using nlohmann::json;

class Counter : public Behaviour {
  public:
    int count = 0;
    float step = 0.5f;
    Vector3 where;
    std::string label = "c";
    void Update() override { ++count; }
    int AddTwice(int n) { return count += 2 * n; }
    void Rename(const std::string& s) { label = s; }
    static void Fields(Reflect<Counter>& r) {
        r.Field("count", &Counter::count)
            .Field("step", &Counter::step)
            .Field("where", &Counter::where)
            .Field("label", &Counter::label)
            .Method("AddTwice", &Counter::AddTwice)
            .Method("Rename", &Counter::Rename);
    }
};

class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ComponentRegistry::Add<Counter>("Counter");
        auto root = world.dataDir() / "assets";
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "scenes" / "Box.json") << R"({"objects": [
          {"name": "Game", "tag": "GameController", "components": [{"type": "Counter"}],
           "children": [{"name": "Hidden Child", "active": false}]}]})";
        AssetPaths::SetRoot(root);
        GameSetup::AddConsoleCommands(console);
    }
    void TearDown() override { AssetPaths::SetRoot({}); }
    json Run(const std::string& line) { return json::parse(console.Execute(line)); }

    test::TestWorld world;
    AutomationConsole console{world.engine()};
};

TEST_F(ConsoleTest, DrivesAScene) {
    EXPECT_EQ(Run("load Box")["scene"], "Box");
    EXPECT_EQ(Run("frames 3")["frame"], 3);
    EXPECT_EQ(Run("get /Game Counter.count")["value"], 3)
        << "Start runs at the top of the first frame, then Update";
    EXPECT_EQ(Run("set /Game Counter.step 0.24")["value"], 0.24) << "floats come back in their shortest form";
    EXPECT_EQ(Run("set /Game Counter.where [1, 2.5, -3]")["value"], json::parse("[1.0, 2.5, -3.0]"));
    EXPECT_EQ(Run("set /Game Counter.label \"two words\"")["value"], "two words");
    EXPECT_EQ(Run("call /Game Counter.AddTwice [10]")["result"], 23);
    EXPECT_EQ(Run("call /Game Counter.Rename \"x\"")["ok"], true);
    EXPECT_EQ(Run("get /Game Counter.label")["value"], "x");
    EXPECT_EQ(Run("find GameController")["objects"][0]["path"], "/Game");
    EXPECT_EQ(Run("find \"/Game/Hidden Child\"")["objects"][0]["active"], false);
    EXPECT_EQ(Run("get /Game Transform.position")["value"], json::parse("[0.0, 0.0, 0.0]"));
    EXPECT_EQ(Run("set /Game GameObject.active false")["ok"], true);
    EXPECT_TRUE(Run("find GameController")["objects"].empty());
    EXPECT_EQ(Run("timescale 0.5")["timescale"], 0.5);
    double before = Run("status")["time"];
    Run("wait 1");
    EXPECT_NEAR(static_cast<double>(Run("status")["time"]) - before, 1.0, 1.0 / 60);
    EXPECT_EQ(Run("quit")["quit"], true);
    EXPECT_TRUE(console.quitRequested());
}

TEST_F(ConsoleTest, BadCommandsAnswerAnErrorAndTheConsoleGoesOn) {
    Run("load Box");
    const char* bad[] = {
        "bogus",
        "load",
        "load NoSuchScene",
        "frames -1",
        "frames many",
        "get /Nowhere Counter.count",
        "get /Game Counter",
        "get /Game Counter.nope",
        "get /Game Missing.count",
        "set /Game Counter.count \"text\"",
        "set /Game Counter.count [1,",
        "set /Game Counter.count",
        "call /Game Counter.AddTwice",
        "call /Game Counter.AddTwice [\"x\"]",
        "call /Game Counter.Nope",
        "timescale -3",
        "click /Game",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        json answer = Run(line);
        ASSERT_TRUE(answer.contains("error"));
        EXPECT_FALSE(answer["error"].get<std::string>().empty());
    }
    EXPECT_EQ(Run("get /Game Counter.count")["value"], 0) << "nothing above changed the scene";
    EXPECT_EQ(world.engine().sceneName(), "Box");
}

TEST_F(ConsoleTest, ReadsTheSaveRecordPrefsAndLog) {
    Entries e;
    e.MoneyBank = 1234;
    e.frNew = 5.5f;
    sm::Save(e);
    json record = Run("record")["record"];
    EXPECT_EQ(record["MoneyBank"], 1234);
    EXPECT_EQ(record["frNew"], 5.5);
    Log::Info("a line for the console");
    bool seen = false;
    json lines = Run("log")["lines"];
    for (auto& line : lines)
        seen = seen || line == "a line for the console";
    EXPECT_TRUE(seen) << lines.dump();
    EXPECT_TRUE(Run("log")["lines"].empty()) << "log returns only new lines";
    EXPECT_TRUE(Run("prefs")["prefs"].is_object());
}

/// Runs the real program with a script; returns its stdout lines and exit code.
std::pair<std::vector<std::string>, int> RunProgram(const std::string& args) {
    std::string cmd = std::string(PB_TEST_BINARY_DIR) + "/src/app/plumeblast " + args + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::vector<std::string> lines;
    std::array<char, 4096> buf;
    std::string current;
    while (fgets(buf.data(), buf.size(), pipe.get())) {
        current += buf.data();
        if (!current.empty() && current.back() == '\n') {
            current.pop_back();
            lines.push_back(current);
            current.clear();
        }
    }
    int status = pclose(pipe.release());
    return {lines, WEXITSTATUS(status)};
}

TEST(ConsoleProgramTest, ScriptAnswersOneJsonLinePerCommand) {
    test::TestWorld world;
    auto script = world.dataDir() / "script.txt";
    std::ofstream(script) << "status\nframes 5\nbogus\nrecord\nquit\nframes 1\n";
    auto [lines, code] =
        RunProgram("--headless --data-dir " + world.dataDir().string() + " --script " + script.string());
    ASSERT_EQ(lines.size(), 5u) << "quit ends the script";
    EXPECT_EQ(json::parse(lines[1])["frame"], 5);
    EXPECT_TRUE(json::parse(lines[2]).contains("error"));
    EXPECT_EQ(json::parse(lines[3])["record"]["MoneyBank"], 0);
    EXPECT_EQ(code, 1) << "a script with a failed command exits non-zero";
}

TEST(ConsoleProgramTest, ValidateAssetsPassesOnTheShippedAssets) {
    auto [lines, code] = RunProgram("--validate-assets");
    std::string all;
    for (auto& l : lines)
        all += l + "\n";
    EXPECT_EQ(code, 0) << all;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "assets: no problems");
}

TEST(ConsoleProgramTest, BadOptionsPrintUsageAndFail) {
    auto [lines, code] = RunProgram("--no-such-option");
    EXPECT_EQ(code, 2);
    auto [help, helpCode] = RunProgram("--help");
    EXPECT_EQ(helpCode, 0);
    ASSERT_FALSE(help.empty());
    EXPECT_EQ(help.front(), "Usage: plumeblast [options]");
}

}  // namespace
}  // namespace pb
