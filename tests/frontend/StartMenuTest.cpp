// The start menu's play button on the player's rig: the round starts, the machine gun is
// equipped with its bullets and, when due, its tutorial; the menu hides itself.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "round/PlayerFixture.h"
#include "app/GameSetup.h"
#include "frontend/menu.h"
#include "platform/automation/AutomationConsole.h"
#include "round/ObjectPooler.h"

namespace pb::test {
namespace {

struct MenuCase {
    int highFireRateTut;
    int infinitMode;
    bool upgraded;
    bool tutorialArmed;
    int bullets;
};

class StartMenuTest : public PlayerFixture, public ::testing::WithParamInterface<MenuCase> {
  protected:
    /// The menu over the rig, with a pool and the record of `c`; runs the scene's first frame.
    void MakeMenu(const MenuCase& c, int weapon) {
        Entries e = sm::Load();
        e.HighFireRateTut = c.highFireRateTut;
        e.infinitMode = c.infinitMode;
        e.WeaponActive = weapon;
        e.frNew = 3.0f;
        e.ohNew = 0.1f;
        sm::Save(e);
        GameObject* p = GameObject::Create("Pool");
        pool = p->AddComponent<ObjectPooler>();
        pool->bulletsToPool.push_back(ObjectPoolItem{});
        gun->UpgradedWeapon = c.upgraded;
        menuRoot = SceneLoader::Instantiate(*Assets::Get<Template>("StartMenu"));
        ASSERT_NE(menuRoot, nullptr);
        world.Frames(1);
    }

    ObjectPooler* pool = nullptr;
    GameObject* menuRoot = nullptr;
};

TEST_P(StartMenuTest, PlayStartsTheRoundWithTheMachineGun) {
    const MenuCase& c = GetParam();
    MakeMenu(c, 2);
    EXPECT_EQ(sm::Load().frNew, menu::kMinFireRate) << "raised before the gun reads it";
    EXPECT_EQ(sm::Load().ohNew, menu::kMinCoolDown);
    player->gunType = 3;

    AutomationConsole console(world.engine());
    GameSetup::AddConsoleCommands(console);
    world.TakeLog();
    auto answer = nlohmann::json::parse(console.Execute("click PlayButton"));
    ASSERT_EQ(answer.value("ok", false), true) << answer.dump();

    EXPECT_TRUE(ws->playtime);
    EXPECT_EQ(player->gunType, 0) << "every saved weapon plays the machine gun for now";
    ASSERT_FALSE(pool->bulletsToPool.empty());
    EXPECT_EQ(pool->bulletsToPool[0].amountToPool, c.bullets) << "the machine gun's bullet list";
    EXPECT_EQ(gun->fireTutListen, c.tutorialArmed);
    EXPECT_EQ(ws->mgTut, c.tutorialArmed);
    EXPECT_FALSE(menuRoot->activeSelf()) << "the menu hides after play";
    bool said = false;
    for (const std::string& line : world.TakeLog())
        said = said || line.find("weapon 2 is not built yet") != std::string::npos;
    EXPECT_TRUE(said);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, StartMenuTest,
                         ::testing::Values(MenuCase{0, 0, false, true, 8}, MenuCase{1, 0, true, false, 12},
                                           MenuCase{0, 1, false, false, 8}));

using StartMenuSceneTest = PlayerFixture;

TEST_F(StartMenuSceneTest, TheSceneStartShowsTheWeaponInHandAndWaitsForPlay) {
    gun->gameObject()->SetActive(false);
    GameObject* m = SceneLoader::Instantiate(*Assets::Get<Template>("StartMenu"));
    ASSERT_NE(m, nullptr);
    world.Frames(2);
    EXPECT_TRUE(gun->gameObject()->activeSelf());
    EXPECT_FALSE(ws->playtime) << "the round waits behind the menu";
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(StartMenuMinimums, RaisesOnlyWhatIsBelow) {
    Entries e;
    e.frNew = 7.1f;
    e.ohNew = 0.1f;
    EXPECT_TRUE(menu::RaiseUpgradeMinimums(e));
    EXPECT_EQ(e.frNew, 7.1f);
    EXPECT_EQ(e.ohNew, menu::kMinCoolDown);
    EXPECT_FALSE(menu::RaiseUpgradeMinimums(e));
}

}  // namespace
}  // namespace pb::test
