// The launch scene: the first-run record, the upgrade of older records over several launches, the
// per-run reset, the scene it opens, the preference transfer and the one object kept for the run.
#include <gtest/gtest.h>

#include <algorithm>

#include "persist/dontDestroy.h"
#include "persist/sm.h"
#include "persist/transferPrefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneSearch.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

/// Launches in one world (one install). Scene loads are only written down, except that the intro
/// scene fails to load, as it does in a build without it.
struct Install {
    test::TestWorld world;
    std::vector<std::string> requested;

    Install() {
        world.engine().sceneLoader = [this](const std::string& name) {
            requested.push_back(name);
            return name != "IntroScene";
        };
    }
    /// One start of the app: the launch scene and its first frames; the scenes it asked for.
    std::vector<std::string> Launch(int frames = 1) {
        requested.clear();
        EXPECT_TRUE(world.LoadScene("LaunchScene"));
        world.Frames(frames);
        return requested;
    }
    /// An install of this version that has launched before and seen the main menu.
    void Returning(Entries e) {
        PlayerPrefs::SetInt("trans", 1);
        e.update3 = 4;
        sm::Save(e);
    }
    bool Logged(const std::string& line) {
        const auto log = world.TakeLog();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

int FlagsSet(const Entries& e) {
    return e.Scene1Active + e.Scene2Active + e.Scene3Active + e.Scene4Active + e.Scene5Active +
           e.Scene6Active + e.Scene7Active + e.Scene8Active + e.Scene9Active;
}

TEST(OnceLaunchedSceneTest, FreshInstallWritesAnEmptyRecordAndAsksForTheIntro) {
    Install app;
    Entries stray;  // a record without the first-run mark is replaced
    stray.MoneyBank = 99;
    stray.targetLvl = 6;
    sm::Save(stray);

    EXPECT_EQ(app.Launch(), std::vector<std::string>{"IntroScene"});
    EXPECT_EQ(PlayerPrefs::GetInt("trans"), 1);
    Entries e = sm::Load();
    EXPECT_EQ(e.reverseStopLevelUpdate, 5);
    EXPECT_EQ(e.timesGameOpened, 1);
    EXPECT_EQ(e.launched, 1);
    EXPECT_EQ(e.TimesLaunched, 1);
    EXPECT_EQ(e.MoneyBank, 0);
    EXPECT_EQ(e.targetLvl, 0);
    EXPECT_EQ(FlagsSet(e), 0) << "the intro opens level 1 itself";

    // Without the intro the launch goes on to level 1 rather than stay on the loading look.
    app.world.Frames(1);
    EXPECT_EQ(app.requested, (std::vector<std::string>{"IntroScene", "SampleScene"}));
    e = sm::Load();
    EXPECT_EQ(e.Scene1Active, 1);
    EXPECT_EQ(e.lvlnum, 0);
}

TEST(OnceLaunchedSceneTest, OlderRecordsAreUpgradedOneStepPerLaunch) {
    {
        SCOPED_TRACE("a new install whose record had every level won jumps to the end at once");
        Install app;
        Entries e;
        e.stopLevels = 1;
        e.targetLvl = 9;
        app.Returning(e);
        EXPECT_EQ(app.Launch(), std::vector<std::string>{"SampleScene3"}) << "the boss hint on level 3";
        EXPECT_TRUE(app.Logged("its in the thing"));
        e = sm::Load();
        EXPECT_EQ(e.reverseStopLevelUpdate, 5);
        EXPECT_EQ(e.stopLevels, 0);
        EXPECT_EQ(e.targetLvl, 4);
        EXPECT_EQ(e.BossSeen, 1);
    }
    SCOPED_TRACE("step 1 with the boss level as target, then one step per launch up to 5");
    Install app;
    Entries start;
    start.reverseStopLevelUpdate = 1;
    start.targetLvl = 3;
    start.BossSeen = 2;
    app.Returning(start);
    struct Step {
        int stored, targetLvl, bossSeen, lookFailsafe, dummyLvlSelect;
        const char* scene;
    };
    const Step steps[] = {{2, 4, 1, 0, 0, "SampleScene3"},
                          {3, 4, 1, 1, 2, "SampleScene3"},  // the hint it sets is done by this launch's reset
                          {4, 4, 1, 1, 2, "SampleScene3"},
                          {5, 4, 1, 1, 2, "SampleScene3"},
                          {5, 4, 1, 1, 2, "SampleScene3"}};
    for (const Step& s : steps) {
        EXPECT_EQ(app.Launch(), std::vector<std::string>{s.scene});
        const Entries e = sm::Load();
        EXPECT_EQ(e.reverseStopLevelUpdate, s.stored);
        EXPECT_EQ(e.targetLvl, s.targetLvl);
        EXPECT_EQ(e.BossSeen, s.bossSeen);
        EXPECT_EQ(e.lookFailsafe, s.lookFailsafe);
        EXPECT_EQ(e.dummyLvlSelect, s.dummyLvlSelect);
    }
    EXPECT_EQ(sm::Load().launched, 5);
}

TEST(OnceLaunchedSceneTest, ResetsTheRunAndOpensTheLevelOfTheProgress) {
    Install app;
    Entries e;
    e.reverseStopLevelUpdate = 5;
    e.targetLvl = 6;
    e.diedInRow = 3;
    e.InitGamesServiceOnce = e.adPlay = e.RecentlySelectLevel = e.infinitMode = e.BossMode = 1;
    e.SelectLevel = 9;
    e.saveSkyRot = 40;
    e.Scene2Active = e.Scene8Active = 1;
    e.launched = e.timesGameOpened = 2;
    e.HighFireRateTut = 1;
    e.MoneyBank = 777;
    app.Returning(e);

    EXPECT_EQ(app.Launch(), std::vector<std::string>{"SampleScene6"});
    e = sm::Load();
    EXPECT_EQ(e.lvlnum, 6);
    EXPECT_EQ(e.Scene6Active, 1);
    EXPECT_EQ(e.SceneUfoActive, 1);
    EXPECT_EQ(FlagsSet(e), 1) << "only level scene 6's flag";
    EXPECT_EQ(
        e.diedInRow + e.InitGamesServiceOnce + e.adPlay + e.RecentlySelectLevel + e.infinitMode + e.BossMode,
        0);
    EXPECT_EQ(e.SelectLevel, 7) << "the run's reset cleared the old choice; the level that loads is named";
    EXPECT_EQ(e.saveSkyRot, 0.0f);
    EXPECT_EQ(e.TimesLaunched, 1);
    EXPECT_EQ(e.launched, 3);
    EXPECT_EQ(e.timesGameOpened, 3);
    EXPECT_EQ(e.screenTut, 1) << "the machine-gun tutorial is done, so the screen tutorial is too";
    EXPECT_EQ(e.MoneyBank, 777);

    // Progress that names no level hands over to the dispatcher, which says so.
    e.targetLvl = 12;
    sm::Save(e);
    EXPECT_EQ(app.Launch(), std::vector<std::string>{"MainScene"});
}

TEST(OnceLaunchedSceneTest, TransferCopiesTheListedPreferencesIntoANewRecord) {
    test::TestWorld world;
    Entries old;
    old.MoneyBank = 1;
    old.TotalKeys = 4;
    sm::Save(old);
    PlayerPrefs::SetInt("MoneyBank", 500);
    PlayerPrefs::SetInt("targetLvl", 5);
    PlayerPrefs::SetInt("KeyLevel7", 2);
    PlayerPrefs::SetInt("hNew", 4);
    PlayerPrefs::SetFloat("frNew", 6.5f);
    PlayerPrefs::SetFloat("saveSkyRot", 12.5f);
    // Keys of fields the older versions never had are not copied.
    PlayerPrefs::SetInt("bestChicken7", 9);
    PlayerPrefs::SetInt("KeyLevel8", 3);
    PlayerPrefs::SetInt("Scene7Active", 1);
    PlayerPrefs::SetInt("freLvl", 2);

    transferPrefs().GoTransfer();
    const Entries e = sm::Load();
    EXPECT_EQ(e.MoneyBank, 500);
    EXPECT_EQ(e.targetLvl, 5);
    EXPECT_EQ(e.KeyLevel7, 2);
    EXPECT_EQ(e.hNew, 4);
    EXPECT_EQ(e.frNew, 6.5f);
    EXPECT_EQ(e.saveSkyRot, 12.5f);
    EXPECT_EQ(e.TotalKeys, 0) << "a missing key reads 0";
    EXPECT_EQ(e.bestChicken7 + e.KeyLevel8 + e.Scene7Active + e.freLvl, 0);
    const auto log = world.TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "TRANSFERING PREFS");
    EXPECT_EQ(log.size(), 1u) << "every listed key names a record field: " << log.back();
}

TEST(OnceLaunchedSceneTest, TheFirstLaunchTransfersOnlyWhenOldProgressIsThere) {
    struct Case {
        const char* what;
        bool firstLaunch, oldKeys;
        int money;  ///< the record's MoneyBank after the launch
    };
    const Case cases[] = {{"first launch of this version, old progress", true, true, 300},
                          {"first launch, nothing old", true, false, 0},
                          {"later launch, stray old keys", false, true, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Install app;
        Entries e;
        e.MoneyBank = 50;
        e.update3 = 4;
        sm::Save(e);
        if (!c.firstLaunch) PlayerPrefs::SetInt("trans", 1);
        if (c.oldKeys) {
            PlayerPrefs::SetInt("MoneyBank", 300);
            PlayerPrefs::SetInt("update3", 4);
        }
        app.Launch();
        EXPECT_EQ(sm::Load().MoneyBank, c.money);
        EXPECT_EQ(PlayerPrefs::GetInt("trans"), 1);
    }
}

TEST(OnceLaunchedSceneTest, OneObjectLivesForTheWholeRun) {
    Install app;
    app.Returning(Entries{});
    app.Launch();
    GameObject* keeper = dontDestroy::playerInstance.get();
    ASSERT_NE(keeper, nullptr);
    app.Launch();  // the launch scene again: its keeper goes
    ASSERT_TRUE(app.world.LoadScene("MainScene"));
    app.world.Frames(1);
    const auto keepers =
        SceneSearch::Matching([](const GameObject& g) { return g.GetComponent<dontDestroy>(); });
    ASSERT_EQ(keepers.size(), 1u);
    EXPECT_EQ(keepers[0], keeper);
    EXPECT_EQ(dontDestroy::playerInstance.get(), keeper);
}

}  // namespace
}  // namespace pb
