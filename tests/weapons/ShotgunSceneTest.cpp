// The shotgun in a real level scene, driven through the automation console as a tester would: the
// saved weapon 2 is equipped at PLAY with its 24 impacts and its double-shot button, the FIRE
// button, the double-shot button and the desktop's DoubleShot key reach it, and its numbers can be
// read back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/GameSetup.h"
#include "persist/sm.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "WeaponRoundConsole.h"

namespace pb {
namespace {

using nlohmann::json;

// Plays a round through console commands and checks the shotgun by reading component fields back
// as JSON. The fixture edits the save record before the round starts, so each test begins with
// weapon 2 in hand. Run sends a command, Get and Shotgun read the outcome, and wait or frames
// commands give the game time to act in between. The window tests go past the console for their
// measurements: they set the screen size before the round is built and then compare the buttons'
// rectangles directly.
constexpr const char* kShotgun = "\"/PlayerRig/CameraHolder/Main Camera/Shotgun\"";
constexpr const char* kDoubleShotButton = "/PlayerRig/PlayerHud/Safe/DoubleShotButton";

class ShotgunSceneTest : public test::WeaponRoundConsole {
  protected:
    void SetUp() override {
        StartRound(2, [](Entries& e) {
            // A damage of 16 differs from the 15 of a fresh game, so reading 16 back shows that
            // the record reached the gun.
            e.dmLvl = 1;
            e.dmNew = 16;
        });
    }
    json Shotgun(const std::string& field) { return Get(kShotgun, "GunSG." + field); }
};

TEST_F(ShotgunSceneTest, PlayEquipsTheSavedShotgunWithItsImpactsAndItsButton) {
    // The object path holds a space, so it carries its own quotes inside the command; the HUD
    // paths have none and go bare.
    EXPECT_EQ(Get("\"/PlayerRig/CameraHolder/Main Camera\"", "Player.gunType"), 2);
    EXPECT_EQ(Get(kShotgun, "GameObject.active"), true);
    EXPECT_EQ(Get("\"/PlayerRig/CameraHolder/Main Camera/MachineGun\"", "GameObject.active"), false);
    EXPECT_EQ(Get(kDoubleShotButton, "GameObject.active"), true) << "the shotgun's own control";
    EXPECT_EQ(Get("/WeaponHud/HeatBar", "GameObject.active"), false) << "no heat bar";
    EXPECT_EQ(Shotgun("damageSG"), 16) << "read from the record";
    EXPECT_EQ(Shotgun("bulletsPerTap"), 6);
    EXPECT_EQ(Get("/WeaponHud/Crosshair/Cross", "Transform.localScale")[0], 0.6) << "the shotgun's crosshair";

    const json impacts = Run("find component:pelletScript");
    int sg = 0;
    // The search matches on the component alone, so isSG picks out the shotgun's impacts; each
    // comparison adds 0 or 1 to the sum.
    for (const auto& o : impacts["objects"])
        sg += Get("\"" + o["path"].get<std::string>() + "\"", "pelletScript.isSG") == true;
    EXPECT_EQ(sg, 24) << "the pool's 24 shotgun impacts";
}

TEST_F(ShotgunSceneTest, TheButtonsAndTheKeyReachTheShotgun) {
    ASSERT_TRUE(Run("press /PlayerRig/PlayerHud/Safe/FireButton").value("ok", false));
    EXPECT_EQ(Shotgun("buttonPressedSG"), true);
    Run("release /PlayerRig/PlayerHud/Safe/FireButton");
    EXPECT_EQ(Shotgun("buttonPressedSG"), false);

    // A blast from FIRE holds the next one for 1 / 1.7 s, about 0.59 s; a full second is past
    // that, so the double shot is not held back.
    Run("wait 1");
    ASSERT_TRUE(Run(std::string("press ") + kDoubleShotButton).value("ok", false));
    EXPECT_EQ(Shotgun("DoubleShotOn"), true);
    // The press is a request that a frame turns into the first barrel. Releasing before that frame
    // would withdraw it.
    Run("frames 1");
    Run("release " + std::string(kDoubleShotButton));
    EXPECT_EQ(Shotgun("secondBarrelDue"), true) << "the first barrel fired";
    EXPECT_EQ(Shotgun("bulletsPerTap"), 8);
    EXPECT_EQ(Shotgun("spread"), 110);
    // The second barrel follows 0.2 s after the first, so 0.3 s covers it and the return to 6
    // pellets and a spread of 90.
    Run("wait 0.3");
    EXPECT_EQ(Shotgun("secondBarrelDue"), false);
    EXPECT_EQ(Shotgun("bulletsPerTap"), 6) << "the numbers back after the second barrel";
    EXPECT_EQ(Shotgun("damageSG"), 16);
    EXPECT_EQ(Shotgun("spread"), 90);

    // The pause after a double shot is 1 / 0.7 s, about 1.43 s from the first barrel; without this
    // wait the key press would meet a gun that may not fire yet.
    Run("wait 1.5");
    ASSERT_TRUE(Run("action DoubleShot down").value("ok", false));
    Run("frames 2");
    EXPECT_EQ(Shotgun("secondBarrelDue"), true) << "the desktop's DoubleShot key";
    Run("action DoubleShot up");
    Run("wait 0.3");
    EXPECT_EQ(Shotgun("bulletsPerTap"), 6);
}

struct Window {
    int width, height;
};

class ShotgunHudShapes : public ShotgunSceneTest, public ::testing::WithParamInterface<Window> {
  protected:
    // The constructor runs before SetUp, so the round starts with the window already at the tested
    // size.
    ShotgunHudShapes() { Screen::SetSize(GetParam().width, GetParam().height); }
    // The default size is put back even when a test fails, so later tests do not inherit this
    // window.
    ~ShotgunHudShapes() override { Screen::SetSize(1280, 720); }
    Rect ScreenRectOf(const char* path) {
        GameObject* o = GameObject::Find(path);
        const RectTransform* rt = o ? o->GetComponent<RectTransform>() : nullptr;
        // ADD_FAILURE is used because an ASSERT cannot return from a function with a result; the
        // empty rectangle lets the caller go on without a null pointer.
        if (!rt) ADD_FAILURE() << "no " << path;
        return rt ? rt->screenRect() : Rect{};
    }
};

TEST_P(ShotgunHudShapes, TheDoubleShotButtonSitsOnScreenAboveFire) {
    // The rectangles are read straight from the components, so the layout is brought up to date
    // first.
    Engine::Current()->System<UiSystem>().RefreshLayout();
    const Rect button = ScreenRectOf(kDoubleShotButton);
    const Rect fire = ScreenRectOf("/PlayerRig/PlayerHud/Safe/FireButton");
    const Window w = GetParam();
    EXPECT_GT(button.width, 0.0f);
    EXPECT_TRUE(button.xMin() >= 0 && button.yMin() >= 0 && button.xMax() <= static_cast<float>(w.width) &&
                button.yMax() <= static_cast<float>(w.height));
    // Half a pixel of overlap is allowed for rounding in the layout.
    EXPECT_LE(button.yMax(), fire.yMin() + 0.5f) << "above FIRE (y runs down), clear of it";
    EXPECT_NEAR(button.center().x, fire.center().x, 1.0f) << "over the thumb on FIRE";
}

// A 16:9 window, a wider one and an upright one: a button anchored for one shape can leave the
// screen or drift off FIRE in another.
INSTANTIATE_TEST_SUITE_P(Windows, ShotgunHudShapes,
                         ::testing::Values(Window{1280, 720}, Window{2560, 1080}, Window{720, 1560}));

}  // namespace
}  // namespace pb
