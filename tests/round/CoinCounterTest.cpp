// The shipped HUD counter (templates/CoinCounter.json): its wiring, the adder that clears itself
// at the end of its pop, the pulse with its whoosh, and the hat coin.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "platform/ui/Text.h"
#include "round/Money.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"
#include "round/adderScript.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

// Runs on the shipped template instead of a hand-made counter, so a reference lost in the JSON
// shows up here as well as a change in the code.
class CoinCounterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A static count: without the reset, a value left by an earlier test would carry over.
        Player::coinGoing = 0;
        auto* spawner = GameObject::Create("WaveController")->AddComponent<WaveSpawner>();
        // Switched off before its first frame: it is here for Money::wp to point at, not to send
        // waves.
        spawner->SetEnabled(false);
        std::string error;
        auto tpl = Assets::Get<Template>("CoinCounter", &error);
        ASSERT_TRUE(tpl) << error;
        hud = SceneLoader::Instantiate(*tpl);
        ASSERT_NE(hud, nullptr);
        money = hud->GetComponent<Money>();
        ASSERT_NE(money, nullptr);
        money->wp = spawner;
        world.Frames(1);
    }

    bool Playing(const char* clip) { return world.engine().System<AudioSystem>().IsPlaying(clip); }

    test::TestWorld world;
    GameObject* hud = nullptr;
    Money* money = nullptr;
};

TEST_F(CoinCounterTest, EveryPartIsWired) {
    EXPECT_EQ(hud->tag, "MoneyController");
    EXPECT_EQ(GameObject::FindWithTag("MoneyController"), hud);
    EXPECT_TRUE(money->moneyText && money->adderTxt && money->pump && money->adderAnim);
    EXPECT_TRUE(money->moneyTextObj && money->moneyOb && money->add5k);
    EXPECT_TRUE(money->coinSpriteSilver && money->coinSpriteGoldWithHat);
    EXPECT_TRUE(money->coinSource && money->coinWhooshSource && money->coinSoundsWhoosh);
    // Fatal on a wrong count, because the loop below would pass without a single check on an empty
    // list.
    ASSERT_EQ(money->coinSounds.size(), 3u);
    for (const auto& clip : money->coinSounds)
        EXPECT_TRUE(clip) << clip.name;
    EXPECT_EQ(money->moneyText->text, "0");
    EXPECT_FALSE(money->add5k->activeSelf());
    EXPECT_TRUE(money->coinSpriteSilver->activeSelf());
    EXPECT_FALSE(money->coinSpriteGoldWithHat->activeSelf());
    // The link back from the adder to the counter, which the adder needs to reset numToAdd when
    // its pop ends.
    EXPECT_EQ(money->adderTxt->gameObject()->GetComponent<adderScript>()->mon.get(), money);
}

TEST_F(CoinCounterTest, AdderClearsItselfWhenItsPopEnds) {
    money->CoinAdder(70, false);
    world.Seconds(0.5f);
    money->CoinAdder(200, false);  // a second kill pops it again and holds the sum
    EXPECT_EQ(money->adderTxt->text, "+ 270");
    // This is 1.6 s after the first pop and 1.1 s after the second. By the next check, 1.5 s after
    // the second, the text must be gone, so a pop lasts between 1.1 and 1.5 s. A first pop that
    // had not been restarted would have cleared the sum by now.
    world.Seconds(1.1f);
    EXPECT_EQ(money->adderTxt->text, "+ 270") << "the second pop is still on";
    world.Seconds(0.4f);
    EXPECT_EQ(money->adderTxt->text, "");
    EXPECT_EQ(money->numToAdd, 0);
    EXPECT_EQ(money->adderAnim->GetCurrentStateName(), "Hidden");
}

TEST_F(CoinCounterTest, PulseWhooshesOncePerPulse) {
    auto pulseAndCountWhooshes = [&] {
        money->ReadyToPumpStarter();
        int starts = 0;
        // False at the start of each pulse, so a whoosh still sounding from the pulse before would
        // be counted as a start.
        bool was = false;
        float biggest = 0;
        for (int i = 0; i < 40; ++i) {
            world.Frames(1);
            biggest = std::max(biggest, money->moneyOb->transform().localScale().x);
            const bool now = Playing("coinWhoosh");
            // Counts the change from silent to playing, not the frames with sound: one clip over
            // several frames adds 1, and a clip that stops and starts again adds 2.
            starts += now && !was;
            was = now;
        }
        EXPECT_GE(biggest, 1.194f);
        EXPECT_NEAR(money->moneyOb->transform().localScale().x, 1.0f, 1e-3f) << "back to rest";
        return starts;
    };
    EXPECT_EQ(pulseAndCountWhooshes(), 1);
    EXPECT_EQ(pulseAndCountWhooshes(), 1);
}

TEST_F(CoinCounterTest, HatCoinAndPauseReset) {
    money->SwitchToCoinHat();
    EXPECT_FALSE(money->coinSpriteSilver->activeSelf());
    EXPECT_TRUE(money->coinSpriteGoldWithHat->activeSelf());

    money->moneyTextObj->transform().SetLocalScale({1.1f, 1.1f, 1});  // frozen mid-throb by a pause
    money->UnpauseResetPump();
    // No frame runs between the call and this check, so the reset has to be immediate and exact.
    EXPECT_EQ(money->moneyTextObj->transform().localScale().x, 1.0f);
}

TEST_F(CoinCounterTest, CountsUpOnScreenAfterPlayStarts) {
    money->AddRoundMoney(1234);
    world.Seconds(0.5f);
    EXPECT_EQ(money->displayScore, 0) << "counting starts with play";
    money->StartIngameCoinsThings();
    world.Seconds(1.0f);
    EXPECT_TRUE(money->pump->GetBool("WhileTruePump"));
    // The 1234 coins waiting are far more than one second can show, so the value here is set by
    // the counting speed and not by the total.
    EXPECT_NEAR(money->displayScore, 100, 5) << "a new player's 100 coins a second";
    EXPECT_EQ(money->moneyText->text, std::to_string(money->displayScore));
}

}  // namespace
}  // namespace pb
