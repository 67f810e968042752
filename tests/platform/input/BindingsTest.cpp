/*
 * Exercises the table that maps named operations to keys, mouse buttons and gamepad inputs, as
 * loaded from the shipped asset file, from the built-in copy and from a bindings.json in the data
 * folder. Tests of live input pass a batch of events to Frame and then read Pressed, Held and
 * Released, which describe that frame. Tests of files write the override, call Load, and look at
 * both the table and the log. Load also sets aim and gamepad values in Input.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"

namespace pb {
namespace {

using test::Key;
using test::MouseButtonEvent;
using test::PadAxis;
using test::PadButton;
using Inputs = std::vector<std::string>;

class BindingsTest : public test::InputTest {
  protected:
    void WriteOverride(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a test calls Load; trunc drops what an earlier case wrote.
        std::ofstream(DataFolder::Get() / "bindings.json", std::ios::binary | std::ios::trunc) << text;
    }
};

TEST_F(BindingsTest, ShippedDefaultsLoadCleanlyAndMatchTheBuiltInOnes) {
    ASSERT_EQ(Bindings::operations(),
              (Inputs{"Fire", "Scope", "SlowMotion", "DoubleShot", "ChickenBomb", "FreezeBomb", "Pause",
                      "Calibrate", "Fullscreen", "Screenshot"}));
    Bindings::Load();
    // The message is built only if the check fails, so front() is not called on an empty log.
    EXPECT_TRUE(Log::All().empty()) << Log::All().front();
    std::vector<Inputs> shipped;
    for (const std::string& op : Bindings::operations()) {
        shipped.push_back(Bindings::InputsOf(op));
        EXPECT_FALSE(shipped.back().empty()) << op << " has a default";
    }
    EXPECT_EQ(Bindings::InputsOf("Fire"), (Inputs{"Key:Space", "Mouse:Left", "Pad:RightTrigger"}));
    EXPECT_EQ(Bindings::InputsOf("Calibrate"), (Inputs{"Key:C", "Pad:RightStick"}));
    EXPECT_EQ(Bindings::InputsOf("Pause"), (Inputs{"Key:Escape", "Key:P", "Pad:Start"}));
    EXPECT_TRUE(Bindings::InputsOf("NoSuchOperation").empty());

    // Without the asset file the built-in table takes over (one line says so) and is the same table.
    const auto root = AssetPaths::Root();
    // Pointing the root at a folder without assets forces the fallback. The root is static state,
    // so it is put back straight after Load, before the checks.
    AssetPaths::SetRoot(world_.dataDir() / "no-assets");
    Bindings::Load();
    AssetPaths::SetRoot(root);
    EXPECT_EQ(Log::All().size(), 1u);
    for (std::size_t i = 0; i < shipped.size(); ++i)
        EXPECT_EQ(Bindings::InputsOf(Bindings::operations()[i]), shipped[i]) << Bindings::operations()[i];
}

TEST_F(BindingsTest, PressedHeldReleasedAcrossFramesAndInputs) {
    Frame({Key(SDL_SCANCODE_SPACE, true)});
    EXPECT_TRUE(Bindings::Pressed("Fire"));
    EXPECT_TRUE(Bindings::Held("Fire"));
    EXPECT_FALSE(Bindings::Released("Fire"));

    // A second input of the same operation while the first is held is no new press.
    Frame({PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)});
    EXPECT_FALSE(Bindings::Pressed("Fire"));
    // Fire is held as long as one of its inputs is down, so letting go of Space gives no release
    // while the trigger is pulled.
    Frame({Key(SDL_SCANCODE_SPACE, false)});
    EXPECT_TRUE(Bindings::Held("Fire")) << "the trigger still holds it";
    EXPECT_FALSE(Bindings::Released("Fire"));
    Frame({PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0)});
    EXPECT_TRUE(Bindings::Released("Fire"));
    // A frame without events shows that Released lasts for a single frame.
    Frame();
    EXPECT_FALSE(Bindings::Released("Fire"));

    // A tap inside one frame is pressed and released in that frame.
    Frame({Key(SDL_SCANCODE_C, true), Key(SDL_SCANCODE_C, false)});
    EXPECT_TRUE(Bindings::Pressed("Calibrate"));
    EXPECT_TRUE(Bindings::Released("Calibrate"));
    EXPECT_FALSE(Bindings::Held("Calibrate"));

    Frame({PadButton(1, SDL_CONTROLLER_BUTTON_START, true)});
    EXPECT_TRUE(Bindings::Pressed("Pause"));
    EXPECT_FALSE(Bindings::Pressed("Fire"));
    EXPECT_FALSE(Bindings::Held("Unknown"));
}

TEST_F(BindingsTest, MouseButtonsCountOnlyWhileTheCursorIsCaptured) {
    Frame({MouseButtonEvent(SDL_BUTTON_LEFT, true, 10, 10)});
    EXPECT_FALSE(Bindings::Pressed("Fire")) << "a free cursor clicks the on-screen buttons instead";
    // Let go before capturing, so that the next press starts from a button that is up.
    Frame({MouseButtonEvent(SDL_BUTTON_LEFT, false, 10, 10)});

    Input::SetCursorCaptured(true);
    Frame(
        {MouseButtonEvent(SDL_BUTTON_LEFT, true, 10, 10), MouseButtonEvent(SDL_BUTTON_RIGHT, true, 10, 10)});
    EXPECT_TRUE(Bindings::Pressed("Fire"));
    EXPECT_TRUE(Bindings::Held("Scope"));
    Frame({MouseButtonEvent(SDL_BUTTON_LEFT, false, 10, 10)});
    EXPECT_TRUE(Bindings::Released("Fire"));
}

TEST_F(BindingsTest, DataFolderFileReplacesTheOperationsItNamesAndTheSettings) {
    WriteOverride(R"({
        "operations": { "Fire": ["Key:Return", "pad:a"], "Screenshot": [] },
        "aim": { "mouseDegreesPerPixel": 0.5, "invertY": true },
        "gamepad": { "triggerThreshold": 0.9 }
    })");
    Bindings::Load();
    EXPECT_TRUE(Log::All().empty());
    // Names come back as the file spells them, pad:a in lower case included, and the two new
    // inputs replace the three defaults rather than joining them.
    EXPECT_EQ(Bindings::InputsOf("Fire"), (Inputs{"Key:Return", "pad:a"}));
    EXPECT_TRUE(Bindings::InputsOf("Screenshot").empty()) << "an empty list unbinds";
    EXPECT_EQ(Bindings::InputsOf("Calibrate"), (Inputs{"Key:C", "Pad:RightStick"})) << "the rest stay";
    EXPECT_FLOAT_EQ(Input::gyro.mouseDegreesPerPixel, 0.5f);
    EXPECT_TRUE(Input::gyro.invertY);
    // The file does not set this one, so it keeps its value of 150.
    EXPECT_FLOAT_EQ(Input::gyro.stickDegreesPerSecond, 150.0f);
    EXPECT_FLOAT_EQ(Input::triggerThreshold(), 0.9f);

    Frame({Key(SDL_SCANCODE_SPACE, true)});
    EXPECT_FALSE(Bindings::Held("Fire"));
    Frame({Key(SDL_SCANCODE_RETURN, true)});
    EXPECT_TRUE(Bindings::Pressed("Fire"));
    Frame({Key(SDL_SCANCODE_F12, true)});
    EXPECT_FALSE(Bindings::Pressed("Screenshot"));
}

TEST_F(BindingsTest, BrokenOverrideIsReportedOnceAndTheDefaultsStay) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // The second string is a piece of text the log line must contain, so that the report points to
    // the faulty spot. List positions count from 0: in the fourth case Key:Nope is the second
    // entry, hence Fire[1].
    const Case cases[] = {
        {"{ \"operations\": { \"Fire\": [\"Key:Return\"] ", "not valid JSON"},
        {"[1, 2]", "one JSON object"},
        {R"({"operations": {"Fire": ["Key:Return"], "Jump": ["Key:J"]}})", "operations.Jump"},
        {R"({"operations": {"Fire": ["Key:Return", "Key:Nope"]}})", "operations.Fire[1]"},
        {R"({"operations": {"Fire": ["Mouse:Fourth"]}})", "Fourth"},
        {R"({"operations": {"Fire": ["Space"]}})", "Key:"},
        {R"({"operations": {"Fire": "Key:Space"}})", "list"},
        {R"({"operations": {"Fire": [3]}})", "Fire[0]"},
        {R"({"aim": {"mouseDegreesPerPixel": -1}})", "aim.mouseDegreesPerPixel"},
        {R"({"aim": {"invertY": "yes"}})", "aim.invertY"},
        {R"({"gamepad": {"stickDeadZone": 5}})", "gamepad.stickDeadZone"},
        {R"({"gamepad": {"deadzone": 0.1}})", "gamepad.deadzone"},
        {R"({"opertions": {}})", "opertions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteOverride(c.text);
        // Emptied per case, so the count of one below covers this load alone.
        Log::Clear();
        Bindings::Load();
        const auto lines = Log::All();
        // ASSERT rather than EXPECT, because the checks below read lines[0].
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("bindings.json"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << lines[0];
        // A single fault rejects the whole file: in the Jump case the valid Key:Return for Fire is
        // dropped too, and Fire keeps its three defaults.
        EXPECT_EQ(Bindings::InputsOf("Fire"), (Inputs{"Key:Space", "Mouse:Left", "Pad:RightTrigger"}));
        EXPECT_FLOAT_EQ(Input::gyro.mouseDegreesPerPixel, 0.12f);
        EXPECT_FLOAT_EQ(Input::stickDeadZone(), 0.2f);
    }
}

}  // namespace
}  // namespace pb
