// The end-of-round screen: its rules, its timed result sequence on a bare screen, and a lost round
// on the demo scene from PLAY to CONTINUE.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "frontend/deathMenu.h"
#include "persist/sm.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SharedStatics.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFormat.h"
#include "round/Money.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "round/WaveSpawner.h"
#include "support/TestWorld.h"

namespace pb::test {
namespace {

// Covers the end screen from its rules outwards. The static rule functions are run through tables
// on a plain Entries record, without a scene. The fixture then activates a screen made from its
// template and advances game time to fixed points in its result sequence, reading back the shown
// objects, the texts and the saved record. Saved values and round statics must be set before
// activation, since activation already acts on them, while the win is set just after it. The last
// test plays a full lost round through the console.
TEST(EndScreenRules, ShareRoll) {
    struct Case {
        int saved;
        int roll;
        bool blocked;
        bool autoOpenBefore;
        int savedAfter;
        bool autoOpenAfter;
    };
    // With 1 saved a roll of 1 opens the window and 2 does not; with 2 saved a roll of 3 still
    // opens it and 4 does not. Opening sets the saved value back to 0. A blocked roll changes
    // nothing, even when the number would have won.
    const Case cases[] = {
        {0, 1, false, false, 1, false},  // the first round end only arms the roll
        {0, 1, false, true, 0, true},    // ... unless the window is already due
        {1, 1, false, false, 0, true},  {1, 2, false, false, 1, false}, {1, 1, true, false, 1, false},
        {2, 3, false, false, 0, true},  {2, 4, false, false, 2, false}, {2, 1, true, false, 2, false},
    };
    for (const Case& c : cases) {
        // ShareRoll changes the saved value and the flag in place, so each case works on copies
        // and the table keeps its inputs for the failure messages.
        int saved = c.saved;
        bool autoOpen = c.autoOpenBefore;
        deathMenu::ShareRoll(saved, autoOpen, c.roll, c.blocked);
        EXPECT_EQ(saved, c.savedAfter)
            << "saved " << c.saved << " roll " << c.roll << " blocked " << c.blocked;
        EXPECT_EQ(autoOpen, c.autoOpenAfter)
            << "saved " << c.saved << " roll " << c.roll << " blocked " << c.blocked;
    }
}

TEST(EndScreenRules, LossStreakAndSkipButton) {
    struct Case {
        const char* what;
        int lvlnum, targetLvl, diedInRow, stopAd;
        bool bossOrEndless;
        int diedAfter;
        bool skip;
    };
    // A loss counts only when the level played is the newest one, is not index 9 and is no boss or
    // endless round. The skip button comes with the second counted loss: 1 becomes 2 and the
    // result is true. With offers withdrawn the loss is still counted, but the button stays away.
    const Case cases[] = {
        {"first loss on the newest level", 2, 2, 0, 0, false, 1, false},
        {"second loss on the newest level", 2, 2, 1, 0, false, 2, true},
        {"offers withdrawn", 2, 2, 1, 1, false, 2, false},
        {"an older level", 1, 2, 1, 0, false, 1, false},
        {"level index 9", 9, 9, 1, 0, false, 1, false},
        {"boss or endless", 2, 2, 1, 0, true, 1, false},
    };
    for (const Case& c : cases) {
        Entries e;
        e.lvlnum = c.lvlnum;
        e.targetLvl = c.targetLvl;
        e.diedInRow = c.diedInRow;
        e.stopAdViaRC = c.stopAd;
        EXPECT_EQ(deathMenu::CountLoss(e, c.bossOrEndless), c.skip) << c.what;
        EXPECT_EQ(e.diedInRow, c.diedAfter) << c.what;
    }
}

TEST(EndScreenRules, WinProgress) {
    struct Case {
        const char* what;
        int targetLvl, selectLevel, stopLevels;
        bool boss;
        int targetAfter, bossSeenAfter;
        bool unlocked;
    };
    // SelectLevel counts from 1 and targetLvl from 0, so the newest level is the one where
    // SelectLevel is targetLvl + 1. Winning map 3 with target 2 goes straight to 4 and marks
    // BossSeen. At target 9, or once stopLevels is set, nothing more unlocks.
    const Case cases[] = {
        {"map 1 won", 0, 1, 0, false, 1, 0, true},
        {"map 3 won: the boss slot is skipped", 2, 3, 0, false, 4, 1, true},
        {"map 9 won", 8, 9, 0, false, 9, 0, true},
        {"map 10 won", 9, 10, 0, false, 9, 0, false},
        {"an older level replayed", 5, 2, 0, false, 5, 0, false},
        {"after the last level", 4, 5, 1, false, 4, 0, false},
        {"the boss", 4, 4, 0, true, 4, 0, false},
    };
    for (const Case& c : cases) {
        Entries e;
        e.targetLvl = c.targetLvl;
        e.SelectLevel = c.selectLevel;
        e.stopLevels = c.stopLevels;
        // Starts from a streak of three losses so that the reset is visible; any win clears it,
        // even one that unlocks nothing.
        e.diedInRow = 3;
        EXPECT_EQ(deathMenu::AdvanceProgress(e, c.boss), c.unlocked) << c.what;
        EXPECT_EQ(e.targetLvl, c.targetAfter) << c.what;
        EXPECT_EQ(e.BossSeen, c.bossSeenAfter) << c.what;
        EXPECT_EQ(e.diedInRow, 0) << c.what;
        EXPECT_EQ(e.bossKilledNum, c.boss ? 1 : 0) << c.what;
    }
}

TEST(EndScreenRules, EndlessBestAndGuardedIndexes) {
    Entries e;
    e.bestChicken4 = 20;
    EXPECT_FALSE(deathMenu::StoreBest(e, 4, 20)) << "an equal count is no new best";
    EXPECT_TRUE(deathMenu::StoreBest(e, 4, 21));
    EXPECT_EQ(deathMenu::BestOf(e, 4), 21);
    // These lie just outside the indexes 0 to 9. Storing is refused and reading gives 0, so a bad
    // index neither changes a record nor shows a false one.
    for (int bad : {-1, 10}) {
        EXPECT_FALSE(deathMenu::StoreBest(e, bad, 99));
        EXPECT_EQ(deathMenu::BestOf(e, bad), 0);
    }
    e.KeyLevel10 = 2;
    // Keys are looked up by map level, so 10 is valid here although it is out of range for the
    // best counts above.
    EXPECT_EQ(deathMenu::KeysOf(e, 10), 2);
    EXPECT_EQ(deathMenu::KeysOf(e, 0), 0) << "no level chosen yet";
}

TEST(EndScreenRules, RewardThresholdsAndLabels) {
    EXPECT_EQ(deathMenu::RewardFor(1999), 5000);
    // Each limit belongs to the higher tier: 1999 still pays 5000, while exactly 2000 pays 10000,
    // and 4999 and 5000 differ in the same way.
    EXPECT_EQ(deathMenu::RewardFor(2000), 10000);
    EXPECT_EQ(deathMenu::RewardFor(4999), 10000);
    EXPECT_EQ(deathMenu::RewardFor(5000), 15000);
    EXPECT_EQ(deathMenu::RewardLabel(15000), "+15,000");
}

TEST(EndScreenRules, CountUpNeverPassesItsTarget) {
    float bank = 100, add = 25;
    // A step of 66.7 would take the bank from 100 past 130, so it is cut to the target. The call
    // still returns false, and only the next one, which finds the bank at its target, reports the
    // end.
    EXPECT_FALSE(deathMenu::CountStep(bank, add, 130, 1.0f / 60));  // 4000/s: 66.7 a frame
    EXPECT_FLOAT_EQ(bank, 130) << "clamped at the target, not 166.7";
    EXPECT_FLOAT_EQ(add, 0) << "the add part stops at 0";
    EXPECT_TRUE(deathMenu::CountStep(bank, add, 130, 1.0f / 60));
    // At 125 the bank is 5 short of 130, so it jumps there and reports the end in the same call.
    bank = 125;
    add = 5;
    EXPECT_TRUE(deathMenu::CountStep(bank, add, 130, 1.0f / 60)) << "within 10 coins it snaps";
    EXPECT_FLOAT_EQ(bank, 130);
    EXPECT_FLOAT_EQ(add, 0);
}

// A bare screen from its template, with a round controller and a coin counter.
class EndScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* wc = GameObject::Create("WaveController");
        wc->tag = "GameController";
        ws = wc->AddComponent<WaveSpawner>();
        // Keeps the spawner from running waves of its own, so the level that a test sets is the
        // one the screen reads.
        ws->SetEnabled(false);
        GameObject* mo = GameObject::Create("Money");
        mo->tag = "MoneyController";
        money = mo->AddComponent<Money>();
        screenObj = SceneLoader::Instantiate(*Assets::Get<Template>("EndScreen"));
        screen = screenObj->GetComponent<deathMenu>();
        world.Frames(2);
    }
    void TearDown() override {
        // Reward marks, alive counts and round money are statics that outlive the world, and the
        // screen may have changed the time scale. Both are put back so that no test depends on the
        // one before.
        SharedStatics::ResetAll();
        Time::SetTimeScale(1);
    }
    // A round on the newest level: map level `selectLevel`, index `targetLvl`.
    void SaveNewestLevel(int selectLevel, int targetLvl, int timesOpened) {
        Entries e = sm::Load();
        e.SelectLevel = selectLevel;
        // Equal lvlnum and targetLvl are what make the played level the newest one for the loss
        // and win rules.
        e.targetLvl = e.lvlnum = targetLvl;
        e.timesGameOpened = timesOpened;
        sm::Save(e);
    }
    // Looks only at the object's own active flag, so it can be true under a hidden parent. A path
    // that is not found counts as not shown.
    bool Shown(const char* path) {
        Transform* t = screenObj->transform().Find(path);
        return t && t->gameObject().activeSelf();
    }
    // The path must exist and carry a Text, as nothing is checked on the way.
    std::string TextOf(const char* path) {
        return screenObj->transform().Find(path)->gameObject().GetComponent<Text>()->text;
    }
    int LinesWith(const std::vector<std::string>& log, const std::string& words) {
        return static_cast<int>(std::count_if(log.begin(), log.end(),
                                              [&](const std::string& l) { return l.find(words) != l.npos; }));
    }

    TestWorld world;
    WaveSpawner* ws = nullptr;
    Money* money = nullptr;
    GameObject* screenObj = nullptr;
    deathMenu* screen = nullptr;
};

TEST_F(EndScreenTest, AWonRoundIsSeenAsWonOnlyByTheResultSequence) {
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screenObj->activeSelf()) << "hidden while the round is played";
    EXPECT_EQ(screen->TargetFor(6), 7) << "the waves table travels with the screen";
    SaveNewestLevel(2, 1, 2);
    ws->level = 3;

    screenObj->SetActive(true);  // the win sequence shows the screen, then sets the win
    // Must follow the activation: the checks below expect the curtain and the share roll to have
    // run already, and the win to be picked up later by the timed sequence.
    screen->SetWin();
    EXPECT_TRUE(Shown("WhiteCurtain")) << "activation ran as for a round without a result";
    // The saved value goes from 0 to 1, the case where the first round end only arms the roll.
    EXPECT_EQ(sm::Load().sharePopup, 1) << "the share roll ran at activation";
    EXPECT_TRUE(ws->E1Cancel) << "spawning stopped";
    EXPECT_FALSE(ws->enabled());

    world.Seconds(0.6f);
    EXPECT_TRUE(Shown("DeathItems/WinText"));
    EXPECT_FALSE(Shown("DeathItems/DeadText"));
    EXPECT_FALSE(Shown("RedBackdrop"));
    EXPECT_EQ(sm::Load().reviewPopupShown, 1) << "the review is asked for once";
    // That makes 2.2 s since activation, past the point where the score, the tick and the saved
    // progress appear.
    world.Seconds(1.6f);
    EXPECT_EQ(TextOf("DeathItems/Results/ScoreText"), "Wave: 3/3");
    EXPECT_TRUE(Shown("DeathItems/Results/Tick"));
    EXPECT_TRUE(Shown("DeathItems/NewLevelText"));
    // The saved record started at map level 2 with index 1, so the win moves the index from 1 to
    // 2.
    EXPECT_EQ(sm::Load().targetLvl, 2) << "the next level is unlocked";
}

TEST_F(EndScreenTest, ALostLevelRoundShowsTheWavesReachedAndTheReward) {
    Money::roundMoney = 7000;
    // The reward is worked out from 7000 - 5000 = 2000 coins, which just reaches the 10000 tier.
    // Counting the bonus would give 15000.
    money->times5kDrop = 5000;  // a barrel chicken: its bonus does not count towards the reward
    money->moneyBankOld = 1000;
    // A lost wave does not count as reached, so dying in wave 2 shows 1/3, while the won round
    // above shows 3/3 at level 3.
    ws->level = 2;
    screenObj->SetActive(true);
    world.Seconds(2.1f);
    EXPECT_TRUE(Shown("RedBackdrop"));
    EXPECT_TRUE(Shown("DeathItems/Results/Cross"));
    EXPECT_EQ(TextOf("DeathItems/Results/ScoreText"), "Wave: 1/3");
    EXPECT_FLOAT_EQ(screen->baseAmount, 10000);
    EXPECT_EQ(TextOf("DeathItems/WatchAdButton/Label"), "+10,000");
    EXPECT_EQ(TextOf("DeathItems/WatchAdButton/Hint"), "+ 14,000");
    // The bank climbs from 1000 by the round's 7000. At 4000 coins a second this takes about 1.75
    // s, so three seconds are enough for it to settle at 8,000.
    world.Seconds(3);
    EXPECT_EQ(TextOf("DeathItems/Bank/TotalText"), "8,000") << "the bank counted up by the round";
    EXPECT_EQ(TextOf("DeathItems/AddText"), " ");
}

TEST_F(EndScreenTest, TheAdsSettingMovesTheBankGroupUp) {
    // The setting has to be stored before the activation, which is when the group moves. It is
    // deleted at the end so that it does not shift the layout for other tests.
    PlayerPrefs::SetInt("adsFirebaseSetting", 1);
    GameObject* bank = &screenObj->transform().Find("DeathItems/Bank")->gameObject();
    const Vector2 before = bank->GetComponent<RectTransform>()->anchoredPosition;
    screenObj->SetActive(true);
    const Vector2 after = bank->GetComponent<RectTransform>()->anchoredPosition;
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, 38);
    PlayerPrefs::DeleteKey("adsFirebaseSetting");
}

TEST_F(EndScreenTest, TheLastLevelsFirstWinShowsTheCompletionPopupInsteadOfTheReview) {
    // Map level 10 with index 9 is the top of the progress table, where a win unlocks nothing and
    // sets stopLevels instead.
    SaveNewestLevel(10, 9, 5);
    screenObj->SetActive(true);
    screen->SetWin();
    // Throws away the lines logged so far, so the search below covers only the 0.6 s in which the
    // popup appears.
    world.TakeLog();
    world.Seconds(0.6f);
    EXPECT_TRUE(Shown("CompletionPopup"));
    EXPECT_EQ(sm::Load().stopLevels, 1);
    EXPECT_EQ(sm::Load().reviewPopupShown, 0);
    EXPECT_EQ(LinesWith(world.TakeLog(), "review"), 0);
}

TEST_F(EndScreenTest, AnEndlessRoundKeepsTheBestAndAnOutOfRangeLevelLeavesItAlone) {
    struct Case {
        int lvlnum, best, chickens;
        const char* bestText;
        bool badge;
    };
    // An equal count keeps the best without a badge, and 25 against 20 replaces it. Index 12 is
    // out of range, so neither the text nor the saved best may change.
    const Case cases[] = {
        {4, 20, 20, "Best: 20", false}, {4, 20, 25, "Best: 25", true}, {12, 20, 25, "", false}};
    for (const Case& c : cases) {
        // Each case gets a world of its own, so no screen or spawner from the case before can
        // answer for it.
        TestWorld fresh;
        GameObject* wc = GameObject::Create("WaveController");
        wc->AddComponent<WaveSpawner>()->SetEnabled(false);
        GameObject* so = SceneLoader::Instantiate(*Assets::Get<Template>("EndScreen"));
        // Blanks the template's text, so that an empty string at the end proves that the screen
        // wrote no best at all.
        so->transform().Find("DeathItems/Results/BestScoreText")->gameObject().GetComponent<Text>()->text =
            "";
        Entries e = sm::Load();
        e.infinitMode = 1;
        e.lvlnum = c.lvlnum;
        e.bestChicken4 = c.best;
        // The key counter goes by the selected map level, so level 5 shows the three keys stored
        // in KeyLevel5.
        e.SelectLevel = 5;
        e.KeyLevel5 = 3;
        sm::Save(e);
        WaveSpawner::chickens = c.chickens;
        so->SetActive(true);
        fresh.Seconds(2.1f);
        auto text = [&](const char* p) {
            return so->transform().Find(p)->gameObject().GetComponent<Text>()->text;
        };
        EXPECT_EQ(text("DeathItems/Results/ScoreText"), "Chickens: " + std::to_string(c.chickens));
        EXPECT_EQ(text("DeathItems/Results/BestScoreText"), c.bestText) << "level index " << c.lvlnum;
        EXPECT_EQ(so->transform().Find("DeathItems/Results/NewBest")->gameObject().activeSelf(), c.badge);
        EXPECT_EQ(text("DeathItems/Results/KeyIndicator/Count"), "3/3");
        // Only index 4 may raise this record. For index 12 the expected value falls back to the
        // old best of 20.
        EXPECT_EQ(sm::Load().bestChicken4, std::max(c.best, c.lvlnum == 4 ? c.chickens : 0));
        WaveSpawner::chickens = 0;
    }
}

TEST_F(EndScreenTest, TheCoinRewardPaysOnceAndCountsUpWhatItPaid) {
    // The highest amount that still earns the lowest reward of 5000.
    Money::roundMoney = 1999;
    screenObj->SetActive(true);
    world.Seconds(2.1f);
    ASSERT_FLOAT_EQ(screen->baseAmount, 5000);
    const int bankBefore = sm::Load().MoneyBank;
    screen->AddDouble(true);
    EXPECT_FALSE(deathMenu::rewardOnce) << "the ad controller's own mark: nothing";
    screen->AddDouble(false);
    // The second call must pay nothing: the bank below holds one reward, not two.
    screen->AddDouble(false);
    EXPECT_EQ(sm::Load().MoneyBank, bankBefore + 5000);
    EXPECT_FLOAT_EQ(deathMenu::dummyAdd2, 5000);
    // At 4000 coins a second the 5000 take 1.25 s to count up, well within this wait.
    world.Seconds(3);
    EXPECT_EQ(TextOf("DeathItems/Bank/TotalText"), TextFormat::Thousands(bankBefore + 5000));
    deathMenu::ResetRewardCounters();
    EXPECT_FALSE(deathMenu::rewardOnce);
    EXPECT_FLOAT_EQ(deathMenu::bankPlusAdd2, 0);
}

TEST_F(EndScreenTest, NoVideoIsSaidOnTheScreenAndPaysNothing) {
    screenObj->SetActive(true);
    world.Seconds(2.1f);
    // The screen offers itself as the current reward receiver, so the reply below goes through the
    // shared interface and not through the screen pointer.
    ASSERT_EQ(RewardOffer::Current(), static_cast<RewardOffer*>(screen));
    RewardOffer::Current()->RewardUnavailable(2);
    EXPECT_TRUE(Shown("DeathItems/NoVideoText"));
    EXPECT_TRUE(Shown("DeathItems/WatchAdButton")) << "the offer stays";
    EXPECT_FALSE(deathMenu::rewardOnce);
    // The notice goes away by itself, while the watch button has stayed on offer.
    world.Seconds(2.1f);
    EXPECT_FALSE(Shown("DeathItems/NoVideoText"));
}

TEST_F(EndScreenTest, ContinuePressedTwiceLeavesOnceForTheDispatcherScene) {
    Entries e = sm::Load();
    // Starts from a value other than 0 so that clearing it after the win can be seen.
    e.RecentlySelectLevel = 1;
    sm::Save(e);
    screenObj->SetActive(true);
    screen->SetWin();
    world.Seconds(2.1f);
    Money::roundMoney = 500;
    // Empties the log before the two presses, so the count below includes only what they cause.
    world.TakeLog();
    screen->Replay();
    screen->Replay();
    EXPECT_EQ(Money::roundMoney, 0);
    EXPECT_TRUE(Shown("TransOutCurtain"));
    EXPECT_EQ(sm::Load().RecentlySelectLevel, 0) << "after a win the next scene follows the progress";
    world.Seconds(0.5f);
    EXPECT_EQ(LinesWith(world.TakeLog(), "continuing to MainScene"), 1) << "one load of the dispatcher scene";
}

TEST_F(EndScreenTest, ContinueBeforeTheResultsAreCountedStillRecordsTheWinOnce) {
    SaveNewestLevel(1, 0, 2);
    screenObj->SetActive(true);
    screen->SetWin();
    world.Seconds(0.6f);  // the results and the continue button show; the progress comes 1.5 s later
    ASSERT_TRUE(Shown("DeathItems/ContinueButton"));
    // Leaving early has to record the win itself, because the sequence has not yet reached the
    // step that does it. Without this the unlocked level would be lost.
    screen->Replay();
    EXPECT_EQ(sm::Load().targetLvl, 1) << "the won level opens the next one";
    // At 2.6 s in total the sequence is past its own progress step, which must find the win
    // already recorded.
    world.Seconds(2);  // the result sequence reaches its end while the curtain closes
    EXPECT_EQ(sm::Load().targetLvl, 1) << "and only once";
}

TEST_F(EndScreenTest, TheWipeRemovesTheRunningChickens) {
    GameObject* chicken = SceneLoader::Instantiate(*Assets::Get<Template>("Enemy"));
    ASSERT_NE(chicken, nullptr);
    chicken->SetActive(true);
    GameObject* jumper = GameObject::Create("Jumper");
    jumper->tag = "Enemy2";  // a stand-in without its target yet: skipped
    world.Frames(2);
    // Counts above zero make the reset visible; they need not match the chickens in the scene.
    Player::aliveCountE1 = 4;
    Player::aliveCountE4 = 1;
    screenObj->SetActive(true);
    world.Seconds(1.0f);
    EXPECT_TRUE(chicken->activeSelf()) << "the wipe waits 1.5 s";
    // Brings the total to 1.6 s, just past the wipe, while the check before it falls safely short
    // of it.
    world.Seconds(0.6f);
    EXPECT_FALSE(chicken->activeSelf());
    EXPECT_EQ(Player::aliveCountE1, 0);
    EXPECT_EQ(Player::aliveCountE4, 0);
}

TEST_F(EndScreenTest, ACopyHoldingOnlyTheDataDoesNothingWhenActivated) {
    GameObject* holder = GameObject::Create("DeathMenu");
    // Activation is held back until the component is in place, so the test sees what its first
    // activation does without any of the screen's parts.
    holder->SetActive(false);
    holder->AddComponent<deathMenu>();
    holder->SetActive(true);
    EXPECT_FALSE(ws->E1Cancel);
}

TEST(EndScreenRound, ALostRoundOnTheDemoSceneEndsOnTheScreenAndABrokenNextSceneReplaysTheLevel) {
    TestWorld world;
    AutomationConsole console(world.engine());
    GameSetup::AddConsoleCommands(console);
    auto run = [&](const std::string& line) { return nlohmann::json::parse(console.Execute(line)); };
    ASSERT_EQ(run("load PlayerDemo")["scene"], "PlayerDemo");
    run("frames 2");
    ASSERT_EQ(run("click PlayButton").value("ok", false), true);

    Player* player = RoundContext::player();
    ASSERT_NE(player, nullptr);
    Money::roundMoney = 1234;
    // Leaves the player one strike from death, so the chicken moved next to them ends the round
    // within three frames.
    player->strikes = player->maxHealth - 1;
    run("set /Chickens/Runner Transform.position [0,0.3,0.6]");  // the demo's chicken walks into the player
    run("frames 3");
    ASSERT_TRUE(player->dead);
    run("frames 245");  // the revive offer runs out after 3.5 s of real time
    run("wait 1.6");
    EXPECT_EQ(run("get /DeathMenu GameObject.active")["value"], true);
    EXPECT_EQ(run("get /PlayerRig/PlayerHud/Safe/FireButton GameObject.active")["value"], false);
    // Gives the result sequence time to show the loss text and count the bank up to the round's
    // 1,234 coins.
    run("wait 2.2");
    EXPECT_EQ(run("get /DeathMenu/DeathItems/DeadText GameObject.active")["value"], true);
    EXPECT_EQ(run("get /DeathMenu/DeathItems/Bank/TotalText Text.text")["value"], "1,234");

    // Read before the click, so the comparison shows that a press without a video leaves the saved
    // coins untouched.
    const int bank = sm::Load().MoneyBank;
    ASSERT_EQ(run("click /DeathMenu/DeathItems/WatchAdButton").value("ok", false), true);
    EXPECT_EQ(run("get /DeathMenu/DeathItems/NoVideoText GameObject.active")["value"], true);
    EXPECT_EQ(sm::Load().MoneyBank, bank) << "no video, no coins";
    EXPECT_EQ(run("get /DeathMenu/DeathItems/ShopButton GameObject.active")["value"], true);
    // The demo scene has no shop: the button says so and the screen stays.
    ASSERT_EQ(run("click /DeathMenu/DeathItems/ShopButton").value("ok", false), true);
    EXPECT_EQ(run("get /DeathMenu GameObject.active")["value"], true);

    // A scene that cannot be loaded: the level is played again.
    GameObject::Find("/DeathMenu")->GetComponent<deathMenu>()->nextScene = "NoSuchScene";
    run("log");
    ASSERT_EQ(run("click /DeathMenu/DeathItems/ContinueButton").value("ok", false), true);
    run("wait 0.5");
    const nlohmann::json lines = run("log")["lines"];
    // Looks for the failed load in the log, because the fallback ends in a playable level and
    // would otherwise hide that the named scene was tried first.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const nlohmann::json& l) {
        return l.get<std::string>().find("scene \"NoSuchScene\" could not be loaded") != std::string::npos;
    })) << lines.dump();
    Player* fresh = RoundContext::player();
    ASSERT_NE(fresh, nullptr);
    // A new player object, alive and with the start menu back, shows that the level was loaded
    // afresh after the failed attempt.
    EXPECT_NE(fresh, player);
    EXPECT_FALSE(fresh->dead);
    EXPECT_EQ(run("get /DeathMenu GameObject.active")["value"], false);
    EXPECT_EQ(run("get /StartMenu GameObject.active")["value"], true);
}

}  // namespace
}  // namespace pb::test
