// The dispatcher scene: which level scene each record leads to and what the record says on the way.
#include <gtest/gtest.h>

#include "frontend/MainScene.h"
#include "persist/sm.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

/// A world whose scene loads are only written down, so the dispatcher stays on screen.
struct Dispatcher {
    test::TestWorld world;
    std::vector<std::string> requested;

    // The loader must be replaced before the frame that lets the dispatcher ask for its level. It
    // captures this, so a Dispatcher must stay where it was built. Loading MainScene itself adds
    // nothing to requested, as the tests expect the level scene alone.
    explicit Dispatcher(const Entries& record) {
        sm::Save(record);
        world.engine().sceneLoader = [this](const std::string& name) {
            requested.push_back(name);
            return true;
        };
        EXPECT_TRUE(world.LoadScene("MainScene"));
        world.Frames(1);
    }
};

/// A record with what an earlier level left in it, the map's choice and the progress.
Entries LeftOver(int recent, int select, int target) {
    Entries e;
    e.RecentlySelectLevel = recent;
    e.SelectLevel = select;
    e.targetLvl = target;
    // These flags must all be gone after the dispatch unless the level sets them itself.
    // SceneChungActive is left at 0 on purpose, because the dispatch keeps a set one and the rows
    // expecting 0 would fail.
    e.Scene2Active = e.Scene5Active = e.Scene9Active = 1;
    e.SceneUfoActive = e.BossMode = 1;
    e.infinitMode = 1;
    e.dummyLvlSelect = 1;
    e.MoneyBank = 4321;
    return e;
}

// Rows with recent 1 follow the map's choice, the others the progress. Each row checks the one
// scene requested and then the whole set of flags.
TEST(MainSceneTest, LoadsTheDueLevelWithOnlyItsFlags) {
    struct Case {
        const char* what;
        int recent, select, target, bossSeen, stopLevels;
        const char* scene;
        int lvlnum;
        int flag;  ///< level scene number whose flag is set (0: the boss arena)
        bool ufo, chung;
    };
    // Progress t leads to map number t + 1: target 5 loads map 6, SampleScene5. Target 4 is the
    // exception while BossSeen is 1: it goes back to SampleScene3, and a 2 lets it go on to
    // SampleScene4. With stopLevels set the progress leads to level 1, but a choice on the map
    // still wins, as map 10 shows.
    const Case cases[] = {
        {"map 1", 1, 1, 7, 0, 0, "SampleScene", 0, 1, false, false},
        {"map 2", 1, 2, 7, 0, 0, "SampleScene2", 1, 2, false, false},
        {"map 3", 1, 3, 7, 0, 0, "SampleScene3", 2, 3, false, false},
        {"map 4", 1, 4, 7, 0, 0, "SampleSceneBoss", 3, 0, true, false},
        {"map 5", 1, 5, 7, 0, 0, "SampleScene4", 4, 4, true, false},
        {"map 6", 1, 6, 7, 0, 0, "SampleScene5", 5, 5, true, false},
        {"map 7", 1, 7, 0, 0, 0, "SampleScene6", 6, 6, true, false},
        {"map 8", 1, 8, 0, 0, 0, "SampleScene7", 7, 7, false, true},
        {"map 9", 1, 9, 0, 0, 0, "SampleScene8", 8, 8, false, true},
        {"map 10", 1, 10, 0, 0, 1, "SampleScene9", 9, 9, false, true},
        {"target 0", 0, 7, 0, 0, 0, "SampleScene", 0, 1, false, false},
        {"target 1", 0, 7, 1, 0, 0, "SampleScene2", 1, 2, false, false},
        {"target 2", 0, 7, 2, 0, 0, "SampleScene3", 2, 3, false, false},
        {"target 3", 0, 7, 3, 0, 0, "SampleSceneBoss", 3, 0, true, false},
        {"target 4, boss not shown yet", 0, 7, 4, 1, 0, "SampleScene3", 2, 3, false, false},
        {"target 4, boss shown", 0, 7, 4, 2, 0, "SampleScene4", 4, 4, true, false},
        {"target 5", 0, 0, 5, 0, 0, "SampleScene5", 5, 5, true, false},
        {"target 6", 0, 0, 6, 0, 0, "SampleScene6", 6, 6, true, false},
        {"target 7", 0, 0, 7, 0, 0, "SampleScene7", 7, 7, false, true},
        {"target 8", 0, 0, 8, 0, 0, "SampleScene8", 8, 8, false, true},
        {"target 9", 0, 0, 9, 0, 0, "SampleScene9", 9, 9, false, true},
        {"every level won", 0, 9, 6, 2, 1, "SampleScene", 0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Entries before = LeftOver(c.recent, c.select, c.target);
        before.BossSeen = c.bossSeen;
        before.stopLevels = c.stopLevels;
        Dispatcher d(before);
        // Comparing the whole list also fails the row if the dispatcher asks twice.
        EXPECT_EQ(d.requested, std::vector<std::string>{c.scene});
        const Entries e = sm::Load();
        const int flags[] = {e.Scene1Active, e.Scene2Active, e.Scene3Active, e.Scene4Active, e.Scene5Active,
                             e.Scene6Active, e.Scene7Active, e.Scene8Active, e.Scene9Active};
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(flags[i], i + 1 == c.flag ? 1 : 0) << "flag " << i + 1;
        EXPECT_EQ(e.lvlnum, c.lvlnum);
        EXPECT_EQ(e.BossMode, c.flag == 0 ? 1 : 0);
        EXPECT_EQ(e.SceneUfoActive, c.ufo ? 1 : 0);
        EXPECT_EQ(e.SceneChungActive, c.chung ? 1 : 0);
        EXPECT_EQ(e.infinitMode, c.flag == 0 ? 0 : 1) << "only the boss arena leaves endless mode";
        EXPECT_EQ(e.dummyLvlSelect, 2);
        // In the target rows SelectLevel still holds an old choice and must be rewritten: target 0
        // turns the 7 into 1.
        EXPECT_EQ(e.SelectLevel, c.lvlnum + 1) << "the record names the map level that loads";
        EXPECT_EQ(e.MoneyBank, 4321);
    }
}

// Level 1 does not set this flag itself, as the "map 1" row above shows, so the 1 found afterwards
// is the one saved here.
TEST(MainSceneTest, BigChickenFlagIsKeptByTheDispatch) {
    Entries before = LeftOver(1, 1, 0);
    before.SceneChungActive = 1;  // from level scene 9, before level 1 is chosen again
    Dispatcher d(before);
    EXPECT_EQ(sm::Load().SceneChungActive, 1);
}

TEST(MainSceneTest, ARecordNamingNoLevelShowsANoticeWithAWayOn) {
    struct Case {
        const char* what;
        int recent, select, target;
        const char* says;
    };
    // Valid map numbers are 1 to 10, and the rows lie just outside. The progress is reported as
    // target + 1, so 10 reads as level 11 and -1 as level 0. says is only a part of the message.
    const Case cases[] = {{"map 0", 1, 0, 2, "level chosen on the map (0)"},
                          {"map 11", 1, 11, 2, "level chosen on the map (11)"},
                          {"target 10", 0, 3, 10, "level 11, which does not exist"},
                          {"target -1", 0, 3, -1, "level 0, which does not exist"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dispatcher d(LeftOver(c.recent, c.select, c.target));
        EXPECT_TRUE(d.requested.empty());
        Entries e = sm::Load();
        // LeftOver sets these five to 1, so a sum of 0 means that each was cleared although no
        // level loads.
        EXPECT_EQ(e.Scene2Active + e.Scene5Active + e.Scene9Active + e.SceneUfoActive + e.BossMode, 0)
            << "the flags are cleared even so";
        EXPECT_EQ(e.dummyLvlSelect, 2);

        MainScene* dispatcher = GameObject::Find("/Dispatcher")->GetComponent<MainScene>();
        GameObject* notice = dispatcher->notice.get();
        ASSERT_TRUE(notice && dispatcher->loading && dispatcher->noticeText);
        EXPECT_TRUE(notice->activeSelf());
        EXPECT_FALSE(dispatcher->loading->activeSelf());
        const std::string message = dispatcher->noticeText->text;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;

        // The way on goes through the same request: the list was empty before, so it must now hold
        // level 1 alone.
        dispatcher->PlayLevelOne();
        d.world.Frames(1);
        EXPECT_EQ(d.requested, std::vector<std::string>{"SampleScene"});
        // e is a copy of the record from before the call, so it has to be loaded again.
        e = sm::Load();
        EXPECT_EQ(e.Scene1Active, 1);
        EXPECT_EQ(e.SelectLevel, 1);
        EXPECT_EQ(e.targetLvl, c.target) << "the progress is not touched";
        EXPECT_FALSE(notice->activeSelf());
        EXPECT_TRUE(dispatcher->loading->activeSelf());
    }
}

}  // namespace
}  // namespace pb
