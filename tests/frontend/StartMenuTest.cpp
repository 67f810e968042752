// The start menu on the player's rig: its set-up on the first and later starts, the scene start
// (key texts, the endless switch, the boss level's greyed controls), the play button (the round
// starts, the machine gun is equipped with its bullets and, when due, its tutorial; the screen
// tutorial's freeze holds until tapped), the switch's slide and the refused developer operations.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "round/PlayerFixture.h"
#include "app/GameSetup.h"
#include "frontend/menu.h"
#include "persist/UpgradeMinimums.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "round/ObjectPooler.h"
#include "round/RoundContext.h"

namespace pb::test {
namespace {

// Puts the start menu over the player rig, works it through console commands or direct clicks, and
// then checks the saved record, the rig and the menu's own objects. The record is the main input:
// a test edits and saves it before the menu is instantiated, and one frame then lets the scene
// start act on it. Most tests share the helpers of MenuFixture, while the first suite has its own
// set-up because it also needs a bullet pool. The parameter structs pair record values with the
// results expected from them. The last test needs no menu and calls UpgradeMinimums on a bare
// record.
struct MenuCase {
    int highFireRateTut;
    int infinitMode;
    bool upgraded;
    // Expected after PLAY: true only for the case with both highFireRateTut and infinitMode at 0.
    bool tutorialArmed;
    // Expected amountToPool of the pool's first item: 12 in the upgraded case, 8 in the other two.
    int bullets;
};

class StartMenuTest : public PlayerFixture, public ::testing::WithParamInterface<MenuCase> {
  protected:
    /// The menu over the rig, with a pool and the record of `c`; runs the scene's first frame.
    void MakeMenu(const MenuCase& c, int weapon) {
        // Loading before saving keeps the fields that the case does not name.
        Entries e = sm::Load();
        e.HighFireRateTut = c.highFireRateTut;
        e.infinitMode = c.infinitMode;
        e.WeaponActive = weapon;
        // Starting values that the menu has to replace: after the first frame the test expects
        // kFireRate and kCoolDown in the record.
        e.frNew = 3.0f;
        e.ohNew = 0.1f;
        sm::Save(e);
        GameObject* p = GameObject::Create("Pool");
        pool = p->AddComponent<ObjectPooler>();
        // The test reads the amount from item 0, so the list gets one entry to be filled in.
        pool->bulletsToPool.push_back(ObjectPoolItem{});
        gun->UpgradedWeapon = c.upgraded;
        menuRoot = SceneLoader::Instantiate(*Assets::Get<Template>("StartMenu"));
        // A fatal assertion returns without a value, so this helper has to be void.
        ASSERT_NE(menuRoot, nullptr);
        world.Frames(1);
    }

    ObjectPooler* pool = nullptr;
    GameObject* menuRoot = nullptr;
};

TEST_P(StartMenuTest, PlayStartsTheRoundWithTheMachineGun) {
    const MenuCase& c = GetParam();
    MakeMenu(c, 3);
    EXPECT_EQ(sm::Load().frNew, UpgradeMinimums::kFireRate) << "raised before the gun reads it";
    EXPECT_EQ(sm::Load().ohNew, UpgradeMinimums::kCoolDown);
    RemoveLauncher();  // a rig whose saved weapon is not built
    // Moved away from 0 so that the 0 expected below can only come from PLAY.
    player->gunType = 3;

    AutomationConsole console(world.engine());
    GameSetup::AddConsoleCommands(console);
    // Drops the lines of the set-up, so the search at the end sees only what PLAY logged.
    world.TakeLog();
    auto answer = nlohmann::json::parse(console.Execute("click PlayButton"));
    // The default false makes an answer without an "ok" field count as a failure.
    ASSERT_EQ(answer.value("ok", false), true) << answer.dump();

    EXPECT_TRUE(ws->playtime);
    EXPECT_EQ(player->gunType, 0) << "a saved weapon the rig lacks plays the machine gun";
    ASSERT_FALSE(pool->bulletsToPool.empty());
    EXPECT_EQ(pool->bulletsToPool[0].amountToPool, c.bullets) << "the machine gun's bullet list";
    EXPECT_EQ(gun->fireTutListen, c.tutorialArmed);
    EXPECT_EQ(ws->mgTut, c.tutorialArmed);
    EXPECT_FALSE(menuRoot->activeSelf()) << "the menu hides after play";
    bool said = false;
    for (const std::string& line : world.TakeLog())
        said = said || line.find("weapon 3 is not built yet") != std::string::npos;
    EXPECT_TRUE(said);
}

// The first case has the tutorial still due and the plain gun. The second has it done and the
// upgraded gun, hence 12 bullets. The third has it not done either, but infinitMode 1 keeps it
// from being armed.
INSTANTIATE_TEST_SUITE_P(Tutorial, StartMenuTest,
                         ::testing::Values(MenuCase{0, 0, false, true, 8}, MenuCase{1, 0, true, false, 12},
                                           MenuCase{0, 1, false, false, 8}));

using StartMenuSceneTest = PlayerFixture;

TEST_F(StartMenuSceneTest, TheSceneStartShowsTheWeaponInHandAndWaitsForPlay) {
    // Switched off beforehand, so finding it active later proves that the scene start turned it
    // on.
    gun->gameObject()->SetActive(false);
    GameObject* m = SceneLoader::Instantiate(*Assets::Get<Template>("StartMenu"));
    ASSERT_NE(m, nullptr);
    world.Frames(2);
    EXPECT_TRUE(gun->gameObject()->activeSelf());
    EXPECT_FALSE(ws->playtime) << "the round waits behind the menu";
    // The wait rests on playtime alone; game time is not stopped.
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

/// The menu over the rig with the record that `edit` prepares; runs the scene's first frame.
class MenuFixture : public PlayerFixture {
  protected:
    template <class Edit>
    void MakeMenu(Edit edit) {
        // The edit works on the stored record, so a second call within one test continues from
        // what the first menu left there.
        Entries e = sm::Load();
        edit(e);
        sm::Save(e);
        root = SceneLoader::Instantiate(*Assets::Get<Template>("StartMenu"));
        ASSERT_NE(root, nullptr);
        m = root->GetComponent<menu>();
        // The scene start has run once this returns, but work spread over more frames, such as the
        // first-run sequence, has not finished.
        world.Frames(1);
    }
    void MakeMenu() {
        // The value that the first-run sequence stores when it is through, so the menu comes up as
        // on a later start.
        MakeMenu([](Entries& e) { e.update3 = 4; });
    }
    // The console is built at the first command and kept for the test. An answer that is not JSON
    // makes the parse throw, which fails the test.
    nlohmann::json Run(const std::string& line) {
        if (!console) {
            console = std::make_unique<AutomationConsole>(world.engine());
            GameSetup::AddConsoleCommands(*console);
        }
        return nlohmann::json::parse(console->Execute(line));
    }
    // The path is relative to the menu's root. A missing object gives null, while an inactive one
    // is still found.
    GameObject* Child(const char* path) {
        Transform* t = root->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // The path must name an existing object with a RectTransform, as neither lookup is checked for
    // null.
    Vector2 At(const char* path) { return Child(path)->GetComponent<RectTransform>()->anchoredPosition; }
    // Matches part of a line. The log is taken on each call, so ask once for each batch of output.
    bool Said(const std::string& words) {
        bool said = false;
        for (const std::string& line : world.TakeLog())
            said = said || line.find(words) != std::string::npos;
        return said;
    }

    GameObject* root = nullptr;
    menu* m = nullptr;
    std::unique_ptr<AutomationConsole> console;
};

using StartMenuSetUpTest = MenuFixture;

TEST_F(StartMenuSetUpTest, TheFirstStartChecksTheDeviceOnceAndShowsTheFirstRunMenu) {
    // With update3 at 0 the menu treats this as the first start and shows its simple form.
    MakeMenu([](Entries& e) { e.update3 = 0; });
    Entries e = sm::Load();
    EXPECT_EQ(e.timesAppReset, 1);
    EXPECT_EQ(e.sdkLevel, Device::operatingSystemLevel());
    EXPECT_EQ(e.lessA8, 0) << "a current system";
    EXPECT_EQ(e.lessA9, 0);
    // The expectation follows the machine that runs the test: 4096 MB gives 1, 4500 MB or more
    // gives 0, and so does a reported size of 0 or less.
    const int memory = Device::systemMemorySizeMB();
    EXPECT_EQ(e.androidOptimiseSpec, memory > 0 && memory < 4500 ? 1 : 0);
    ASSERT_FALSE(Device::supportsGyroscope()) << "the test machine has no motion sensor";
    EXPECT_EQ(e.Joy, 1) << "no gyroscope: touch aiming";
    EXPECT_EQ(e.screenTut, 1);
    EXPECT_EQ(e.checkNoGyro, 1);
    EXPECT_TRUE(m->simpleMenu);
    EXPECT_TRUE(Child("SimpleMenu")->activeSelf());
    EXPECT_EQ(At("Main").y, -1000.0f) << "the full menu waits out of sight";
    EXPECT_FALSE(Child("Main")->activeSelf());
    EXPECT_EQ(e.update3, 0) << "the start sequence has not run yet";
    // The sequence needs more than the one frame already run; its stored 4 is what makes the next
    // menu a later start.
    world.Seconds(0.3f);
    EXPECT_EQ(sm::Load().update3, 4);

    // A later start keeps the stored answers and the chosen aiming.
    e = sm::Load();
    // The first start wrote lessA8 as 0 and Joy as 1. The opposite values go in here, so a
    // repeated device check would show by overwriting them.
    e.sdkLevel = 23;
    e.lessA8 = 1;
    e.Joy = 0;
    sm::Save(e);
    // The old menu is only hidden. MakeMenu then points root and m at the new one, so the checks
    // below look at the second menu.
    root->SetActive(false);
    MakeMenu([](Entries&) {});
    e = sm::Load();
    EXPECT_EQ(e.timesAppReset, 2);
    EXPECT_EQ(e.sdkLevel, 23);
    EXPECT_EQ(e.lessA8, 1);
    EXPECT_EQ(e.Joy, 0);
    EXPECT_FALSE(m->simpleMenu);
    EXPECT_FALSE(Child("SimpleMenu")->activeSelf());
    EXPECT_EQ(At("Main").y, 0.0f);
    EXPECT_TRUE(Child("Main")->activeSelf());
}

struct KeyCase {
    // The chosen level counts from 1 and the scene index from 0, so SelectLevel 3 and lvlnum 2
    // mean the same level.
    int selectLevel, lvlnum;
    const char* shown;
};

class StartMenuKeysTest : public MenuFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(StartMenuKeysTest, TheKeyTextsShowTheRecord) {
    const KeyCase c = GetParam();
    MakeMenu([&](Entries& e) {
        e.update3 = 4;
        e.TotalKeys = 7;
        e.KeyLevel1 = 3;
        e.KeyLevel3 = 2;
        e.KeyLevel5 = 1;
        // SelectLevel 5 reads KeyLevel5 and shows "1/3". With 0 chosen, lvlnum 4 leads to level 5
        // and the same text. An 11 is out of range, so lvlnum 1 leads to level 2, which has no
        // keys here: "0/3". An lvlnum of -1 names no level and also shows "0/3".
        e.SelectLevel = c.selectLevel;
        e.lvlnum = c.lvlnum;
    });
    EXPECT_EQ(m->keyTotal->text, "7");
    EXPECT_EQ(m->keyLevelAvailable->text, c.shown);
}

// Without a chosen level (0, or out of range) the scene's own index names the level.
INSTANTIATE_TEST_SUITE_P(Levels, StartMenuKeysTest,
                         ::testing::Values(KeyCase{3, 2, "2/3"}, KeyCase{5, 4, "1/3"}, KeyCase{0, 4, "1/3"},
                                           KeyCase{0, 0, "3/3"}, KeyCase{11, 1, "0/3"},
                                           KeyCase{0, -1, "0/3"}));

class StartMenuEndlessTest : public MenuFixture, public ::testing::WithParamInterface<bool> {};

// The parameter is the state at the scene start; the click must then lead to the opposite one, so
// both directions are covered.
TEST_P(StartMenuEndlessTest, TheSceneStartPlacesTheSwitchAndItsSlideReachesTheOtherEnd) {
    const bool on = GetParam();
    MakeMenu([&](Entries& e) {
        e.update3 = 4;
        e.infinitMode = on ? 1 : 0;
    });
    const char* knob = "Main/EndlessGroup/Switch/Knob";
    const char* panel = "Main/EndlessGroup/KeyDock/KeyPanel";
    // The parts that have to agree on the mode, checked before and after the slide. The knob moves
    // only in y and the panel is checked in x; the trophy's grey cover is the one part shown while
    // endless is off.
    const auto expectPlaced = [&](bool endless, const char* when) {
        EXPECT_EQ(At(knob).x, menu::kKnobX) << when;
        EXPECT_EQ(At(knob).y, endless ? menu::kKnobOnY : menu::kKnobOffY) << when;
        EXPECT_EQ(At(panel).x, endless ? menu::kKeyPanelOnX : menu::kKeyPanelOffX) << when;
        EXPECT_EQ(Child("Main/EndlessGroup/KeyDock/KeyPanel/Content")->activeSelf(), endless) << when;
        EXPECT_EQ(Child("Main/EndlessIndicator")->activeSelf(), endless) << when;
        EXPECT_EQ(Child("Main/TrophyButton/GreyCover")->activeSelf(), !endless) << when;
        EXPECT_EQ(sm::Load().infinitMode, endless ? 1 : 0) << when;
    };
    expectPlaced(on, "scene start");

    // The menu runs while the game is paused: the slide counts frames, not game time.
    Time::SetTimeScale(0);
    ASSERT_TRUE(Run("click /StartMenu/Main/EndlessGroup/Switch").value("ok", false));
    world.Frames(1);
    // Both flags have to be up together one frame after the click.
    EXPECT_TRUE(m->moving && m->movingKey) << "sliding";
    // An upper limit for the slide, not its exact length.
    world.Frames(60);
    EXPECT_FALSE(m->moving || m->movingKey);
    expectPlaced(!on, "after the switch");
}

INSTANTIATE_TEST_SUITE_P(OnOff, StartMenuEndlessTest, ::testing::Bool());

using StartMenuBossTest = MenuFixture;

TEST_F(StartMenuBossTest, TheBossLevelGreysTheSwitchAndTheTrophyAndTheyStayInert) {
    MakeMenu([](Entries& e) {
        e.update3 = 4;
        e.BossMode = 1;
    });
    EXPECT_FALSE(Child("Main/EndlessGroup")->activeSelf()) << "no endless button";
    EXPECT_FALSE(m->modeSwitch->interactable);
    EXPECT_FALSE(m->trophyButton->interactable);
    // Two ways in: a click on the disabled button, and a direct call of the menu's method that
    // passes the button by. The method itself therefore has to refuse.
    m->modeSwitch->Click();
    Run("call /StartMenu menu.InfinityModeOnOff");
    // Gives a slide that had wrongly begun time to show in the knob's position.
    world.Frames(30);
    EXPECT_EQ(sm::Load().infinitMode, 0);
    EXPECT_FALSE(m->switchMover);
    EXPECT_EQ(At("Main/EndlessGroup/Switch/Knob").y, menu::kKnobOffY);
}

struct WeaponCase {
    int weapon;
    const char* said;  ///< what the log says ("" nothing)
    int plays;         ///< the weapon in hand after PLAY
};

class StartMenuWeaponTest : public MenuFixture, public ::testing::WithParamInterface<WeaponCase> {};

TEST_P(StartMenuWeaponTest, PlayEquipsTheSavedWeaponWhenItIsBuiltElseTheMachineGun) {
    const WeaponCase c = GetParam();
    MakeMenu([&](Entries& e) {
        e.update3 = 4;
        // Marks the screen tutorial as done, so PLAY does not freeze the game in these cases.
        e.screenTut = 1;
        e.WeaponActive = c.weapon;
    });
    // A start value other than the expected one in each case but weapon 2, so the result comes
    // from PLAY.
    player->gunType = 2;
    world.TakeLog();
    ASSERT_TRUE(Run("click /StartMenu/PlayButton").value("ok", false));
    EXPECT_EQ(player->gunType, c.plays);
    EXPECT_TRUE(ws->playtime);
    // A case that expects no message searches for the common start of the weapon messages instead,
    // so one about another weapon number fails too.
    if (*c.said)
        EXPECT_TRUE(Said(c.said)) << c.weapon;
    else
        EXPECT_FALSE(Said("start menu: weapon")) << c.weapon;
}

// Weapon 3 can be equipped here because the rig keeps its launcher; without it, as in the play
// test above, the machine gun steps in.
INSTANTIATE_TEST_SUITE_P(Kinds, StartMenuWeaponTest,
                         ::testing::Values(WeaponCase{0, "", 0}, WeaponCase{1, "", 1}, WeaponCase{2, "", 2},
                                           WeaponCase{3, "", 3}, WeaponCase{7, "weapon 7 is unknown", 0}));

using StartMenuTutorialTest = MenuFixture;

TEST_F(StartMenuTutorialTest, TheScreenTutorialFreezeHoldsAfterPlayUntilTapped) {
    MakeMenu([](Entries& e) {
        e.update3 = 4;
        e.Joy = 0;
        // Leaves the tutorial due. The record already says 1 straight after PLAY, before the tap.
        e.screenTut = 0;
    });
    GameObject* fire = player->shootButton.get();
    ASSERT_NE(fire, nullptr);
    // A listener of the round's start writes the record (the map puts its own level back).
    RoundContext::events()->playStarted.Listen(*root, [](bool) {
        // This writes the record while PLAY is still at work. If the menu later saved a copy
        // loaded before the event, the 3 would be lost.
        Entries e = sm::Load();
        e.SelectLevel = 3;
        sm::Save(e);
    });
    ASSERT_TRUE(Run("click /StartMenu/PlayButton").value("ok", false));
    EXPECT_EQ(Time::timeScale(), 0.0f) << "PLAY resumes first, so the tutorial's freeze stays";
    EXPECT_EQ(sm::Load().screenTut, 1);
    EXPECT_EQ(sm::Load().SelectLevel, 3) << "the listener's write survives";
    EXPECT_FALSE(fire->activeSelf());
    EXPECT_FALSE(root->activeSelf());
    // Shows that no later update lifts the freeze.
    world.Frames(5);
    EXPECT_EQ(Time::timeScale(), 0.0f);

    // The backdrop lies outside /StartMenu, so it can still be tapped after the menu has hidden
    // itself.
    ASSERT_TRUE(Run("click /TutorialBackdrop/TapButton").value("ok", false));
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the tap lets the round run";
    EXPECT_TRUE(fire->activeSelf());
    ASSERT_TRUE(m->TutBlackImg);
    EXPECT_FALSE(m->TutBlackImg->activeSelf());
}

// Each name is used both for the console call on the menu and in the expected log line, so it must
// match the method's spelling.
const char* const kDeveloperOperations[] = {"Secretlvl3UnlockBtn", "DebugAddKey",   "DebugDeleteAllPrefs",
                                            "DebugAddLvl",         "DebugMoney",    "InvSphOnOff",
                                            "clipFarShort",        "testRestartBtn"};

using StartMenuDeveloperTest = MenuFixture;

TEST_F(StartMenuDeveloperTest, WithoutTheBuildSettingTheOperationsRefuseAndTheirButtonsAreGone) {
    // A witness that DebugDeleteAllPrefs deleted nothing.
    PlayerPrefs::SetInt("kept", 1);
    MakeMenu();
    world.Frames(1);
    // Null means that the group is gone, since Child would still find it if it were merely
    // inactive.
    EXPECT_EQ(Child("DeveloperButtons"), nullptr);
    const std::string before = Run("record").dump();
    for (const char* op : kDeveloperOperations) {
        // As many presses as the default threshold asks for, so a refusal cannot be mistaken for
        // too few presses.
        for (int i = 0; i < menu::kDefaultDeveloperPresses; ++i)
            Run(std::string("call /StartMenu menu.") + op);
        EXPECT_TRUE(Said(std::string(op) + " is a developer operation")) << op;
    }
    EXPECT_EQ(Run("record").dump(), before);
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("debugLvl3"));
    EXPECT_TRUE(world.engine().pendingScene().empty());
}

TEST_F(StartMenuDeveloperTest, WithTheSettingTheHiddenButtonUnlocksAtItsThreshold) {
    // The overrides outlast the test's objects. The destructor clears them even when a fatal
    // assertion leaves the test early, so later tests do not see developer buttons.
    struct Restore {
        ~Restore() { BuildSettings::ClearOverridesForTests(); }
    } restore;
    // Set before the menu is made, so that its start already finds them.
    BuildSettings::OverrideForTests("developerButtons", "true");
    BuildSettings::OverrideForTests("developerPressCount", "3");
    MakeMenu();
    world.Frames(1);
    EXPECT_NE(Child("DeveloperButtons"), nullptr);
    const std::string before = Run("record").dump();
    // With the threshold at 3, two presses leave the preferences alone and the third one unlocks
    // and asks for the scene.
    for (int i = 0; i < 2; ++i)
        Run("call /StartMenu menu.Secretlvl3UnlockBtn");
    EXPECT_FALSE(PlayerPrefs::HasKey("debugLvl3"));
    Run("call /StartMenu menu.Secretlvl3UnlockBtn");
    EXPECT_EQ(PlayerPrefs::GetInt("debugLvl3"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("targetLvl"), 3);
    EXPECT_EQ(world.engine().pendingScene(), "MainScene");
    EXPECT_EQ(Run("record").dump(), before) << "only the preferences change";
    // No threshold here: one call takes TotalKeys from 0 to 1.
    Run("call /StartMenu menu.DebugAddKey");
    EXPECT_EQ(sm::Load().TotalKeys, 1);
}

TEST(StartMenuMinimums, RaisesOnlyWhatIsBelow) {
    // The first four fields are set on either side of their minimums: 7.1 and 17 must stay, 0.1
    // and 2 must rise. The fields left at their defaults have to rise as well.
    Entries e;
    e.frNew = 7.1f;
    e.ohNew = 0.1f;
    e.hNew = 2;
    e.dmNew = 17;
    EXPECT_TRUE(UpgradeMinimums::Raise(e));
    EXPECT_EQ(e.frNew, 7.1f);
    EXPECT_EQ(e.ohNew, UpgradeMinimums::kCoolDown);
    EXPECT_EQ(e.hNew, UpgradeMinimums::kHealth);
    EXPECT_EQ(e.dmNew, 17.0f);
    EXPECT_EQ(e.blNew, UpgradeMinimums::kPellets);
    EXPECT_EQ(e.frsnNew, UpgradeMinimums::kSniperRate);
    EXPECT_EQ(e.chNew, UpgradeMinimums::kCharge);
    // Raise returns whether it changed something, so a second pass over the same record gives
    // false.
    EXPECT_FALSE(UpgradeMinimums::Raise(e));
}

}  // namespace
}  // namespace pb::test
