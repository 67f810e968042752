// The plain end-of-round panel, and a lost round on the demo scene from PLAY to PLAY AGAIN.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "frontend/deathMenu.h"
#include "persist/sm.h"
#include "platform/audio/AudioMixer.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "round/Money.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "round/WaveSpawner.h"
#include "support/TestWorld.h"

namespace pb::test {
namespace {

// Checks the end-of-round panel at three depths: its coin text as a plain function, its activation
// beside a bare round controller, and a whole lost round driven through the automation console.
// The fixture supplies a disabled WaveSpawner, whose cancel flags show whether activating the
// panel reached it. The last test builds its own world and depends on strict order: death, the
// revive offer running out, the panel, then the replay.
TEST(EndPanelCoinsLine, GroupsDigits) {
    EXPECT_EQ(deathMenu::CoinsLine(0), "Coins: 0");
    EXPECT_EQ(deathMenu::CoinsLine(999), "Coins: 999");
    EXPECT_EQ(deathMenu::CoinsLine(1234), "Coins: 1,234");
    EXPECT_EQ(deathMenu::CoinsLine(1234567), "Coins: 1,234,567");
}

class EndPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* wc = GameObject::Create("WaveController");
        wc->tag = "GameController";
        ws = wc->AddComponent<WaveSpawner>();
        // The spawner is kept from running, so its cancel flags change only when something else
        // sets them.
        ws->SetEnabled(false);
    }
    // Round money and time scale outlive the test's objects, so both are put back for the next
    // test.
    void TearDown() override {
        Money::roundMoney = 0;
        Time::SetTimeScale(1);
    }
    TestWorld world;
    WaveSpawner* ws = nullptr;
};

TEST_F(EndPanelTest, ActivationShowsTheRoundsCoinsAndStopsSpawning) {
    GameObject* panel = SceneLoader::Instantiate(*Assets::Get<Template>("EndPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf()) << "hidden while the round is played";
    EXPECT_EQ(panel->GetComponent<deathMenu>()->TargetFor(6), 7) << "the waves table travels with the panel";
    world.Frames(2);
    // Shows that the flags are still clear while the panel is hidden, so the checks after
    // activation prove that activation set them.
    EXPECT_FALSE(ws->E1Cancel);

    Money::roundMoney = 1234567;
    panel->SetActive(true);
    EXPECT_EQ(panel->GetComponent<deathMenu>()->coinsText->text, "Coins: 1,234,567");
    EXPECT_TRUE(ws->E1Cancel);
    EXPECT_TRUE(ws->E4Cancel);
}

TEST_F(EndPanelTest, ACopyHoldingOnlyTheDataDoesNothingWhenActivated) {
    GameObject* holder = GameObject::Create("DeathMenu");
    // The component is added while its holder is inactive, so that the activation below is the
    // first one it sees. None of the panel's references are set, and the clear flag shows that it
    // then leaves the spawner alone.
    holder->SetActive(false);
    holder->AddComponent<deathMenu>();
    holder->SetActive(true);
    EXPECT_FALSE(ws->E1Cancel);
}

TEST(EndPanelRound, ALostRoundOnTheDemoSceneEndsOnThePanelAndPlayAgainReloads) {
    TestWorld world;
    AutomationConsole console(world.engine());
    GameSetup::AddConsoleCommands(console);
    // Sends one console line and parses the JSON reply, so that a step can check the fields of its
    // own answer.
    auto run = [&](const std::string& line) { return nlohmann::json::parse(console.Execute(line)); };
    ASSERT_EQ(run("load PlayerDemo")["scene"], "PlayerDemo");
    run("frames 2");
    ASSERT_EQ(run("click PlayButton").value("ok", false), true);
    EXPECT_EQ(run("get /StartMenu GameObject.active")["value"], false);

    Player* player = RoundContext::player();
    ASSERT_NE(player, nullptr);
    Money::roundMoney = 1234;
    // One strike short of the limit, so a single contact with the chicken ends the round.
    player->strikes = player->maxHealth - 1;
    // The demo's chicken walks into the player.
    run("set /Chickens/Runner Transform.position [0,0.3,0.6]");
    run("frames 3");
    ASSERT_TRUE(player->dead);
    EXPECT_EQ(run("get /PlayerRig/PlayerHud/Safe/ReviveButton GameObject.active")["value"], false);
    // The revive button is hidden right after the death and has to be up with its countdown at 4
    // by the end of these frames.
    run("frames 30");
    EXPECT_EQ(run("get /PlayerRig/PlayerHud/Safe/ReviveButton GameObject.active")["value"], true);
    EXPECT_EQ(run("get /PlayerRig/PlayerHud/Safe/ReviveButton/Countdown/Number Text.text")["value"], "4");
    run("frames 215");  // the offer runs out after 3.5 s of real time
    EXPECT_EQ(run("timescale")["timescale"], 1.0);
    run("wait 1.6");
    EXPECT_EQ(run("get /EndPanel GameObject.active")["value"], true);
    EXPECT_EQ(run("get /EndPanel/Card/Coins/Amount Text.text")["value"], "Coins: 1,234");

    ASSERT_EQ(run("click ReplayButton").value("ok", false), true);
    run("frames 2");
    Player* fresh = RoundContext::player();
    ASSERT_NE(fresh, nullptr);
    // A different player object with no strikes shows that the scene was loaded again and not
    // merely reset.
    EXPECT_NE(fresh, player);
    EXPECT_EQ(fresh->strikes, 0);
    EXPECT_FALSE(fresh->dead);
    EXPECT_EQ(run("get /EndPanel GameObject.active")["value"], false);
    EXPECT_EQ(run("get /StartMenu GameObject.active")["value"], true);
    float db = 0;
    AudioMixer::GetFloat("ChickSFX", db);
    EXPECT_NEAR(db, 6.0f, 1e-4f) << "a new round starts with the chickens audible";
}

}  // namespace
}  // namespace pb::test
