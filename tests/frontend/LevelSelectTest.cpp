// The level-select map of the start menu, from its real template: the scene's own level by scene
// name, the map's colours, padlocks, keys and select button, the boss padlock, browsing, and the
// select button's trip through the dispatcher scene. A browse never outlives the map or PLAY.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "frontend/LevelSelect.h"
#include "frontend/menu.h"
#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestSupport.h"
#include "round/RoundContext.h"
#include "round/WaveSpawner.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

// A null reference counts as hidden, so EXPECT_FALSE(Shown(x)) also passes when x was never set;
// only an expected true proves that the piece exists.
bool Shown(const Ref<GameObject>& go) {
    return go && go->activeSelf();
}

// Holds one world at a time and raw pointers to the map and the menu in it. Fresh ends that world,
// so map and mn must not be used again until MakeMap, or the test itself, has set them anew.
class LevelSelectTest : public ::testing::Test {
  protected:
    // Tests with a single case can start at once; tests with a table call Fresh again for each
    // row.
    LevelSelectTest() { Fresh(); }
    /// A new engine and data folder (for each case of a table).
    void Fresh() {
        world.reset();
        world.emplace();
    }
    /// The start menu with its map in an empty scene named `scene`, over the record `e`.
    void MakeMap(const std::string& scene, const Entries& e) {
        // The record and the scene name must be in place before the template is instantiated,
        // because the map's set-up reads both. The tests check its results right after MakeMap,
        // without running a frame.
        sm::Save(e);
        world->engine().ReplaceScene(scene, {});
        GameObject* root = SceneLoader::Instantiate(*Assets::Get<Template>("StartMenu"));
        // A failed ASSERT leaves only this helper, not the calling test, which would go on with
        // whatever map and mn hold.
        ASSERT_NE(root, nullptr);
        map = root->GetComponentInChildren<LevelSelect>(true);
        mn = root->GetComponent<menu>();
        ASSERT_NE(map, nullptr);
        ASSERT_NE(mn, nullptr);
    }
    /// Which of the ten pictures show.
    std::vector<bool> PicturesShown() const {
        // The order is that of the map numbers, with the boss fourth, so map number m is at index
        // m - 1. The browsing test relies on this.
        return {Shown(map->greenImg),   Shown(map->cityImg),     Shown(map->desertImg),
                Shown(map->bossImg),    Shown(map->crateImg),    Shown(map->snowImg),
                Shown(map->spaceImg),   Shown(map->greenAltImg), Shown(map->cityAltImg),
                Shown(map->treetopsImg)};
    }
    // Counts the filled keys by their own active state, whether or not the key display around them
    // is shown.
    int FillsShown() const {
        int n = 0;
        for (const Ref<GameObject>& f : map->KeyLvlFill)
            n += Shown(f) ? 1 : 0;
        return n;
    }
    // Compares with the map's own colour field, so a new shade in the template needs no change
    // here. A null image counts as not orange.
    bool Orange(const Ref<Image>& image) const { return image && image->color == map->linePathOrangeColor; }

    std::optional<test::TestWorld> world;
    LevelSelect* map = nullptr;
    menu* mn = nullptr;
};

// Each row starts the map in one scene and reads back what the set-up wrote into the record, the
// menu and the label. The own level counts from zero in originLvl and from one in SelectLevel.
TEST_F(LevelSelectTest, TheSetUpTakesTheLevelFromTheSceneName) {
    struct Case {
        const char* scene;
        int select;      ///< SelectLevel afterwards
        int menuNumber;  ///< the menu's thisIsLvlNumber afterwards
        const char* label;
    };
    // Three numberings meet here. SampleScene4 is map number 5, but the menu and the label call it
    // level 4, because the boss takes map number 4 and has menu number 0 and an empty label.
    const Case cases[] = {
        {"SampleScene", 1, 1, "LEVEL: 1"},  {"SampleScene2", 2, 2, "LEVEL: 2"},
        {"SampleScene3", 3, 3, "LEVEL: 3"}, {"SampleSceneBoss", 4, 0, ""},
        {"SampleScene4", 5, 4, "LEVEL: 4"}, {"SampleScene5", 6, 5, "LEVEL: 5"},
        {"SampleScene6", 7, 6, "LEVEL: 6"}, {"SampleScene7", 8, 7, "LEVEL: 7"},
        {"SampleScene8", 9, 8, "LEVEL: 8"}, {"SampleScene9", 10, 9, "LEVEL: 9"},
        {"EngineDemo", 7, 0, "LEVEL: 6"},  // not a level: SelectLevel stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Fresh();
        Entries e;
        // A level scene must replace this 7 by its own number. EngineDemo has none, so 7 stays,
        // which gives originLvl 6 and the label of level 6.
        e.SelectLevel = 7;
        // With targetLvl 9 no level is locked, so the select button is hidden below because the
        // own level is shown, not because of a padlock.
        e.targetLvl = 9;
        MakeMap(c.scene, e);
        const Entries after = sm::Load();
        EXPECT_EQ(after.SelectLevel, c.select);
        EXPECT_EQ(after.RecentlySelectLevel, 1);
        EXPECT_EQ(mn->thisIsLvlNumber, c.menuNumber);
        EXPECT_EQ(map->originLvl, c.select - 1);
        EXPECT_EQ(map->selectLevelTxt->text, c.label);
        EXPECT_EQ(Shown(map->extraText), c.select == 4) << "the boss caption";
        EXPECT_FALSE(Shown(map->selectLvlBtnObj)) << "the own level needs no select button";
    }
    EXPECT_EQ(LevelSelect::LabelFor(5), "LEVEL: 4");
}

TEST_F(LevelSelectTest, AStartWithoutALevelDrawsNothingAndBreaksNothing) {
    MakeMap("EngineDemo", Entries{});  // SelectLevel 0: no KeyLevel<n> is read
    EXPECT_EQ(sm::Load().SelectLevel, 0);
    // A browse writes the shown number into the record at once: 0 becomes 1 and tempInt, the
    // distance from the own level, becomes 1 too. RestoreOwnLevel has to take back both.
    map->UpLevel();
    EXPECT_EQ(sm::Load().SelectLevel, 1);
    map->RestoreOwnLevel();  // no scene level to go back to: the browse is undone
    EXPECT_EQ(sm::Load().SelectLevel, 0);
    EXPECT_EQ(map->tempInt, 0);
}

TEST_F(LevelSelectTest, CirclesAndLinesShowTheProgress) {
    struct Case {
        const char* scene;
        int targetLvl, bossKilledNum, stopLevels;
        std::vector<int> orangeCircles;
        int green;        ///< circle of the scene's own level (-1: overpainted)
        int orangeLines;  ///< lines 0 .. n-1
    };
    // Circle i belongs to map number i + 1. For SampleScene4 with targetLvl 4, circles 0 to 2 are
    // orange and circle 4 is the own level; circle 3 is the boss and turns orange only once
    // bossKilledNum is above 0. With stopLevels set, all circles are orange but the own one and
    // the unbeaten boss.
    const Case cases[] = {
        {"SampleScene", 0, 0, 0, {}, 0, 0},
        {"SampleScene4", 4, 0, 0, {0, 1, 2}, 4, 4},
        {"SampleScene4", 4, 1, 0, {0, 1, 2, 3}, 4, 4},
        {"SampleScene", 9, 0, 1, {1, 2, 4, 5, 6, 7, 8, 9}, 0, 9},
        {"SampleSceneBoss", 6, 2, 0, {0, 1, 2, 3, 4, 5}, -1, 6},  // the beaten boss turns orange last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " targetLvl " + std::to_string(c.targetLvl));
        Fresh();
        Entries e;
        e.targetLvl = c.targetLvl;
        e.bossKilledNum = c.bossKilledNum;
        e.stopLevels = c.stopLevels;
        MakeMap(c.scene, e);
        // The sizes are checked first because the loops below index both vectors without a check
        // of their own.
        ASSERT_EQ(map->mapCircle.size(), 10u);
        ASSERT_EQ(map->mapLine.size(), 9u);
        for (int i = 0; i < 10; ++i) {
            const bool orange =
                std::find(c.orangeCircles.begin(), c.orangeCircles.end(), i) != c.orangeCircles.end();
            EXPECT_EQ(Orange(map->mapCircle[i]), orange) << "circle " << i;
            // Tests for the own-level colour in both directions: circle c.green must have it and
            // no other may. With -1 no index matches, so no circle may have it.
            EXPECT_EQ(map->mapCircle[i]->color == map->currentLevelColor, i == c.green) << "circle " << i;
        }
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(Orange(map->mapLine[i]), i < c.orangeLines) << "line " << i;
    }
}

// Walks the map from number 1 upwards and checks the whole display at each stop, so a piece left
// over from the stop before is noticed too.
TEST_F(LevelSelectTest, BrowsingShowsPadlocksKeysAndTheSelectButton) {
    struct Row {
        int m;
        // A level is open up to map number targetLvl + 1: with targetLvl 4, map 5 is open and map
        // 6 has the padlock. The boss has no such padlock here even at targetLvl 0. An open level
        // shows the select button unless it is the scene's own, number 3.
        bool padlock, select, keyDisplay, greys;
        // The fills follow the stored keys even on a locked level: with targetLvl 0, level 5 still
        // has 3 fills while keyDisplay is off.
        int fills;
    };
    struct Progress {
        int targetLvl;
        std::vector<Row> table;  ///< from map number 1 up to 10
    };
    // The scene is map number 3; level 2 has 2 keys, level 5 all three, the boss 1 (never shown).
    const Progress progress[] = {
        {4,
         {{1, false, true, true, true, 0},
          {2, false, true, true, true, 2},
          {3, false, false, true, true, 0},
          {4, false, true, false, false, 0},
          {5, false, true, true, true, 3},
          {6, true, false, false, true, 0},
          {7, true, false, false, true, 0},
          {8, true, false, false, true, 0},
          {9, true, false, false, true, 0},
          {10, true, false, false, true, 0}}},
        // Fresh progress: only level 1 and the boss are open.
        {0,
         {{1, false, true, true, true, 0},
          {2, true, false, false, true, 2},
          {3, true, false, false, true, 0},
          {4, false, true, false, false, 0},
          {5, true, false, false, true, 3},
          {6, true, false, false, true, 0}}},
    };
    for (const Progress& p : progress) {
        Fresh();
        Entries e;
        e.targetLvl = p.targetLvl;
        e.KeyLevel2 = 2;
        e.KeyLevel4 = 1;
        e.KeyLevel5 = 3;
        // The boss counts as opened already, so stopping at map 4 does not bring its first-time
        // opening into this test.
        e.readyForBossFIRST = 1;
        MakeMap("SampleScene3", e);
        // Two steps take the browse from the own number 3 to 1, where both tables begin.
        map->DownLevel();
        map->DownLevel();
        for (const Row& s : p.table) {
            SCOPED_TRACE("targetLvl " + std::to_string(p.targetLvl) + ", map number " + std::to_string(s.m));
            // The first row is where the browse already stands; each later row is one step up. The
            // rows must therefore run from 1 without gaps.
            if (s.m > 1) map->UpLevel();
            ASSERT_EQ(sm::Load().SelectLevel, s.m);
            // tempInt is signed: -2 at map number 1, 0 at the own level 3 and 7 at map number 10.
            EXPECT_EQ(map->tempInt, s.m - 3);
            EXPECT_EQ(Shown(map->lvlPadlock), s.padlock);
            EXPECT_EQ(Shown(map->selectLvlBtnObj), s.select);
            EXPECT_EQ(Shown(map->keyGreysObj), s.keyDisplay);
            EXPECT_EQ(Shown(map->KeyLvlGrey), s.greys);
            EXPECT_EQ(FillsShown(), s.fills);
            // The arrows hide at the ends of the map, so the buttons offer no step below 1 or
            // above 10.
            EXPECT_EQ(Shown(map->LeftLvl), s.m != 1);
            EXPECT_EQ(Shown(map->RightLvl), s.m != 10);
            std::vector<bool> pictures(10, false);
            pictures[s.m - 1] = true;
            EXPECT_EQ(PicturesShown(), pictures);
            EXPECT_EQ(map->selectLevelTxt->text, LevelSelect::LabelFor(s.m));
            // The strip moves left by one increment for each map number above 1, whatever the own
            // level is: 0 at map 1, four increments at map 5.
            EXPECT_FLOAT_EQ(map->mapHolderObj->anchoredPosition.x, -map->mapMoveIncrament * (s.m - 1));
        }
    }
}

TEST_F(LevelSelectTest, TheBossPadlockOpensWithItsAnimationOnlyTheFirstTime) {
    struct Case {
        const char* scene;  ///< map 3 browses up to the boss, map 6 down to map 5
        int readyForBossFIRST, bossSeen, joy;
        bool animation, calibrate, popupLeft;
        int bossSeenAfter, dummyLvlSelectAfter;
    };
    // BossSeen goes from 1 to 2 on map 4 as well as on map 5, but a 0 stays 0. Only the row that
    // stops at map 5 sets dummyLvlSelect and leaves the popup open.
    const Case cases[] = {
        {"SampleScene3", 0, 1, 0, true, true, false, 2, 0},
        {"SampleScene3", 0, 0, 1, true, false, false, 0, 0},   // touch aiming: no calibrate button
        {"SampleScene3", 1, 1, 0, false, false, false, 2, 0},  // opened before: no popup either
        {"SampleScene5", 0, 1, 0, false, false, true, 2, 1},   // map 5: the menu's boss hints
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " ready " + std::to_string(c.readyForBossFIRST) + " joy " +
                     std::to_string(c.joy));
        Fresh();
        Entries e;
        e.targetLvl = 9;
        e.readyForBossFIRST = c.readyForBossFIRST;
        e.BossSeen = c.bossSeen;
        e.Joy = c.joy;
        e.update3 = 4;  // a returning player: the first start would choose the aiming itself
        MakeMap(c.scene, e);
        // Plain objects stand in for the menu's button and hints. These start switched off, so
        // finding one shown proves that the browse turned it on.
        mn->caliBtnObj = GameObject::Create("Calibrate");
        mn->caliBtnObj->SetActive(false);
        mn->SelectLvlDummyIndicator = GameObject::Create("SelectHint");
        mn->SelectLvlDummyIndicator->SetActive(false);
        mn->RightLvlArrowDummyIndicator = GameObject::Create("ArrowHint");
        map->OpenMap();
        world->Frames(1);
        if (std::string(c.scene) == "SampleScene3")
            map->UpLevel();
        else
            map->DownLevel();
        world->Frames(2);
        const Entries after = sm::Load();
        EXPECT_EQ(map->lSelectAnim->GetCurrentStateName() == "PadlockOpen", c.animation);
        EXPECT_EQ(Shown(mn->caliBtnObj), c.calibrate);
        EXPECT_EQ(Shown(map->bossPopup), c.popupLeft);
        EXPECT_FALSE(Shown(map->bossImgPadlock) && Shown(map->bossImg)) << "an open boss shows no padlock";
        // The opening animation is what sets readyForBossFIRST to 1. In the last row it stays 0,
        // so looking at map 5 does not use up the boss's first opening.
        EXPECT_EQ(after.readyForBossFIRST, c.animation ? 1 : c.readyForBossFIRST);
        EXPECT_EQ(after.BossSeen, c.bossSeenAfter);
        EXPECT_EQ(after.dummyLvlSelect, c.dummyLvlSelectAfter);
        EXPECT_EQ(Shown(mn->SelectLvlDummyIndicator), c.dummyLvlSelectAfter == 1) << "the select-level hint";
    }
}

TEST_F(LevelSelectTest, TheSelectButtonPlaysOnlyABrowsedReachedLevel) {
    Entries e;
    // targetLvl 5 opens the map up to number 6, so number 7 below is the first locked one.
    e.targetLvl = 5;
    e.BossMode = 1;
    MakeMap("SampleScene3", e);
    // The map's set-up has already put RecentlySelectLevel to 1. It is cleared here so that a 1
    // later on can only come from the select button.
    Entries cleared = sm::Load();
    cleared.RecentlySelectLevel = 0;
    sm::Save(cleared);

    map->SelectLevelButton();  // the scene's own level
    EXPECT_TRUE(world->engine().pendingScene().empty());
    EXPECT_EQ(sm::Load().RecentlySelectLevel, 0) << "nothing is saved";

    for (int i = 0; i < 4; ++i)
        map->UpLevel();  // map 7: beyond targetLvl 5
    EXPECT_FALSE(Shown(map->selectLvlBtnObj));
    // Drops the lines logged so far, so the search below reads only what the button logs.
    world->TakeLog();
    // The button is hidden here, but the method is called directly: it must check the lock itself
    // and not rely on the display.
    map->SelectLevelButton();
    EXPECT_TRUE(world->engine().pendingScene().empty()) << "a locked level cannot be chosen";
    const std::vector<std::string> log = world->TakeLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("map: level 7 is locked") != std::string::npos;
    }));

    GameObject* sky = GameObject::Create("Sky");
    sky->AddComponent<RenderSettings>()->skybox().SetFloat("_Rotation", 137.0f);
    map->DownLevel();  // map 6: reached
    EXPECT_TRUE(Shown(map->selectLvlBtnObj));
    map->SelectLevelButton();
    // The load is only requested at this point. No frame runs, so the map is still there for the
    // checks that follow.
    EXPECT_EQ(world->engine().pendingScene(), LevelSelect::kDispatcherScene);
    const Entries chosen = sm::Load();
    EXPECT_EQ(chosen.SelectLevel, 6);
    EXPECT_EQ(chosen.RecentlySelectLevel, 1);
    EXPECT_FLOAT_EQ(chosen.saveSkyRot, 137.0f) << "the boss arena's sky turns on in the next scene";
    // Ending a browse normally puts the own level 3 back. After a choice that must not happen, or
    // the dispatcher scene would read 3 instead of 6.
    map->gameObject()->SetActive(false);  // the scene goes
    EXPECT_EQ(sm::Load().SelectLevel, 6) << "the choice survives the scene's end";
}

TEST_F(LevelSelectTest, TheMapAndItsButtonFitWideAndTallScreens) {
    struct ScreenCase {
        int w, h;
    };
    for (const ScreenCase sc : {ScreenCase{1280, 720}, ScreenCase{2560, 1080}, ScreenCase{720, 1560}}) {
        SCOPED_TRACE(std::to_string(sc.w) + "x" + std::to_string(sc.h));
        Fresh();
        // A named object, so it lives to the end of this pass, through MakeMap and the layout.
        const uitest::ScreenSize screen(sc.w, sc.h);
        Entries e;
        e.targetLvl = 9;
        // The browse goes from map 2 to map 3, so the keys belong to level 3; targetLvl 9 keeps
        // that level open and its select button visible.
        e.KeyLevel3 = 3;
        MakeMap("SampleScene2", e);
        map->OpenMap();
        map->UpLevel();  // every piece shows: label, three keys, the select button
        // No frame has run since the browse, so the layout is refreshed by hand before the
        // rectangles are read.
        world->engine().System<UiSystem>().RefreshLayout();
        // Overlaps are tested within a group only, since the open window may cover the buttons of
        // the first group. A name with a leading slash is a full path, the others lie below the
        // window.
        const std::vector<std::string> groups[] = {
            {"/StartMenu/PlayButton", "/StartMenu/LevelMap/MapButton"},
            {"Title", "CloseButton", "StripMask", "Pictures", "LeftArrow", "RightArrow", "LevelLabel", "Keys",
             "SelectButton"},
        };
        for (const std::vector<std::string>& group : groups) {
            std::vector<Rect> rects;
            for (const std::string& name : group) {
                const std::string path = name[0] == '/' ? name : "/StartMenu/LevelMap/Panel/Window/" + name;
                GameObject* piece = GameObject::Find(path);
                ASSERT_NE(piece, nullptr) << path;
                const Rect r = piece->GetComponent<RectTransform>()->screenRect();
                EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= sc.w && r.yMax() <= sc.h)
                    << name << " leaves the screen";
                // Each piece is compared with those before it, so each pair is tested once.
                // rects[i] belongs to group[i] because a missing piece ends the test and leaves no
                // gap.
                for (std::size_t i = 0; i < rects.size(); ++i)
                    EXPECT_FALSE(r.Overlaps(rects[i])) << name << " overlaps " << group[i];
                rects.push_back(r);
            }
        }
    }
}

// A browse never lasts beyond the map: closing it, or the round's start, writes the scene's own level
// back before the round can credit keys, rewards or progress to the shown one.
TEST_F(LevelSelectTest, ClosingTheMapOrPlayingPutsTheOwnLevelBack) {
    Entries e;
    e.targetLvl = 6;
    // This test loads the real scene instead of calling MakeMap, so the record is saved before the
    // load and the map is looked up by its path.
    sm::Save(e);
    ASSERT_TRUE(world->LoadScene("SampleScene3"));
    world->Frames(2);
    AutomationConsole console(world->engine());
    GameSetup::AddConsoleCommands(console);
    // Sends one console command and runs a frame so that it takes effect. An error in the answer
    // fails the test but does not stop it.
    auto run = [&](const std::string& line) {
        const auto answer = nlohmann::json::parse(console.Execute(line));
        EXPECT_FALSE(answer.contains("error")) << line << ": " << answer.dump();
        world->Frames(1);
    };
    map = GameObject::Find("/StartMenu/LevelMap")->GetComponent<LevelSelect>();
    ASSERT_NE(map, nullptr);

    // Both passes use the same scene, so closing comes first and PLAY, which starts the round,
    // last. The second pass reaches 5 again only if the first has put 3 back.
    for (const bool play : {false, true}) {
        SCOPED_TRACE(play ? "PLAY during a browse" : "the map closes");
        run("click /StartMenu/LevelMap/MapButton");
        run("click /StartMenu/LevelMap/Panel/Window/RightArrow");
        run("click /StartMenu/LevelMap/Panel/Window/RightArrow");
        ASSERT_EQ(sm::Load().SelectLevel, 5);
        EXPECT_TRUE(Shown(map->selectLvlBtnObj));
        if (play) {
            int seenAtStart = 0;  // what the round's other listeners read when it starts
            GameObject* listener = GameObject::Create("Listener");
            // The lambda holds seenAtStart by reference, so playStarted must not fire again after
            // this block. It reads the record during the event: if the own level came back only
            // later, it would see 5.
            RoundContext::events()->playStarted.Listen(*listener,
                                                       [&](bool) { seenAtStart = sm::Load().SelectLevel; });
            run("call /StartMenu menu.CheckAndChangeMode");
            EXPECT_EQ(seenAtStart, 3);
        } else {
            run("click /StartMenu/LevelMap/Panel/Window/CloseButton");
        }
        EXPECT_EQ(sm::Load().SelectLevel, 3);
        EXPECT_EQ(map->tempInt, 0);
        EXPECT_TRUE(Shown(map->desertImg)) << "the own level is drawn again";
        EXPECT_FALSE(Shown(map->selectLvlBtnObj));
    }
    // Proves that the second pass really started the round.
    EXPECT_TRUE(RoundContext::controller()->playtime);
}

}  // namespace
}  // namespace pb
