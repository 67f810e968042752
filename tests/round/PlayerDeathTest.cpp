// Death and revive: the revive offer with its real-time countdown, letting it run out, the revive
// button's path, and the second death that comes without an offer.
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "PlayerFixture.h"
#include "app/GameSetup.h"
#include "platform/automation/AutomationConsole.h"
#include "services/AdManager.h"

namespace pb::test {
namespace {

using PlayerDeathTest = PlayerFixture;

// Follows the player from the killing hit through the paused revive offer to either the end screen
// or a second life. DieAndWaitForOffer brings each test to the moment the game stops, after which
// the offer and the flash are timed with the unscaled clock and everything after the restart with
// game time. The revive is reached through the HUD button or through AdManager, and it is accepted
// only while an offer is open. Banked money is read back from the saved record, which Build starts
// at 500.
TEST_F(PlayerDeathTest, TheOfferCountsDownInRealTimeAndRunningOutLosesTheRound1p5sLater) {
    Money::roundMoney = 1234;
    DieAndWaitForOffer();
    EXPECT_TRUE(player->reviveButton->activeSelf());
    EXPECT_FALSE(ChildShown(player->reviveButton, 2)) << "the video form stays hidden";
    EXPECT_TRUE(ChildShown(player->reviveButton, 5)) << "the no-video form";
    EXPECT_TRUE(player->countdownRunning());

    // Each number's first moment, in real time from the offer; the game stays frozen throughout.
    const double start = RealTime();
    // Keeps the moment each countdown text was first seen; later frames with the same text do not
    // overwrite it.
    std::map<std::string, double> shown;
    const double gameTime = Time::time();
    // The five second cap ends the loop if the countdown never expires, so the checks below fail
    // instead of the test hanging.
    while (!player->failedReviveOnce && RealTime() - start < 5.0) {
        const std::string text = player->reviveCountdown->text;
        if (!shown.count(text)) shown[text] = RealTime() - start;
        world.Frames(1);
    }
    const double failedAt = RealTime() - start;
    // Exactly the texts 4, 3, 2 and 1 may appear; a final 0 or an empty text would make five.
    ASSERT_EQ(shown.size(), 4u);
    const double frame = 1.0 / 60;
    EXPECT_NEAR(shown["4"], 0, frame);
    // The first number lasts half a second and the others one second each, so the changes fall at
    // 0.5, 1.5 and 2.5 and the offer ends at 3.5. Two frames of slack are about 0.03 s.
    EXPECT_NEAR(shown["3"], 0.5, 2 * frame);
    EXPECT_NEAR(shown["2"], 1.5, 2 * frame);
    EXPECT_NEAR(shown["1"], 2.5, 2 * frame);
    EXPECT_NEAR(failedAt, 3.5, 2 * frame);

    // Expired: the game runs again, the offer is gone, nothing is banked yet.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(player->reviveButton->activeSelf());
    EXPECT_FALSE(player->revived);
    EXPECT_NEAR(ChickDb(), 6.0f, 1e-4f) << "the chicken sounds are back";
    const double expiredGame = Time::time();
    EXPECT_LT(expiredGame - gameTime, 0.6) << "game time stood still during the offer";
    // The waits of 1.4 s and 0.2 s bracket the 1.5 s delay: at 1.4 nothing is open or banked, at
    // 1.6 both have happened.
    world.Seconds(1.4f);
    EXPECT_FALSE(endScreen->activeSelf());
    EXPECT_EQ(sm::Load().MoneyBank, 500);
    world.Seconds(0.2f);
    EXPECT_TRUE(endScreen->activeSelf()) << "the end-of-round screen opens 1.5 s after the offer ran out";
    EXPECT_EQ(sm::Load().MoneyBank, 500 + 1234) << "the round's coins are banked";
}

TEST_F(PlayerDeathTest, TheReviveButtonRevivesAfterTheFlashWithOneMoreHealthAndFourSecondsInvincible) {
    DieAndWaitForOffer();
    // Taken while dead, to check later that the chickens' aim point is put back from where the
    // death moved it.
    const Vector3 aimPoint = player->chickTargetOriginPosition;
    // About a third of a second of the offer passes first, so the click lands in a running
    // countdown.
    world.Frames(20);

    AutomationConsole console(world.engine());
    GameSetup::AddConsoleCommands(console);
    auto answer = nlohmann::json::parse(console.Execute("click /PlayerRig/PlayerHud/Safe/ReviveButton"));
    ASSERT_EQ(answer.value("ok", false), true) << answer.dump();
    EXPECT_TRUE(player->revived);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(player->reviveButton->activeSelf());
    EXPECT_TRUE(player->reviveFlashBg->activeSelf());
    EXPECT_FALSE(player->countdownRunning());
    EXPECT_TRUE(player->dead) << "the revive itself comes after the flash";

    const double pressed = RealTime();
    // The flash is measured in real time by waiting for the player to stop being dead, with a one
    // second cap in case that never happens.
    while (player->dead && RealTime() - pressed < 1.0)
        world.Frames(1);
    EXPECT_NEAR(RealTime() - pressed, AdManager::kReviveFlashSeconds, 1.5 / 60);
    EXPECT_TRUE(player->reviveExplosion->activeSelf()) << "the board is wiped";
    EXPECT_FALSE(player->reviveFlashBg->activeSelf());
    EXPECT_EQ(player->maxHealth, 4);
    // The strikes are kept: 3 of a maximum now 4, so the revive gives exactly one more hit to
    // lose.
    EXPECT_EQ(player->strikes, 3);
    EXPECT_TRUE(MarkShown(8)) << "the fourth health mark";
    EXPECT_FALSE(player->playerAliveNot);
    EXPECT_TRUE(player->triggerVolume()->enabled());
    EXPECT_TRUE(player->shootButton->activeSelf());
    EXPECT_FALSE(ws->delayFinalHealth);
    EXPECT_EQ(camera->transform().position(), player->originPosition);
    EXPECT_LT(Quaternion::Angle(camera->transform().rotation(), player->originRotation), 0.01f);
    EXPECT_EQ(player->chickTargeter->transform().position(), aimPoint);
    EXPECT_NEAR(ChickDb(), 6.0f, 1e-4f);
    EXPECT_TRUE(player->cantHit);

    // Four seconds of game time invincible (the killing hit's own 3 s must not end them early).
    world.Seconds(Player::kReviveInvincibleSeconds - 0.1f);
    // Arrives 3.9 s after the revive, when the killing hit's 3 s are long over. The strikes must
    // stay at 3, yet the chicken is still removed.
    GameObject* early = Chicken("Enemy");
    Hit(early);
    EXPECT_EQ(player->strikes, 3);
    EXPECT_EQ(early->GetComponent<TargetSpy>()->quickDies, 1);
    // Brings the time to 4.1 s, just past the end of the invincibility.
    world.Seconds(0.2f);
    EXPECT_FALSE(player->cantHit);

    // The next hit kills, and no second offer comes.
    HitBy("Enemy");
    EXPECT_TRUE(player->dead);
    EXPECT_EQ(player->strikes, 4);
    EXPECT_TRUE(MarkShown(3));
    EXPECT_FALSE(ws->delayFinalHealth) << "after a revive the win sequence is not held";
    // On the first death the game would have paused by now, since the fall takes about a third of
    // a second. Time still running shows that no offer was made.
    world.Seconds(0.5f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(player->reviveButton->activeSelf());
    EXPECT_FALSE(endScreen->activeSelf());
    // The total is now 1.9 s: the fall of about a third of a second plus the 1.5 s delay, with a
    // little to spare.
    world.Seconds(1.4f);
    EXPECT_TRUE(endScreen->activeSelf()) << "1.5 s after the fall";
}

TEST_F(PlayerDeathTest, TheReviveRewardIsRefusedWhileNoReviveIsOnOffer) {
    ASSERT_TRUE(AdManager::inst);
    // The player is alive here, so the reward must change neither the flag nor the maximum health.
    AdManager::inst->PlayRewardedVideoAd(AdManager::kRevive);
    EXPECT_FALSE(player->revived);
    EXPECT_EQ(player->maxHealth, 3);

    world.TakeLog();
    // Another reward kind must be answered with a log line; the log was emptied just before so
    // that the line can only come from this call.
    AdManager::inst->PlayRewardedVideoAd(1);
    bool said = false;
    for (const std::string& line : world.TakeLog())
        said = said || line.find("not available yet") != std::string::npos;
    EXPECT_TRUE(said);

    DieAndWaitForOffer();
    // 240 frames are four seconds, enough for the 3.5 s countdown to run out.
    for (int i = 0; i < 4 * 60; ++i)
        world.Frames(1);
    ASSERT_TRUE(player->failedReviveOnce);
    AdManager::inst->PlayRewardedVideoAd(AdManager::kRevive);
    EXPECT_FALSE(player->revived) << "too late: the offer has expired";
    player->FailedRevive();  // at most once a round
    world.Seconds(1.6f);
    EXPECT_TRUE(endScreen->activeSelf());
}

TEST_F(PlayerDeathTest, TouchAimingComesBackWithTheTouchAreaAfterARevive) {
    Entries e = sm::Load();
    // The rig was set up with Joy at 0, so the revive has to follow the record as it stands now.
    e.Joy = 1;
    sm::Save(e);
    GameObject* touchArea = GameObject::Create("TouchArea");
    GameObject* cali = GameObject::Create("Calibrate");
    // Both objects start active, so finding them hidden after the death shows that the death hid
    // them.
    player->touchButon = touchArea;
    player->caliButton = cali;
    DieAndWaitForOffer();
    EXPECT_FALSE(touchArea->activeSelf());
    EXPECT_FALSE(cali->activeSelf());
    AdManager::inst->PlayRewardedVideoAd(AdManager::kRevive);
    // Forty frames, about two thirds of a second, outlast the flash that comes before the revive.
    world.Frames(40);
    EXPECT_FALSE(player->dead);
    EXPECT_TRUE(touchArea->activeSelf());
    EXPECT_FALSE(cali->activeSelf()) << "the calibrate button belongs to gyroscope aiming";
}

}  // namespace
}  // namespace pb::test
