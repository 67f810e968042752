// The round's coin counter: count-up rates, level rewards, the bank, the adder, the 5k show and
// the coin-sound loop, on a small counter built in code next to a (sleeping) round controller.
#include <gtest/gtest.h>

#include <string>

#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFormat.h"
#include "round/Money.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

// Runs the coin counter against a save record, a switched-off round controller and game time.
// SetUp clears the static coin counts, and a test then calls Build, which saves the record before
// it creates the counter, since the counter reads it in its first frame. After that the tests
// change the static round money or coins in flight, call the counter's methods and read the result
// from its fields, its texts, the saved bank or the audio system.
class MoneyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both counts are static and outlive a test's world, so a value left by one test would
        // leak into the next.
        Player::coinGoing = 0;
        Money::roundMoney = 0;
    }

    /// The record the set-up reads, then the counter and its round controller. The controller
    /// is switched off so only its `level` and `bossMode` matter.
    void Build(int targetLvl, int wave = 1, bool boss = false, int bank = 0, int bossKilledNum = 0) {
        Entries e;
        e.targetLvl = targetLvl;
        e.MoneyBank = bank;
        e.bossKilledNum = bossKilledNum;
        sm::Save(e);
        GameObject* round = GameObject::Create("WaveController");
        ws = round->AddComponent<WaveSpawner>();
        ws->SetEnabled(false);
        ws->level = wave;
        ws->bossMode = boss;

        GameObject* hud = GameObject::Create("CoinCounter");
        money = hud->AddComponent<Money>();
        money->wp = ws;
        money->moneyText = GameObject::Create("Amount", &hud->transform())->AddComponent<Text>();
        money->adderTxt = GameObject::Create("Adder", &hud->transform())->AddComponent<Text>();
        money->shopBankText = GameObject::Create("ShopBank", &hud->transform())->AddComponent<Text>();
        badge = GameObject::Create("Badge5k", &hud->transform());
        // Starts hidden, so that seeing it active later proves the 5k show switched it on.
        badge->SetActive(false);
        money->add5k = badge;
        GameObject* sound = GameObject::Create("CoinSound", &hud->transform());
        auto* source = sound->AddComponent<AudioSource>();
        // Keeps the source silent by itself, so any tick that is heard comes from the coin-sound
        // loop.
        source->playOnAwake = false;
        money->coinSource = source;
        // One clip only, so that TickPlaying can listen for a single name.
        money->coinSounds.resize(1);
        ASSERT_TRUE(money->coinSounds[0].Set("coinTick"));
        world.Frames(1);  // the set-up runs in the first frame
    }

    bool TickPlaying() { return world.engine().System<AudioSystem>().IsPlaying("coinTick"); }

    test::TestWorld world;
    WaveSpawner* ws = nullptr;
    Money* money = nullptr;
    GameObject* badge = nullptr;
};

TEST(MoneyCountUp, RateFollowsTheWaveAndThePlayersProgress) {
    struct Case {
        const char* who;
        int targetLvl;
        int wave;
        bool jumps;  // lands on the true sum at the first step
        float perSecond;
    };
    const Case cases[] = {
        {"new player, wave 1", 0, 1, false, 100}, {"new player, wave 3", 0, 3, false, 100},
        {"new player, wave 7", 0, 7, false, 200}, {"others, wave 1", 4, 1, false, 100},
        {"others, wave 2", 4, 2, false, 100},     {"others, wave 3", 4, 3, true, 500},
        {"others, wave 7", 4, 7, true, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        test::TestWorld world;
        Entries e;
        e.targetLvl = c.targetLvl;
        sm::Save(e);
        auto* spawner = GameObject::Create("WaveController")->AddComponent<WaveSpawner>();
        spawner->SetEnabled(false);
        spawner->level = c.wave;
        auto* counter = GameObject::Create("CoinCounter")->AddComponent<Money>();
        counter->wp = spawner;
        auto* text = GameObject::Create("Amount")->AddComponent<Text>();
        counter->moneyText = text;
        world.Frames(1);

        Money::roundMoney = 1000;
        counter->StartIngameCoinsThings();
        counter->StartIngameCoinsThings();  // a second start must not double the speed
        // Long enough for one step: 5 is shown in each case that does not jump, wave 7 included.
        // Two loops running side by side would show more.
        world.Seconds(0.06f);
        if (c.jumps) {
            EXPECT_EQ(counter->displayScore, 1000) << "the first step shows the true sum";
            EXPECT_EQ(text->text, "1,000");
        } else {
            EXPECT_EQ(counter->displayScore, 5);
        }
        // Far out of reach: even at 1000 a second the counter cannot get there in the 1.2 s that
        // follow, so it climbs through the whole measurement.
        Money::roundMoney = 1000000;
        world.Seconds(0.2f);  // settle into the wave's speed
        const int before = counter->displayScore;
        world.Seconds(1.0f);
        // The measured second can begin and end between two steps, so the climb may be off by one
        // step.
        EXPECT_NEAR(counter->displayScore - before, c.perSecond, counter->incrament);
        EXPECT_EQ(text->text, TextFormat::Thousands(counter->displayScore));
    }
}

TEST_F(MoneyTest, CountUpStopsWithinOneStepOfTheRoundAndPumpsOnlyWhileClimbing) {
    Build(0);
    auto* animator = money->gameObject()->AddComponent<Animator>();
    animator->controller.Set("CoinPump");
    money->pump = animator;
    money->StartIngameCoinsThings();
    world.Seconds(0.2f);
    EXPECT_EQ(money->displayScore, 0) << "nothing to count";
    EXPECT_FALSE(animator->GetBool("WhileTruePump"));

    Money::roundMoney = 72;
    // A tenth of a second into a climb to 72 at about 100 a second the counter is still under way,
    // so the pump flag must be on.
    world.Seconds(0.1f);
    EXPECT_TRUE(animator->GetBool("WhileTruePump"));
    world.Seconds(1.0f);
    EXPECT_GE(money->displayScore, 72);
    EXPECT_LT(money->displayScore, 72 + money->incrament);
    // The last step is not cut to fit: from 70 a full step of 5 leads to 75, past the 72 earned.
    EXPECT_EQ(money->moneyText->text, "75");
    EXPECT_FALSE(animator->GetBool("WhileTruePump"));
}

TEST_F(MoneyTest, LevelRewardTable) {
    struct Case {
        int level;
        bool replay, boss;
        int bossKilledNum;
        int roundBefore;
        int roundAfter, added;
    };
    // A replay divides by 3 and a boss beaten before by 4, on the round's whole sum. Level 1 with
    // both gives 15000 / 12 = 1250. With 300 coins already there, a replay leaves (300 + 15000) /
    // 3 = 5100, while the added part is 15000 / 3 = 5000. At level -1 nothing is added, yet 300 /
    // 3 = 100 remains.
    const Case cases[] = {
        {1, false, false, 0, 0, 15000, 15000},    // first win of map level 2
        {1, true, false, 0, 0, 5000, 5000},       // a replay of it
        {3, false, true, 0, 0, 100000, 100000},   // the boss, first time
        {3, false, true, 1, 0, 25000, 25000},     // the boss, beaten before
        {1, true, true, 2, 0, 1250, 1250},        // both divisions
        {0, false, false, 0, 500, 10500, 10000},  // kill coins stay
        {9, false, false, 0, 0, 55000, 55000},
        {1, true, false, 0, 300, 5100, 5000},  // a replay divides the whole round
        {10, false, false, 0, 300, 300, 0},    // outside the table: nothing added
        {-1, true, false, 0, 300, 100, 0},     // ... but the divisions still apply
    };
    Build(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << " replay " << c.replay << " boss " << c.boss);
        // The counter was set up once with no boss kills on record, so the cases with 1 or 2 kills
        // pass only if the reward reads the record at the time of the call.
        Entries e;
        e.bossKilledNum = c.bossKilledNum;
        sm::Save(e);
        Money::roundMoney = c.roundBefore;
        money->roundAddMoney = 0;
        money->RewordPerLevelWin(c.level, c.replay, c.boss);
        EXPECT_EQ(Money::roundMoney, c.roundAfter);
        EXPECT_EQ(money->roundAddMoney, c.added);
    }
}

TEST_F(MoneyTest, BankChangesOnlyFromTheBankAsLoaded) {
    Build(3, 1, false, 1000);
    EXPECT_EQ(money->moneyBankOld, 1000) << "the set-up loads the bank";
    Money::roundMoney = 250;
    // Each call saves the loaded bank plus the round, 1000 + 250, and leaves moneyBankOld alone,
    // which is why the second call writes the same 1250.
    money->AddMoneyDrop();
    money->AddMoneyDrop();
    EXPECT_EQ(sm::Load().MoneyBank, 1250) << "banking the round twice pays once";
    EXPECT_EQ(money->moneyBankOld, 1000);

    // Loads the banked 1250, so the purchase gives 1250 - 300 = 950. The two that follow need no
    // such call: 950 + 20000 + 20000 = 40950.
    money->OldMoneyBank();
    money->AddMoneyPurchase(-300);
    EXPECT_EQ(sm::Load().MoneyBank, 950);
    EXPECT_EQ(money->moneyBankOld, 950) << "a purchase reloads the bank";
    money->AddMoneyPurchase(20000);
    money->AddMoneyPurchase(20000);
    EXPECT_EQ(sm::Load().MoneyBank, 40950) << "purchases build on each other";

    // Empties the log, so the two lines counted below come from the two bank text updates alone.
    world.TakeLog();
    money->UpdateBankText();
    // The two updates format differently: this one writes bare digits, UpdatePrefBank groups the
    // thousands.
    EXPECT_EQ(money->shopBankText->text, "40950");
    money->UpdatePrefBank();
    EXPECT_EQ(money->shopBankText->text, "40,950");
    auto log = world.TakeLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("this7"), std::string::npos);
    EXPECT_NE(log[1].find("this8"), std::string::npos);
}

TEST_F(MoneyTest, AdderSumsDropsWithDigitGroupingAndClears) {
    Build(3);
    auto* animator = money->adderTxt->gameObject()->AddComponent<Animator>();
    animator->controller.Set("CoinAdder");
    money->adderAnim = animator;

    money->CoinAdder(12000, false);
    money->CoinAdder(345, false);
    EXPECT_EQ(money->numToAdd, 12345);
    EXPECT_EQ(money->adderTxt->text, "+ 12,345");
    EXPECT_TRUE(animator->GetTrigger("add")) << "the adder pops";

    // The flag clears the sum and blanks the text instead of showing "+ 0".
    money->CoinAdder(0, true);
    EXPECT_EQ(money->numToAdd, 0);
    EXPECT_EQ(money->adderTxt->text, "");
    money->CoinAdder(70, false);
    EXPECT_EQ(money->adderTxt->text, "+ 70") << "a new sum starts from the cleared one";
}

TEST_F(MoneyTest, FiveKShowTiming) {
    Build(3);
    // The step before the show; the checks below rely on it coming back.
    ASSERT_EQ(money->incrament, 5);
    money->BerrelChickenGot();
    EXPECT_EQ(money->times5kDrop, 5000);
    EXPECT_EQ(money->incrament, 100);
    EXPECT_TRUE(badge->activeSelf());
    world.Seconds(1.1f);
    EXPECT_TRUE(badge->activeSelf());
    world.Seconds(0.2f);
    EXPECT_FALSE(badge->activeSelf()) << "the badge shows for 1.2 s";
    EXPECT_EQ(money->incrament, 100);
    // The checks run at 1.1, 1.3, 5.1 and 5.3 s, on either side of the badge's end at 1.2 s and
    // the step's return at 1.2 + 4 = 5.2 s.
    world.Seconds(3.8f);  // 5.1 s in
    EXPECT_EQ(money->incrament, 100);
    world.Seconds(0.2f);
    EXPECT_EQ(money->incrament, 5) << "the step from before comes back 4 s after the badge";

    // A second barrel chicken during the show starts it again and still hands back the old step.
    money->BerrelChickenGot();
    // Less than 1.2 s, so the second chicken arrives while the badge is still up and the step is
    // 100. Saving the step afresh at that moment would hand back 100 instead of 5.
    world.Seconds(1.0f);
    money->BerrelChickenGot();
    // The sum runs on over both shows: three chickens at 5000 each.
    EXPECT_EQ(money->times5kDrop, 15000);
    world.Seconds(1.3f);
    EXPECT_FALSE(badge->activeSelf());
    world.Seconds(4.0f);
    EXPECT_EQ(money->incrament, 5);
}

TEST_F(MoneyTest, CoinSoundsPlayOnlyWhileCoinsFly) {
    Build(3);
    // Ticks heard in `seconds`: a tick is one stretch of frames in which the clip plays.
    auto ticksHeard = [&](float seconds) {
        int ticks = 0;
        bool was = false;
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            world.Frames(1);
            const bool now = TickPlaying();
            // Counts only the change from silent to playing, so a clip that lasts several frames
            // is one tick.
            ticks += now && !was;
            was = now;
        }
        return ticks;
    };
    EXPECT_EQ(ticksHeard(0.5f), 0) << "no coins in flight";
    Player::coinGoing = 2;
    const int ticks = ticksHeard(1.0f);
    // 1 / 0.08 is 12.5 ticks; the range leaves room for ticks landing on whole frames.
    EXPECT_GE(ticks, 11) << "a tick every 0.08 s";
    EXPECT_LE(ticks, 13);
    Player::coinGoing = 0;
    // A tick still playing when the next count starts would be taken for a new one, because `was`
    // begins as false.
    world.Seconds(0.1f);  // the last tick fades
    EXPECT_EQ(ticksHeard(0.5f), 0);
}

TEST_F(MoneyTest, BossRoundHasNoCoinSounds) {
    Build(3, 1, true);
    Player::coinGoing = 3;
    for (int i = 0; i < 60; ++i) {
        world.Frames(1);
        ASSERT_FALSE(TickPlaying());
    }
}

TEST_F(MoneyTest, CountsFromZeroEvenAfterALeftoverRoundAndWithoutAController) {
    Money::roundMoney = 777;
    world.engine().ReplaceScene("Next", {});  // a new scene starts the round's coins from 0
    GameObject* hud = GameObject::Create("CoinCounter");
    auto* m = hud->AddComponent<Money>();
    // A value that is not zero, so the check below shows that the set-up resets it.
    m->displayScore = 50;
    world.Frames(1);
    EXPECT_EQ(Money::roundMoney, 0);
    EXPECT_EQ(m->displayScore, 0);
    bool warned = false;
    for (const std::string& line : world.TakeLog())
        warned |= line.find("no round controller") != std::string::npos;
    EXPECT_TRUE(warned) << "a scene fault is logged, and the counter goes on";
    m->StartIngameCoinsThings();
    // Raised after the count-up has started with nothing to count, so the loop must stay alive
    // while idle.
    Money::roundMoney = 10;
    world.Seconds(0.2f);
    EXPECT_EQ(m->displayScore, 10);
    m->UnpauseResetPump();  // nothing set: nothing happens
}

}  // namespace
}  // namespace pb
