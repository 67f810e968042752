// The automation console's click/press/release end to end: a scene file with buttons whose bindings
// come from JSON, driven through the console class and through the program itself.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "app/GameSetup.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/AssetPaths.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

using nlohmann::json;

// Screen 1280×720, canvas units = pixels. Play sets the title through a reflected method; Fire shows
// a marker while it is held; the rest are there to be refused.
const char* const kScene = R"({"name": "Menu", "objects": [
  {"name": "Marker", "active": false},
  {"name": "Game"},
  {"name": "Canvas", "components": [{"type": "RectTransform"},
                                    {"type": "Canvas", "referenceResolution": [1280, 720]}],
   "children": [
    {"name": "Title", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                      "pivot": [0.5, 1], "sizeDelta": [600, 80]},
                                     {"type": "Text", "text": "Plumeblast", "fontSize": 48}]},
    {"name": "Play", "components": [
      {"type": "RectTransform", "sizeDelta": [240, 90]},
      {"type": "Image", "sprite": "rounded", "imageType": 1},
      {"type": "Button", "onClick": [{"target": "/Canvas/Title", "method": "Text.SetText", "argument": "Go!"},
                                     {"target": "/Canvas/Play/Label", "method": "SetText", "argument": "Again"}]}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                                                    "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                                   {"type": "Text", "text": "PLAY", "raycastTarget": true}]}]},
    {"name": "Fire", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
       "anchoredPosition": [-40, 40], "sizeDelta": [150, 150]},
      {"type": "Image", "sprite": "circle"},
      {"type": "Button",
       "onPointerDown": [{"target": "/Marker", "method": "GameObject.SetActive", "argument": "true"}],
       "onPointerUp": [{"target": "/Marker", "method": "GameObject.SetActive", "argument": "false"}]}]},
    {"name": "Locked", "components": [{"type": "RectTransform", "anchoredPosition": [0, -200]},
                                      {"type": "Image"}, {"type": "Button", "interactable": false}]},
    {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
    {"name": "Covered", "components": [{"type": "RectTransform", "anchoredPosition": [-400, 0]},
                                       {"type": "Image"}, {"type": "Button"}]},
    {"name": "Blocker", "components": [{"type": "RectTransform", "anchoredPosition": [-400, 0],
                                        "sizeDelta": [300, 300]}, {"type": "Cover"}]},
    {"name": "Away", "components": [{"type": "RectTransform", "anchoredPosition": [5000, 0]}, {"type": "Image"}]},
    {"name": "Empty", "components": [{"type": "RectTransform", "anchoredPosition": [0, 200],
                                      "sizeDelta": [0, 40]}, {"type": "Image"}]},
    {"name": "Clip", "components": [{"type": "RectTransform", "anchoredPosition": [400, 200],
                                     "sizeDelta": [100, 100]}, {"type": "RectMask"}],
     "children": [{"name": "Outside", "components": [
       {"type": "RectTransform", "anchoredPosition": [0, -150]}, {"type": "Image"}, {"type": "Button"}]}]}
  ]}
]})";

// Each test starts from a freshly loaded Menu scene in its own world and talks to the console only
// in text: Run sends one line and parses the JSON answer. Most checks read state back through
// further commands, so a click counts as working only when a later get or find shows its effect.
class UiConsoleTest : public ::testing::Test {
  protected:
    // The scene file and the asset root must both be in place before the load. A failed assertion
    // here is fatal, so the test body doesn't run against a missing scene.
    void SetUp() override {
        root = world.dataDir() / "assets";
        std::filesystem::create_directories(root / "scenes");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the load reads it.
        std::ofstream(root / "scenes" / "Menu.json") << kScene;
        AssetPaths::SetRoot(root);
        GameSetup::AddConsoleCommands(console);
        // If the load is refused, the absent "scene" key reads as null and the comparison fails
        // rather than throwing.
        ASSERT_EQ(Run("load Menu")["scene"], "Menu") << console.Execute("load Menu");
    }
    // The asset root is static state that outlives the fixture, so it is reset here to keep later
    // tests in the process off this world's folder.
    void TearDown() override { AssetPaths::SetRoot({}); }
    // The answer must be one complete JSON document; anything else throws from parse and fails the
    // test.
    json Run(const std::string& line) { return json::parse(console.Execute(line)); }

    // Declared before the console, whose initializer needs the engine, and therefore destroyed
    // after it.
    test::TestWorld world;
    std::filesystem::path root;
    AutomationConsole console{world.engine()};
};

TEST_F(UiConsoleTest, ClickRunsTheButtonsBindings) {
    json answer = Run("click /Canvas/Play");
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_EQ(answer["path"], "/Canvas/Play");
    // Play is centred on the 1280×720 canvas, so the press lands at 1280/2, 720/2.
    EXPECT_EQ(answer["at"], json::parse("[640.0, 360.0]"));
    EXPECT_EQ(answer["hit"], "/Canvas/Play/Label") << "the label on top took the press for its button";
    // The two bindings spell the method differently, "Text.SetText" and plain "SetText"; this
    // check and the next show that both forms resolve and that both bindings ran.
    EXPECT_EQ(Run("get /Canvas/Title Text.text")["value"], "Go!");
    EXPECT_EQ(Run("get /Canvas/Play/Label Text.text")["value"], "Again");
    EXPECT_EQ(Run("get /Canvas/Play Button.onClick")["value"][0]["method"], "Text.SetText");
    // Clicking the label itself reaches the same button.
    Run("set /Canvas/Title Text.text \"again\"");
    EXPECT_EQ(Run("click /Canvas/Play/Label")["ok"], true);
    // The title was set to "again" just before, so "Go!" can only come from the second click.
    EXPECT_EQ(Run("get /Canvas/Title Text.text")["value"], "Go!");
}

TEST_F(UiConsoleTest, PressHoldsUntilRelease) {
    // Fire's bottom-right corner sits 40 units in from the canvas corner: x = 1280 - 40 - 75 =
    // 1165, and y, counted downwards, = 720 - 40 - 75 = 605.
    EXPECT_EQ(Run("press /Canvas/Fire")["at"], json::parse("[1165.0, 605.0]"));
    EXPECT_EQ(Run("find /Marker")["objects"][0]["active"], true);
    Run("frames 10");
    EXPECT_EQ(Run("find /Marker")["objects"][0]["active"], true) << "held across frames";
    EXPECT_EQ(Run("release /Canvas/Fire")["ok"], true);
    EXPECT_EQ(Run("find /Marker")["objects"][0]["active"], false);
    // The first release ended the hold, so a second one has nothing to let go.
    EXPECT_NE(Run("release /Canvas/Fire")["error"].get<std::string>().find("nothing is pressed"),
              std::string::npos);
}

TEST_F(UiConsoleTest, RefusalsSayWhy) {
    // Order matters at the end: the refused press on Locked must leave nothing held, or the
    // release after it would not be refused. Outside's centre is 150 units below Clip's, while
    // Clip reaches only 50 down, so the mask cuts it off.
    const std::pair<const char*, const char*> cases[] = {
        {"click", "click: expected one object path"},
        {"click /Nowhere", "no object at \"/Nowhere\""},
        {"click /Game", "/Game has no rectangle"},
        {"click /Canvas/Hidden", "/Canvas/Hidden is hidden: /Canvas/Hidden is inactive"},
        {"click /Canvas/Covered", "/Canvas/Covered is covered by /Canvas/Blocker"},
        {"click /Canvas/Away", "/Canvas/Away is off screen"},
        {"click /Canvas/Empty", "/Canvas/Empty is hidden: its rectangle is empty"},
        {"click /Canvas/Clip/Outside", "/Canvas/Clip/Outside is hidden: clipped by /Canvas/Clip"},
        {"press /Canvas/Locked", "press: /Canvas/Locked is not interactable"},
        {"release /Canvas/Play", "release: nothing is pressed"},
    };
    for (auto [line, message] : cases) {
        SCOPED_TRACE(line);
        json answer = Run(line);
        // Checked first because a missing key would read as null, and converting that to a string
        // throws.
        ASSERT_TRUE(answer.contains("error")) << answer.dump();
        EXPECT_NE(answer["error"].get<std::string>().find(message), std::string::npos) << answer["error"];
    }
    // Play itself stays active, so the refusal has to name the inactive ancestor.
    Run("set /Canvas GameObject.active false");
    EXPECT_NE(Run("click /Canvas/Play")["error"].get<std::string>().find("/Canvas is inactive"),
              std::string::npos);
    Run("set /Canvas GameObject.active true");
    // A click that got through to Play would have left "Go!" here.
    EXPECT_EQ(Run("get /Canvas/Title Text.text")["value"], "Plumeblast") << "no refused click ran anything";
}

TEST_F(UiConsoleTest, TheProgramAnswersClicks) {
    const auto script = world.dataDir() / "script.txt";
    // As with the scene file, the script is closed at the end of the statement, before the child
    // process opens it.
    std::ofstream(script)
        << "load Menu\nclick /Canvas/Play\nget /Canvas/Title Text.text\nclick /Game\nquit\n";
    // The child process doesn't share this one's asset root, so it gets the folder through the
    // environment. Dropping stderr leaves just standard output to be counted and parsed.
    const std::string cmd = "PB_ASSET_DIR=" + root.string() + " " + std::string(PB_TEST_BINARY_DIR) +
                            "/src/app/plumeblast --headless --data-dir " + world.dataDir().string() +
                            " --script " + script.string() + " 2>/dev/null";
    // The deleter closes the pipe if the next assertion leaves the test early.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::vector<std::string> lines;
    std::array<char, 4096> buf;
    // An answer of 4096 characters or more would be split over several entries and upset the line
    // count below.
    while (fgets(buf.data(), buf.size(), pipe.get()))
        lines.emplace_back(buf.data());
    // Giving up ownership first keeps the deleter from closing the pipe a second time; the
    // explicit close waits for the program and yields its status.
    const int status = pclose(pipe.release());
    // One line per command, quit included, which also shows the script went on after the refused
    // click on /Game. The indexing below relies on this count.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(json::parse(lines[1])["ok"], true) << lines[1];
    EXPECT_EQ(json::parse(lines[2])["value"], "Go!");
    EXPECT_TRUE(json::parse(lines[3]).contains("error"));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "a command answered an error";
}

}  // namespace
}  // namespace pb
