// The round context and its events: pieces join from their Awake or are found once by type, a scene
// change forgets them and every listener, and listeners hear each raise in order while they live.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "round/Money.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "round/WaveSpawner.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

TEST(RoundContextTest, PiecesJoinFromAwakeOrAreFoundOnceAndTheSceneChangeForgetsThem) {
    test::TestWorld world;
    EXPECT_EQ(RoundContext::money(), nullptr) << "asked before any counter exists";
    Money* money = GameObject::Create("CoinCounter")->AddComponent<Money>();
    EXPECT_EQ(RoundContext::money(), money) << "a counter that joins is found though a miss was remembered";

    // A piece made inactive never ran its Awake: it is found by type, once.
    GameObject* held = GameObject::Create("Round");
    held->SetActive(false);
    auto* controller = held->AddComponent<WaveSpawner>();
    EXPECT_EQ(RoundContext::controller(), controller);

    world.engine().ReplaceScene("Next", {});
    EXPECT_EQ(RoundContext::money(), nullptr) << "the old scene's counter is gone";
    EXPECT_EQ(RoundContext::controller(), nullptr);
}

TEST(RoundContextTest, ListenersHearEachRaiseInOrderWhileTheirOwnerLives) {
    test::TestWorld world;
    RoundEvents* events = RoundContext::events();
    ASSERT_NE(events, nullptr);
    std::vector<std::string> heard;
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    events->waveCompleted.Listen(*first, [&](int wave) { heard.push_back("first " + std::to_string(wave)); });
    events->waveCompleted.Listen(*second, [&](int wave) {
        heard.push_back("second " + std::to_string(wave));
        // A listener added during a raise hears the next one, not this one.
        events->waveCompleted.Listen(*second, [&](int w) { heard.push_back("late " + std::to_string(w)); });
    });
    events->waveCompleted.Raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 1"}));

    world.engine().DestroyImmediate(first);
    heard.clear();
    events->waveCompleted.Raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"second 2", "late 2"})) << "a destroyed owner hears nothing";

    world.engine().ReplaceScene("Next", {});
    EXPECT_EQ(RoundContext::events()->waveCompleted.listenerCount(), 0u) << "the scene change forgets them";
}

TEST(RoundContextTest, ThePlayersDeathAndReviveHoldTheWinThroughTheRoundController) {
    test::TestWorld world;
    auto* controller = GameObject::Create("Round")->AddComponent<WaveSpawner>();
    GameObject* camera = GameObject::Create("Main Camera");
    auto* player = camera->AddComponent<Player>();
    player->LastStrike(true);
    EXPECT_TRUE(controller->delayFinalHealth) << "the revive is unused: the win waits";
    player->PlayerShowGameStuffAgain();
    EXPECT_FALSE(controller->delayFinalHealth);
    player->revived = true;
    player->LastStrike(true);
    EXPECT_FALSE(controller->delayFinalHealth) << "after the revive nothing waits";
}

}  // namespace
}  // namespace pb
