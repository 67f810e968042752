// Starting a level scene writes which level is played into the save record, as the scene flow does.
#include <gtest/gtest.h>

#include "frontend/LevelLaunch.h"
#include "persist/sm.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

TEST(LevelLaunchTest, EachLevelSceneSetsItsMapLevelIndexAndFlags) {
    struct Case {
        const char* scene;
        int select;
        int flag;  ///< level scene number whose flag is set (0: the boss arena)
        bool ufo, chung;
    };
    // The boss arena takes map number 4, so from level scene 4 on the map number is one above the
    // scene number: SampleScene4 has select 5 but flag 4.
    const Case cases[] = {{"SampleScene", 1, 1, false, false},    {"SampleScene3", 3, 3, false, false},
                          {"SampleSceneBoss", 4, 0, true, false}, {"SampleScene4", 5, 4, true, false},
                          {"SampleScene6", 7, 6, true, false},    {"SampleScene9", 10, 9, false, true}};
    for (const Case& c : cases) {
        // Each row gets a new world, so it starts from the record saved below and not from what
        // the row before left.
        test::TestWorld world;
        Entries before;
        before.Scene2Active = 1;  // left from an earlier level
        before.infinitMode = 1;
        before.MoneyBank = 1234;
        sm::Save(before);
        ASSERT_TRUE(LevelLaunch::Prepare(c.scene)) << c.scene;
        const Entries e = sm::Load();
        const int flags[] = {e.Scene1Active, e.Scene2Active, e.Scene3Active, e.Scene4Active, e.Scene5Active,
                             e.Scene6Active, e.Scene7Active, e.Scene8Active, e.Scene9Active};
        // No row expects flag 2, so the Scene2Active saved above fails each row unless Prepare
        // clears the old flag as well as setting the new one.
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(flags[i], i + 1 == c.flag ? 1 : 0) << c.scene << " flag " << i + 1;
        EXPECT_EQ(e.SelectLevel, c.select) << c.scene;
        // lvlnum counts the map from zero: SampleScene6 gives SelectLevel 7 and lvlnum 6.
        EXPECT_EQ(e.lvlnum, c.select - 1) << c.scene;
        EXPECT_EQ(e.BossMode, c.flag == 0 ? 1 : 0) << c.scene;
        EXPECT_EQ(e.SceneUfoActive, c.ufo ? 1 : 0) << c.scene;
        EXPECT_EQ(e.SceneChungActive, c.chung ? 1 : 0) << c.scene;
        EXPECT_EQ(e.infinitMode, c.flag == 0 ? 0 : 1) << "only the boss arena clears endless mode";
        EXPECT_EQ(e.MoneyBank, 1234) << "the rest of the record is kept";
    }
}

TEST(LevelLaunchTest, OtherScenesWriteNothing) {
    test::TestWorld world;
    // Map number 0 stands for a scene that is no level, and Prepare answers false for it.
    EXPECT_EQ(LevelLaunch::MapLevelOf("EngineDemo"), 0);
    EXPECT_FALSE(LevelLaunch::Prepare("EngineDemo"));
    EXPECT_EQ(sm::Load().SelectLevel, 0);
}

}  // namespace
}  // namespace pb
