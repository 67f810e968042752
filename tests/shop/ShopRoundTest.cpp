// The shop in a real level scene, driven through the automation console as a tester would: opened
// from the start menu and the end-of-round screen, back to each, and a bought fire-rate level
// making the machine gun fire faster in the next round.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/GameSetup.h"
#include "persist/sm.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/SharedStatics.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "round/Weapon.h"
#include "support/TestWorld.h"

namespace pb::test {
namespace {

using nlohmann::json;

// The quotes are part of the command: "Main Camera" contains a space and would otherwise split
// into two arguments. The closing quote also means that nothing can be appended to these two,
// unlike kShop and kEndScreen, which the tests extend with child paths.
const std::string kGun = "\"/PlayerRig/CameraHolder/Main Camera/MachineGun\"";
const std::string kPlayer = "\"/PlayerRig/CameraHolder/Main Camera\"";
const std::string kShop = "/Shop";
const std::string kEndScreen = "/WaveController/DeathMenu";

// Drives the game through console lines and reads the JSON answers. Run is for queries and for
// stepping frames, where the caller looks at the answer; Ok is for steps that must succeed.
class ShopRoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameSetup::AddConsoleCommands(console);
        // A player past the first start: no screen tutorial freezing the round.
        Entries e;
        e.screenTut = 1;
        e.update3 = 4;
        sm::Save(e);
    }
    // Static fields such as the round's money outlive the world, so they are reset before the next
    // test.
    void TearDown() override { SharedStatics::ResetAll(); }

    json Run(const std::string& line) { return json::parse(console.Execute(line)); }
    bool Ok(const std::string& line) {
        const json answer = Run(line);
        EXPECT_TRUE(answer.value("ok", false)) << line << ": " << answer.dump();
        // The failed expectation is already recorded with the line and its answer, and the test
        // goes on.
        return answer.value("ok", false);
    }
    bool Active(const std::string& path) {
        // An answer without a value isn't equal to true, so it counts as inactive as well.
        return Run("get " + path + " GameObject.active")["value"] == true;
    }
    void LoadLevel() {
        ASSERT_EQ(Run("load SampleScene")["scene"], "SampleScene");
        Run("frames 150");  // the start curtain lifts
    }
    // Shots of the machine gun while FIRE is held for `frames` frames (each shot moves the gun's
    // next-shot time on).
    int ShotsWhileHeld(int frames) {
        // Steps one frame at a time and counts the frames in which the next-shot time moved. Two
        // shots in one frame would count as one, but at 6.3 shots a second they lie more than nine
        // frames apart.
        Ok("press /PlayerRig/PlayerHud/Safe/FireButton");
        int shots = 0;
        double last = Run("get " + kGun + " Gun.nextTimeToFire")["value"];
        for (int i = 0; i < frames; ++i) {
            Run("frames 1");
            const double next = Run("get " + kGun + " Gun.nextTimeToFire")["value"];
            if (next != last) ++shots;
            last = next;
        }
        Ok("release /PlayerRig/PlayerHud/Safe/FireButton");
        return shots;
    }
    // Loses the round with `coins` earned and waits until the end screen has shown its results.
    void LoseRoundWith(int coins) {
        // The coins are set before the fatal strike, because the end screen banks what the round
        // holds when it shows its results.
        Ok("static Money.roundMoney " + std::to_string(coins));
        Ok("call " + kPlayer + " Player.LastStrike false");
        Run("frames 180");
    }

    TestWorld world;
    // Declared after world because it is built from the world's engine.
    AutomationConsole console{world.engine()};
};

// Buys for three weapons in one visit and checks that the objects already in the scene take the
// new values, without a reload.
TEST_F(ShopRoundTest, OpenedFromTheStartMenuItBuysAndItsBackButtonReturns) {
    LoadLevel();
    Ok("call /CoinCounter Money.AddMoneyPurchase 3000");
    Ok("click /StartMenu/ShopButton");
    Run("frames 2");
    EXPECT_TRUE(Active(kShop));
    EXPECT_FALSE(Active("/StartMenu"));
    EXPECT_EQ(Run("get /Shop/Page0/Window/Header/Bank/BankText Text.text")["value"], "3,000");
    EXPECT_EQ(Run("call /Shop ShopScript.NextPrice 0")["result"], 400);

    Ok("click /Shop/Page0/Window/MGTab/FireRate/Buy");
    EXPECT_NEAR(Run("get " + kGun + " Gun.fireRate")["value"].get<double>(), 6.3, 1e-4)
        << "the gun in this scene takes the bought rate at once";
    Ok("click /Shop/Page0/Window/Supplies/Health/Buy");
    EXPECT_EQ(Run("get " + kPlayer + " Player.maxHealth")["value"], 4)
        << "the player takes the extra heart at once";
    Ok("click /Shop/Page0/Window/Tabs/ShotgunTab");
    EXPECT_TRUE(Active("/Shop/Page0/Window/SGTab"));
    // With a shotgun in the player's hands its rows reach it at once.
    Player* player = RoundContext::player();
    ASSERT_NE(player, nullptr);
    Weapon* shotgun = player->WeaponOfNumber(2);
    ASSERT_NE(shotgun, nullptr);
    // Adds 1,600 for the two shotgun rows bought next. The bank began at 3,000 and ends at 100, so
    // the fire-rate level, the heart and these two rows took 4,500 together.
    Ok("call /CoinCounter Money.AddMoneyPurchase " + std::to_string(700 + 900));
    Ok("click /Shop/Page0/Window/SGTab/SGDM/Buy");
    Ok("click /Shop/Page0/Window/SGTab/SGBL/Buy");
    const std::string path = "\"" + shotgun->gameObject()->Path() + "\"";
    EXPECT_FLOAT_EQ(Run("get " + path + " GunSG.damageSG")["value"].get<float>(), 16);
    EXPECT_FLOAT_EQ(Run("get " + path + " GunSG.bulletsPerTap")["value"].get<float>(), 8);
    Run("frames 30");
    EXPECT_EQ(Run("get /Shop/Page0/Window/Header/Bank/BankText Text.text")["value"], "100");
    // No weapon was picked by a separate step: opening the shotgun's tab and buying there left it
    // as the recorded choice.
    EXPECT_EQ(Run("record")["record"]["WeaponActive"], 2);
    // And the sniper rifle's rows reach the rifle: its rate and its slow-motion meter's.
    Weapon* rifle = player->WeaponOfNumber(1);
    ASSERT_NE(rifle, nullptr);
    Ok("click /Shop/Page0/Window/Tabs/SniperTab");
    // Asks the shop for the row's price and adds exactly that, so this purchase doesn't depend on
    // a price written into the test.
    Ok("call /CoinCounter Money.AddMoneyPurchase " + Run("call /Shop ShopScript.NextPrice 3")["result"].dump());
    Ok("click /Shop/Page0/Window/SNTab/SNRF/Buy");
    const std::string rifleAt = "\"" + rifle->gameObject()->Path() + "\"";
    EXPECT_NEAR(Run("get " + rifleAt + " GunSN.fireRateSN")["value"].get<double>(), 1.55, 1e-4);

    Ok("click /Shop/Page0/Window/BackButton");
    Run("frames 2");
    EXPECT_FALSE(Active(kShop));
    EXPECT_TRUE(Active("/StartMenu"));
    EXPECT_FALSE(Active("/StartMenu/Curtain"));
}

// The shop's own play button has to close both the shop and the start menu and start the round,
// all without a click on the start menu's button.
TEST_F(ShopRoundTest, TheShopsPlayButtonStartsTheRoundOfThisSceneWithTheWeaponChosen) {
    ASSERT_EQ(Run("load SampleScene")["scene"], "SampleScene");
    Run("frames 2");  // straight away, before the start menu's curtain has lifted by itself
    // Calls the method directly instead of clicking, since the curtain still lies over the menu
    // two frames after the load.
    Ok("call /StartMenu menu.ShopBtnFromMenu");
    Ok("click /Shop/Page0/Window/Tabs/SniperTab");
    Ok("click /Shop/Page0/Window/PlayButton");
    Run("frames 40");
    EXPECT_FALSE(Active(kShop));
    EXPECT_FALSE(Active("/StartMenu"));
    EXPECT_EQ(Run("get /WaveController WaveSpawner.playtime")["value"], true) << "the round runs";
    Player* player = RoundContext::player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->gunType, 1) << "the sniper rifle is in hand";
    EXPECT_EQ(Run("record")["record"]["WeaponActive"], 1) << "the choice is kept";
}

// Walks the full circle: fire at the base rate, earn coins by killing chickens, lose, buy a level,
// and fire again in a newly loaded round.
TEST_F(ShopRoundTest, CoinsOfARoundBuyAFireRateLevelThatTheNextRoundFiresAt) {
    LoadLevel();
    Ok("click /StartMenu/PlayButton");
    Run("frames 30");
    // 180 frames are 3 s, so 5.5 shots a second give about 16.5. After the purchase 6.3 give about
    // 18.9. With 1.5 either way the two ranges meet at 18, which is why the last line also asks
    // for more shots than before.
    const int before = ShotsWhileHeld(180);
    EXPECT_NEAR(before, 3 * 5.5, 1.5) << "5.5 shots a second for 3 s";

    // Coins the way a round pays them: chickens die (hit as they come) until a fire-rate level
    // is paid for; then the player falls.
    const int price = Run("get /Shop ShopScript.lvlRFReq")["value"][0];
    // Stops after 240 rounds of half a second, two minutes of game time; the ASSERT_GE below then
    // reports a round that paid too little.
    for (int i = 0; i < 240 && Run("static Money.roundMoney")["value"].get<int>() < price; ++i) {
        // The list is kept in a variable because a range loop over a part of Run's temporary
        // answer would read it after it was gone, before C++23.
        const json running = Run("find Enemy")["objects"];
        for (const json& chicken : running)
            Run("call " + chicken["path"].get<std::string>() + " Target.TakeDamage 999");
        Run("wait 0.5");
    }
    const int earned = Run("static Money.roundMoney")["value"];
    ASSERT_GE(earned, price);
    ASSERT_FALSE(Active(kEndScreen)) << "the round is still on";
    Ok("call " + kPlayer + " Player.LastStrike false");
    Run("frames 180");
    ASSERT_TRUE(Active(kEndScreen));
    // The bank started empty, so it has to equal the round's coins exactly.
    EXPECT_EQ(Run("record")["record"]["MoneyBank"], earned) << "the round's coins are banked";
    Ok("click " + kEndScreen + "/DeathItems/ShopButton");
    Run("frames 2");
    ASSERT_TRUE(Active(kShop));
    EXPECT_FALSE(Active(kEndScreen));
    EXPECT_TRUE(Active("/Shop/Page0/Window/MGTab/FireRate/Glow")) << "affordable, on the equipped weapon";

    Ok("click /Shop/Page0/Window/MGTab/FireRate/Buy");
    const json record = Run("record")["record"];
    EXPECT_EQ(record["rfLvl"], 1);
    EXPECT_NEAR(record["frNew"].get<double>(), 6.3, 1e-4);
    EXPECT_EQ(record["MoneyBank"], earned - price);

    Ok("click /Shop/Page0/Window/PlayButton");
    Run("frames 40");  // 0.4 s behind the curtain, then the dispatcher scene picks the level
    Run("frames 150");
    ASSERT_EQ(Run("frames 1")["scene"], "SampleScene");
    EXPECT_EQ(Run("record")["record"]["MoneyBank"], earned - price) << "the purchase outlived the lost round";
    Ok("click /StartMenu/PlayButton");
    Run("frames 30");
    // This gun belongs to a freshly loaded scene, so the rate can only have come from the saved
    // record.
    EXPECT_NEAR(Run("get " + kGun + " Gun.fireRate")["value"].get<double>(), 6.3, 1e-4);
    const int after = ShotsWhileHeld(180);
    EXPECT_NEAR(after, 3 * 6.3, 1.5) << "6.3 shots a second for 3 s";
    EXPECT_GT(after, before);
}

// Tries the end screen's shop button twice, before and after the results, to show that leaving
// early can't skip or repeat the banking.
TEST_F(ShopRoundTest, TheEndScreensShopWaitsForTheResultsThatRecordTheRound) {
    LoadLevel();
    Ok("click /StartMenu/PlayButton");
    Run("frames 10");
    Ok("static Money.roundMoney 700");
    Ok("call " + kPlayer + " Player.LastStrike false");
    Run("frames 5");
    // The call itself succeeds, yet the screen stays: five frames after the strike the request is
    // simply not acted on.
    Ok("call " + kEndScreen + " deathMenu.ShopBtnFromDeathMenu");
    EXPECT_FALSE(Active(kShop)) << "the results have not shown yet";
    EXPECT_TRUE(Active(kEndScreen));
    // 5 and 175 frames make the same 180 that LoseRoundWith waits for the results.
    Run("frames 175");
    Ok("call " + kEndScreen + " deathMenu.ShopBtnFromDeathMenu");
    EXPECT_TRUE(Active(kShop));
    // Banking once for the early request and again for the results would show 1,400.
    EXPECT_EQ(Run("record")["record"]["MoneyBank"], 700) << "the round's coins are banked once";
}

// Follows the bank through the visit: 1,000 added and 200 from the round make 1,200, and the first
// fire-rate level takes 400 of them.
TEST_F(ShopRoundTest, BackFromTheShopReturnsToTheEndScreenWithTheBankAfterSpending) {
    LoadLevel();
    Ok("click /StartMenu/PlayButton");
    Run("frames 10");
    Ok("call /CoinCounter Money.AddMoneyPurchase 1000");
    LoseRoundWith(200);
    EXPECT_EQ(Run("get " + kEndScreen + "/DeathItems/ShopGlow GameObject.active")["value"], true)
        << "1,200 coins buy the first fire-rate level: the hint lights";
    Ok("click " + kEndScreen + "/DeathItems/ShopButton");
    Run("frames 2");
    Ok("click /Shop/Page0/Window/MGTab/FireRate/Buy");
    Ok("click /Shop/Page0/Window/BackButton");
    Run("frames 2");
    EXPECT_FALSE(Active(kShop));
    EXPECT_TRUE(Active(kEndScreen));
    EXPECT_EQ(Run("get " + kEndScreen + " deathMenu.fromShop")["value"], true);
    // Gives the end screen a second to bring its bank text and continue button up to date before
    // they are read.
    Run("frames 60");
    EXPECT_EQ(Run("get " + kEndScreen + "/DeathItems/Bank/TotalText Text.text")["value"], "800")
        << "the end screen shows the bank after the shop's spending";
    EXPECT_TRUE(Active(kEndScreen + "/DeathItems/ContinueButton"));
    EXPECT_EQ(Run("get " + kEndScreen + "/DeathItems/ShopGlow GameObject.active")["value"], false)
        << "800 coins no longer buy the next fire-rate level, the first unfinished row";
}

}  // namespace
}  // namespace pb::test
