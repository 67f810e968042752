// The automation console end to end: through the console class on a real engine, and through the
// program itself with --script.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "platform/core/JsonRecord.h"
#include "platform/core/Template.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjection.h"
#include "round/Player.h"
#include "support/TestWorld.h"
#include "weapons/OverheatBar.h"

namespace pb {
namespace {

using nlohmann::json;

// Records its own callbacks in reflected fields, so a console answer shows how often frames,
// switches and calls reached it. The fields cover int, float, vector and string, each of which the
// console must turn into JSON and back.
class Counter : public Behaviour {
  public:
    int count = 0;
    int switchedOn = 0, switchedOff = 0;
    float step = 0.5f;
    Vector3 where;
    std::string label = "c";
    void Update() override { ++count; }
    void OnEnable() override { ++switchedOn; }
    void OnDisable() override { ++switchedOff; }
    // Changes the state and returns it in one call, so a test can check that the argument arrived
    // and that the result came back.
    int AddTwice(int n) { return count += 2 * n; }
    void Rename(const std::string& s) { label = s; }
    static void Fields(Reflect<Counter>& r) {
        r.Field("count", &Counter::count)
            .Field("switchedOn", &Counter::switchedOn)
            .Field("switchedOff", &Counter::switchedOff)
            .Field("step", &Counter::step)
            .Field("where", &Counter::where)
            .Field("label", &Counter::label)
            .Method("AddTwice", &Counter::AddTwice)
            .Method("Rename", &Counter::Rename);
    }
};

/// A Counter by another name: `find component:Counter` finds it too.
class Ticker : public Counter {
  public:
    // Takes over the reflection of Counter, which is why `Ticker.count` and `Ticker.switchedOff`
    // can be read though this class declares neither.
    static void Fields(Reflect<Ticker>& r) { r.Base<Counter>(); }
};

/// What the input layer shows the game each frame, for the input commands.
class InputProbe : public Behaviour {
  public:
    int touchesBegan = 0, touchesEnded = 0, firePresses = 0;
    bool fireHeld = false;
    Vector2 travelled;  ///< the sum of the first finger's moves, pixels, y up
    // Follows only the first finger. The comparisons add as 0 or 1, so the totals count the frames
    // in which a phase or a press was seen, and a press that wrongly lasted several frames would
    // show as a higher number.
    void Update() override {
        if (Input::touchCount() > 0) {
            const Touch t = Input::GetTouch(0);
            touchesBegan += t.phase == TouchPhase::Began;
            touchesEnded += t.phase == TouchPhase::Ended;
            // The moves add up to the whole way however many frames share it, so a drag can be
            // checked by its end point alone.
            travelled = travelled + t.deltaPosition;
        }
        firePresses += Bindings::Pressed("Fire");
        fireHeld = Bindings::Held("Fire");
    }
    static void Fields(Reflect<InputProbe>& r) {
        r.Field("touchesBegan", &InputProbe::touchesBegan)
            .Field("touchesEnded", &InputProbe::touchesEnded)
            .Field("firePresses", &InputProbe::firePresses)
            .Field("fireHeld", &InputProbe::fireHeld)
            .Field("travelled", &InputProbe::travelled);
    }
};

// Gives each test a fresh engine, an asset folder with a single scene named Box, and a console
// that has the game's own commands. The tests load Box themselves.
class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The scene file below names its components by these strings, so they have to be
        // registered before a test loads Box.
        ComponentRegistry::Add<Counter>("Counter");
        ComponentRegistry::Add<Ticker>("Ticker");
        ComponentRegistry::Add<InputProbe>("InputProbe");
        auto root = world.dataDir() / "assets";
        std::filesystem::create_directories(root / "scenes");
        // "Pool" holds three copies named alike, as the object pool makes them.
        std::ofstream(root / "scenes" / "Box.json") << R"({"objects": [
          {"name": "Game", "tag": "GameController", "components": [{"type": "Counter"}],
           "children": [{"name": "Hidden Child", "active": false}]},
          {"name": "Main Camera", "components": [{"type": "Ticker"}, {"type": "InputProbe"}]},
          {"name": "Pool", "children": [
            {"name": "Enemy", "tag": "Enemy"},
            {"name": "Enemy", "tag": "Enemy", "active": false, "components": [{"type": "Counter"}]},
            {"name": "Enemy", "tag": "Enemy", "children": [{"name": "Head"}]},
            {"name": "Gun"}]}]})";
        AssetPaths::SetRoot(root);
        GameSetup::AddConsoleCommands(console);
    }
    // The asset root is static and outlives the fixture. Left set, it would send later tests such
    // as ConsoleLevelTest to this folder, which has no SampleScene5.
    void TearDown() override { AssetPaths::SetRoot({}); }
    // The parse throws on text that is not JSON, so each command run through here is also checked
    // for a well-formed answer.
    json Run(const std::string& line) { return json::parse(console.Execute(line)); }
    /// Each line answers an error with a message.
    void ExpectErrors(std::initializer_list<const char*> lines) {
        for (const char* line : lines) {
            SCOPED_TRACE(line);
            json answer = Run(line);
            // A failed ASSERT leaves only this helper: the remaining lines are not run, but the
            // calling test goes on.
            ASSERT_TRUE(answer.contains("error"));
            EXPECT_FALSE(answer["error"].get<std::string>().empty());
        }
    }

    // Declared before the console, which is built on this world's engine and must be destroyed
    // before it.
    test::TestWorld world;
    AutomationConsole console{world.engine()};
};

TEST_F(ConsoleTest, DrivesAScene) {
    EXPECT_EQ(Run("load Box")["scene"], "Box");
    EXPECT_EQ(Run("frames 3")["frame"], 3);
    EXPECT_EQ(Run("get /Game Counter.count")["value"], 3)
        << "Start runs at the top of the first frame, then Update";
    // As a float, 0.24 is really about 0.239999995. Widened to double as it stands, it would not
    // compare equal to 0.24.
    EXPECT_EQ(Run("set /Game Counter.step 0.24")["value"], 0.24) << "floats come back in their shortest form";
    EXPECT_EQ(Run("set /Game Counter.where [1, 2.5, -3]")["value"], json::parse("[1.0, 2.5, -3.0]"));
    EXPECT_EQ(Run("set /Game Counter.label \"two words\"")["value"], "two words");
    // No frame has run since the count was read as 3, so the result is 3 + 2 * 10 = 23.
    EXPECT_EQ(Run("call /Game Counter.AddTwice [10]")["result"], 23);
    // AddTwice was given its argument in an array; Rename gets a bare value, so a single argument
    // needs no brackets. Rename returns nothing, and the answer is read through `ok`.
    EXPECT_EQ(Run("call /Game Counter.Rename \"x\"")["ok"], true);
    EXPECT_EQ(Run("get /Game Counter.label")["value"], "x");
    EXPECT_EQ(Run("find GameController")["objects"][0]["path"], "/Game");
    EXPECT_EQ(Run("find \"/Game/Hidden Child\"")["objects"][0]["active"], false);
    // Box.json lists no Transform for this object: `Transform` and `GameObject` address the object
    // itself, next to its listed components.
    EXPECT_EQ(Run("get /Game Transform.position")["value"], json::parse("[0.0, 0.0, 0.0]"));
    EXPECT_EQ(Run("set /Game GameObject.active false")["ok"], true);
    // The search by tag passes over inactive objects, so the object that was found a few steps
    // earlier is gone from the list.
    EXPECT_TRUE(Run("find GameController")["objects"].empty());
    EXPECT_EQ(Run("timescale 0.5")["timescale"], 0.5);
    double before = Run("status")["time"];
    // The wait counts game time. At a time scale of 0.5 this second takes two real ones, yet the
    // clock in `status` moves on by 1, give or take the one frame of 1/60 s that the check allows.
    Run("wait 1");
    EXPECT_NEAR(static_cast<double>(Run("status")["time"]) - before, 1.0, 1.0 / 60);
    EXPECT_EQ(Run("quit")["quit"], true);
    EXPECT_TRUE(console.quitRequested());
}

TEST_F(ConsoleTest, BadCommandsAnswerAnErrorAndTheConsoleGoesOn) {
    Run("load Box");
    ExpectErrors({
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
    });
    // The scene was loaded but no frame has run, so 0 also shows that `frames -1` and `frames
    // many` did not step the engine and that the refused AddTwice calls added nothing.
    EXPECT_EQ(Run("get /Game Counter.count")["value"], 0) << "nothing above changed the scene";
    // A load that fails must leave the current scene in place, so the name is still that of the
    // last good one.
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
    // The first answer also holds what was logged before, so the line is searched for and not
    // expected at a fixed place.
    json lines = Run("log")["lines"];
    for (auto& line : lines)
        seen = seen || line == "a line for the console";
    EXPECT_TRUE(seen) << lines.dump();
    EXPECT_TRUE(Run("log")["lines"].empty()) << "log returns only new lines";
    EXPECT_TRUE(Run("prefs")["prefs"].is_object());
}

// Keeps the order of the answer, because the cases compare whole lists. It expects a successful
// find, since operator[] on a const json object needs the key to exist.
std::vector<std::string> Paths(const json& answer) {
    std::vector<std::string> out;
    for (auto& o : answer["objects"])
        out.push_back(o["path"]);
    return out;
}

TEST_F(ConsoleTest, SameNamedSiblingsHaveTheirOwnPaths) {
    Run("load Box");
    struct Case {
        const char* line;
        std::vector<std::string> paths;
    };
    // The answer carries the index wherever siblings share a name, even if the request left it
    // out, so a returned path leads back to the same object. An inactive copy keeps its number:
    // Enemy[1] is off, and the third copy is still Enemy[2].
    const Case cases[] = {
        {"find /Pool/Enemy", {"/Pool/Enemy[0]"}},  // no place: the first
        {"find /Pool/Enemy[0]", {"/Pool/Enemy[0]"}},
        {"find /Pool/Enemy[1]", {"/Pool/Enemy[1]"}},  // inactive, still found by path
        {"find /Pool/Enemy[2]/Head", {"/Pool/Enemy[2]/Head"}},
        {"find /Pool/Enemy/Head", {"/Pool/Enemy[2]/Head"}},  // the first Enemy that has a Head
        {"find /Pool/Gun", {"/Pool/Gun"}},                   // a name no sibling shares stays bare
        {"find \"/Main Camera\"", {"/Main Camera"}},
        {"find Enemy", {"/Pool/Enemy[0]", "/Pool/Enemy[2]"}},                     // by tag: active ones
        {"find component:Counter", {"/Game", "/Main Camera", "/Pool/Enemy[1]"}},  // derived, inactive too
        {"find component:InputProbe", {"/Main Camera"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Paths(Run(c.line)), c.paths);
    }
    // The middle copy is the only Enemy with a Counter, so reading 5 back proves that `set` and
    // `get` both honoured the index. It is inactive too, which does not hinder access by path.
    EXPECT_EQ(Run("set /Pool/Enemy[1] Counter.count 5")["value"], 5);
    EXPECT_EQ(Run("get /Pool/Enemy[1] Counter.count")["value"], 5);
    EXPECT_EQ(Run("get /Pool/Enemy[1] GameObject.active")["value"], false);
    EXPECT_EQ(Run("get /Pool/Enemy[0] Counter.count")["error"], "/Pool/Enemy[0] has no component Counter");

    ExpectErrors({
        "find /Pool/Enemy[3]",  // only three
        "find /Pool/Enemy[x]",  // not a place: no object has that name
        "find \"/Main Camera",  // the quote is never closed
        "get \"/Main Camera Ticker.count",
        "find component:NoSuchType",
    });
    // ExpectErrors accepts any message; this one has to name the open quote, so that the user is
    // not sent looking for a missing object.
    EXPECT_NE(Run("find \"/Main Camera")["error"].get<std::string>().find("unterminated quote"),
              std::string::npos);
}

TEST_F(ConsoleTest, EnabledFlagsSwitchThroughTheBehaviour) {
    Run("load Box");
    Run("frames 1");
    // None of the Fields functions in this test lists `enabled`: it belongs to behaviours in
    // general, and the Ticker gets it without declaring it.
    EXPECT_EQ(Run("get \"/Main Camera\" Ticker.enabled")["value"], true);
    EXPECT_EQ(Run("set \"/Main Camera\" Ticker.enabled false")["ok"], true);
    EXPECT_EQ(Run("get \"/Main Camera\" Ticker.enabled")["value"], false);
    EXPECT_EQ(Run("get \"/Main Camera\" Ticker.switchedOff")["value"], 1) << "OnDisable ran";
    // The count is compared with its own earlier value and not with a fixed number, so the check
    // does not depend on how many updates came before.
    const int updates = Run("get \"/Main Camera\" Ticker.count")["value"];
    Run("frames 3");
    EXPECT_EQ(Run("get \"/Main Camera\" Ticker.count")["value"], updates)
        << "a disabled behaviour is not updated";
    Run("set \"/Main Camera\" Ticker.enabled true");
    // The first OnEnable came with the start of the scene and the second from this switch, which
    // makes 2.
    EXPECT_EQ(Run("get \"/Main Camera\" Ticker.switchedOn")["value"], 2) << "OnEnable ran again";
    // The flag takes only true or false; the number 1 is refused and not converted.
    EXPECT_TRUE(Run("set \"/Main Camera\" Ticker.enabled 1").contains("error"));
}

TEST_F(ConsoleTest, SharedStaticsAreReadSetAndResetAtSceneLoad) {
    Run("load Box");
    EXPECT_EQ(Run("static Player.aliveCountE1 4")["value"], 4);
    EXPECT_EQ(Player::aliveCountE1, 4);
    EXPECT_EQ(Run("static OverheatBar.heat 0.5")["value"], 0.5);
    EXPECT_EQ(OverheatBar::heat, 0.5f);
    // Read again after the other static was written, so the two are shown to be kept apart.
    EXPECT_EQ(Run("static Player.aliveCountE1")["value"], 4);
    json all = Run("statics")["statics"];
    for (const char* name :
         {"OverheatBar.heat", "Money.roundMoney", "Player.aliveCountE1", "Player.aliveCountE2",
          "Player.aliveCountE3", "Player.aliveCountE4", "Player.coinGoing", "WaveSpawner.chickens"})
        EXPECT_TRUE(all.contains(name)) << name;
    EXPECT_EQ(all["Player.aliveCountE1"], 4);
    // Both statics are non-zero at this point, 4 and 0.5, so the zeros read afterwards can only
    // come from the load.
    Run("load Box");
    EXPECT_EQ(Run("static Player.aliveCountE1")["value"], 0) << "a scene load starts the statics over";
    EXPECT_EQ(OverheatBar::heat, 0.0f);
    ExpectErrors({"static", "static Player.nope", "static Player.aliveCountE1 \"four\"",
                  "static Player.aliveCountE1 [1,"});
}

TEST_F(ConsoleTest, InputCommandsReachTheGameAsAPlayersWould) {
    Run("load Box");
    Run("frames 1");
    // From (100, 200) the finger moves by (50, -20) and ends at (150, 180). The answer counts 7
    // frames, two more than the 5 steps, which leaves room for putting the finger down and lifting
    // it. The command's y runs downwards, so -20 here reaches the game as +20.
    const json drag = Run("drag 100 200 50 -20 5");
    EXPECT_EQ(drag["to"], json::parse("[150.0, 180.0]"));
    EXPECT_EQ(drag["frames"], 7);
    const std::string probe = "get \"/Main Camera\" InputProbe.";
    EXPECT_EQ(Run(probe + "touchesBegan")["value"], 1);
    EXPECT_EQ(Run(probe + "touchesEnded")["value"], 1);
    EXPECT_EQ(Run(probe + "travelled")["value"], json::parse("[50.0, 20.0]"))
        << "the game's touches read y up";

    // The drag ran its own frames, while here the test steps them. The frame after `touch up`
    // matters: without it the probe would not see the touch end.
    Run("touch down 10 10");
    Run("touch move 20 10");
    Run("frames 2");
    Run("touch up");
    Run("frames 1");
    EXPECT_EQ(Run(probe + "touchesBegan")["value"], 2);
    EXPECT_EQ(Run(probe + "touchesEnded")["value"], 2);

    EXPECT_EQ(Run("action Fire down")["down"], true);
    Run("frames 3");
    EXPECT_EQ(Run(probe + "firePresses")["value"], 1) << "a held key is pressed once";
    EXPECT_EQ(Run(probe + "fireHeld")["value"], true);
    Run("action Fire up");
    Run("frames 1");
    EXPECT_EQ(Run(probe + "fireHeld")["value"], false);
    // The key is looked up from the binding, so the test holds whatever key Fire has. The action
    // was released and a frame has passed, so this counts as a second press and not as the first
    // one still held.
    Run("key " + std::string(Input::KeyName(InputInjection::KeyBoundTo("Fire"))) + " down");
    Run("frames 1");
    EXPECT_EQ(Run(probe + "firePresses")["value"], 2);
    Run("key " + std::string(Input::KeyName(InputInjection::KeyBoundTo("Fire"))) + " up");

    const json gyro = Run("gyro 30 10");
    EXPECT_EQ(gyro["yaw"], 30.0);
    EXPECT_EQ(gyro["pitch"], 10.0);
    // The turn is relative: the yaw goes from 30 to 30 - 40 = -10, which is given as 350, and the
    // pitch would reach 10 + 100 = 110 but is held at 85.
    EXPECT_EQ(Run("gyro turn -40 100")["yaw"], 350.0);
    EXPECT_EQ(Run("gyro")["pitch"], 85.0) << "the pitch stops at its limit";
    Run("gyro 0 0");

    // `touch move` and `touch up` are well formed but fail here because the finger was lifted
    // above. The other lines have a missing, negative, zero or non-numeric value, or a name that
    // does not exist.
    ExpectErrors({"drag 1 2 3", "drag -5 0 1 1", "drag 1 1 1 1 0", "drag 1 1 x 1", "touch move 1 1",
                  "touch up", "touch sideways 1 1", "gyro x 1", "gyro turn 1", "key NoSuchKey down",
                  "key Space sideways", "action NoSuchOperation down"});
}

TEST_F(ConsoleTest, StatusRecordAndErrorsSpeakPlainly) {
    Run("load Box");
    Run("timescale 0.5");
    // Sixty frames of 1/60 s are one real second, which at a time scale of 0.5 is half a second of
    // game time.
    const json status = Run("frames 60");
    EXPECT_NEAR(static_cast<double>(status["time"]), 0.5, 1e-6);
    EXPECT_NEAR(static_cast<double>(Run("status")["realtime"]), 1.0, 1e-6) << "real time is not scaled";

    // The save record's members come in its own field order, not sorted.
    const auto answer = nlohmann::ordered_json::parse(console.Execute("record"))["record"];
    // ordered_json keeps the members as they stand in the text, where plain json would sort them
    // and hide the order under test. A default record serves as the reference because only the
    // names are compared.
    const auto table = nlohmann::ordered_json::parse(JsonRecord::Write(Entries{}));
    std::vector<std::string> got, want;
    for (auto& [k, v] : answer.items())
        got.push_back(k);
    for (auto& [k, v] : table.items())
        want.push_back(k);
    EXPECT_EQ(got, want);
    // Guards the comparison above: if the field order happened to be alphabetical, a sorted answer
    // would pass it as well.
    EXPECT_FALSE(std::is_sorted(got.begin(), got.end()));

    // Neither the answer nor the log shows where the machine keeps its folders.
    const std::string error = Run("load NoSuchScene")["error"];
    // The message still has to say which file was not found, by its path below the asset root.
    EXPECT_NE(error.find("scenes/NoSuchScene.json"), std::string::npos) << error;
    std::string log;
    // Kept in a variable because operator[] returns a reference into the json object, and before
    // C++23 a range-for would not keep a temporary one alive through the loop.
    const nlohmann::json logged = Run("log");
    for (const auto& line : logged["lines"])
        log += line.get<std::string>() + "\n";
    for (const std::string& text : {error, log}) {
        EXPECT_EQ(text.find(world.dataDir().string()), std::string::npos) << text;
        EXPECT_EQ(text.find(AssetPaths::Root().string()), std::string::npos) << text;
    }
}

// Stands outside the ConsoleTest fixture, whose asset folder holds only Box; SampleScene5 comes
// from the default asset root. No frame is run, so the record must be written by the load itself.
TEST(ConsoleLevelTest, LoadingALevelSceneWritesItsLevelIntoTheRecord) {
    test::TestWorld world;
    AutomationConsole console{world.engine()};
    GameSetup::AddConsoleCommands(console);
    ASSERT_EQ(json::parse(console.Execute("load SampleScene5"))["scene"], "SampleScene5");
    const Entries e = sm::Load();
    EXPECT_EQ(e.SelectLevel, 6) << "level scene 5 is the map's sixth level";
    EXPECT_EQ(e.Scene5Active, 1);
}

/// Runs the real program with a script; returns its stdout lines and exit code.
std::pair<std::vector<std::string>, int> RunProgram(const std::string& args) {
    // The program's stderr is thrown away, so the lines hold nothing but the answers on stdout and
    // can be addressed by index.
    std::string cmd = std::string(PB_TEST_BINARY_DIR) + "/src/app/plumeblast " + args + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::vector<std::string> lines;
    std::array<char, 4096> buf;
    std::string current;
    // fgets hands over at most 4095 characters at a time, so a long JSON answer arrives in pieces
    // that are joined until the newline. A last piece without a newline is not returned.
    while (fgets(buf.data(), buf.size(), pipe.get())) {
        current += buf.data();
        if (!current.empty() && current.back() == '\n') {
            current.pop_back();
            lines.push_back(current);
            current.clear();
        }
    }
    // Released from the unique_ptr first, so that the pipe is closed only once. The close is done
    // by hand because its result holds the exit status, which the deleter would drop.
    int status = pclose(pipe.release());
    return {lines, WEXITSTATUS(status)};
}

TEST(ConsoleProgramTest, ScriptAnswersOneJsonLinePerCommand) {
    test::TestWorld world;
    auto script = world.dataDir() / "script.txt";
    // The third command is wrong on purpose, and the answer to `record` after it shows that the
    // script goes on. The sixth stands behind `quit` and must leave no answer.
    std::ofstream(script) << "status\nframes 5\nbogus\nrecord\nquit\nframes 1\n";
    auto [lines, code] =
        RunProgram("--headless --data-dir " + world.dataDir().string() + " --script " + script.string());
    ASSERT_EQ(lines.size(), 5u) << "quit ends the script";
    EXPECT_EQ(json::parse(lines[1])["frame"], 5);
    EXPECT_TRUE(json::parse(lines[2]).contains("error"));
    EXPECT_EQ(json::parse(lines[3])["record"]["MoneyBank"], 0);
    EXPECT_EQ(code, 1) << "a script with a failed command exits non-zero";
}

TEST(ConsoleProgramTest, ThePlainStartGoesThroughTheLaunchSceneIntoALevel) {
    test::TestWorld world;
    const std::string data = " --data-dir " + world.dataDir().string();
    auto [none, plainCode] = RunProgram("--headless --frames 5" + data);
    EXPECT_EQ(plainCode, 0);
    // The test reads what the other process saved: the program was given this world's data folder,
    // so both use the same record.
    EXPECT_EQ(sm::Load().launched, 1) << "the launch scene ran";
}

// A new player's whole way in: launch, the intro (skipped), level 1 played from its menu and won (the
// console clears its waves), the end screen's continue, and the dispatcher's choice of level 2.
TEST(ConsoleProgramTest, FromTheFirstLaunchAWonLevelOneContinuesIntoLevelTwo) {
    test::TestWorld world;
    auto script = world.dataDir() / "script.txt";
    // The numbers on the right are the places of the answers in `lines`, 13 in all. A command
    // added or removed shifts the indexes used in the checks below.
    std::ofstream(script) << "load LaunchScene\nframes 2\n"                                 // 0 1
                             "wait 1.5\nclick /IntroCanvas/Safe/SkipButton\nframes 2\n"     // 2 3 4
                             "wait 2.5\nclick /StartMenu/PlayButton\nwait 2\n"              // 5 6 7
                             "call /WaveController WaveSpawner.runWavesComplete\nwait 5\n"  // 8 9
                             "click /WaveController/DeathMenu/DeathItems/ContinueButton\n"  // 10
                             "wait 1\nget /LevelHud/Safe/LevelName Text.text\n";            // 11 12
    auto [lines, code] =
        RunProgram("--headless --data-dir " + world.dataDir().string() + " --script " + script.string());
    ASSERT_EQ(lines.size(), 13u);
    // A script with a failed command exits with 1, so 0 also means that each button was found
    // under its path and that each click and call was accepted.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(json::parse(lines[1])["scene"], "IntroScene") << "a first launch plays the intro";
    // Answer 4 belongs to the frames after the skip button, so the change of scene has to be
    // complete within those two frames.
    EXPECT_EQ(json::parse(lines[4])["scene"], "SampleScene") << "and then level 1";
    EXPECT_EQ(json::parse(lines[11])["scene"], "SampleScene2") << "continue after the win opens level 2";
    EXPECT_NE(lines[12].find("Level 2"), std::string::npos)
        << "whose round knows it is level 2: " << lines[12];
    const Entries e = sm::Load();
    EXPECT_EQ(e.lvlnum, 1);
    EXPECT_EQ(e.Scene2Active, 1);
    EXPECT_EQ(e.Scene1Active, 0);
    EXPECT_EQ(e.targetLvl, 1) << "level 1 is recorded as complete";
    EXPECT_EQ(e.MoneyBank, 10000) << "its reward is banked";
    EXPECT_EQ(e.update3, 4) << "the menu has started once";
}

TEST(ConsoleProgramTest, ValidateAssetsPassesOnTheShippedAssets) {
    auto [lines, code] = RunProgram("--validate-assets");
    std::string all;
    for (auto& l : lines)
        all += l + "\n";
    EXPECT_EQ(code, 0) << all;
    ASSERT_FALSE(lines.empty());
    // The verdict is the last line, so other output may come before it.
    EXPECT_EQ(lines.back(), "assets: no problems");
}

TEST(ConsoleProgramTest, BadOptionsPrintUsageAndFail) {
    auto [lines, code] = RunProgram("--no-such-option");
    // The code 2 sets a usage error apart from the 1 of a script with a failed command. Asking for
    // help is no error and gives 0, with the text on stdout.
    EXPECT_EQ(code, 2);
    auto [help, helpCode] = RunProgram("--help");
    EXPECT_EQ(helpCode, 0);
    ASSERT_FALSE(help.empty());
    EXPECT_EQ(help.front(), "Usage: plumeblast [options]");
}

}  // namespace
}  // namespace pb
