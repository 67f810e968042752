// The dropped coins and their bursts, on the shipped coin templates handed out by a real pool:
// how many count as in flight, their lives, and the burst that plays and hides itself.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"
#include "round/CoinFlyer.h"
#include "round/Money.h"
#include "round/WaveSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/ParticleSystem.h"
#include "round/CoinS.h"
#include "round/ObjectPooler.h"
#include "round/Player.h"
#include "round/coinG.h"
#include "round/coinsBurstParticleSysScript.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

// Fills a real pool with two copies of each coin template. A coin's life here is a switch: Drop()
// turns a pooled copy on, the coin turns itself off when its time is up, and the copy is then free
// for another drop. Player::coinGoing follows those switches.
class CoinsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Player::coinGoing = 0;
        pool = GameObject::Create("Pool")->AddComponent<ObjectPooler>();
        for (const char* name : {"coinS", "coinG", "coinGShort"}) {
            ObjectPoolItem item;
            ASSERT_TRUE(item.objectToPool.Set(name)) << name;
            item.amountToPool = 2;
            pool->itemsToPool.push_back(item);
        }
        // Needed before the first Drop(), which asks the pool for a copy.
        world.Frames(1);  // the pool makes its copies
    }

    // Places the coin before switching it on, because activation starts its count, its life and
    // its burst. The default turn of -90 degrees tips the coin over on purpose, which the upright
    // check relies on. The copy still belongs to the pool; null means the pool had none to give.
    GameObject* Drop(const char* tag, const Vector3& at = {0, 1, 10}) {
        GameObject* coin = pool->GetPooledObject(tag);
        if (!coin) return nullptr;
        coin->transform().SetPositionAndRotation(at, Quaternion::Euler(-90, 30, 0));
        coin->SetActive(true);
        return coin;
    }

    test::TestWorld world;
    ObjectPooler* pool = nullptr;
};

TEST_F(CoinsTest, TemplatesCarryTheRightCoin) {
    struct Case {
        const char* tag;
        bool silverLife;  // CoinS (2 s) rather than coinG (6 s)
    };
    // coinGShort is the odd one: named like the gold coin, it carries the 2 s script of the silver
    // one.
    for (const Case& c : {Case{"coinS", true}, Case{"coinGShort", true}, Case{"coinG", false}}) {
        SCOPED_TRACE(c.tag);
        GameObject* coin = pool->GetPooledObject(c.tag);
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->GetComponent<CoinS>() != nullptr, c.silverLife);
        EXPECT_EQ(coin->GetComponent<coinG>() != nullptr, !c.silverLife);
        // The argument true includes inactive objects, which is needed because a copy fresh from
        // the pool has not been switched on yet.
        auto* burst = coin->GetComponentInChildren<coinsBurstParticleSysScript>(true);
        ASSERT_NE(burst, nullptr);
        EXPECT_TRUE(burst->pSysCoin && burst->coinsAnim && burst->upright);
        EXPECT_FALSE(burst->pSysCoin->playOnAwake) << "the burst script starts the coins";
    }
}

TEST_F(CoinsTest, PoolCreationDoesNotCount) {
    // Three templates with two copies each.
    EXPECT_EQ(pool->pooledObjects.size(), 6u);
    EXPECT_EQ(Player::coinGoing, 0) << "copies pass through an activation when the pool makes them";
}

TEST_F(CoinsTest, FourCoinsAtOnceStopAtThreeAndLandBackAtZero) {
    // Two copies exist; the third and fourth drop make new ones while coins are in flight.
    GameObject* coins[4];
    // Taken by reference so that the loop fills the array itself.
    for (GameObject*& c : coins) {
        c = Drop("coinS");
        ASSERT_NE(c, nullptr);
    }
    // The six copies from SetUp() and two made on demand.
    EXPECT_EQ(pool->pooledObjects.size(), 8u);
    // Four coins are in flight but the count stops at three.
    EXPECT_EQ(Player::coinGoing, 3);
    world.Seconds(1.9f);
    EXPECT_EQ(Player::coinGoing, 3);
    for (GameObject* c : coins)
        EXPECT_TRUE(c->activeSelf());
    // 1.9 + 0.2 = 2.1 s, just past the 2 s life. The count must come back to 0 and not to -1, so
    // the fourth coin, which was never counted, must not be taken off when it ends.
    world.Seconds(0.2f);
    EXPECT_EQ(Player::coinGoing, 0);
    for (GameObject* c : coins)
        EXPECT_FALSE(c->activeSelf()) << "a silver coin lives 2 s";

    // The copies are free again and count again.
    Drop("coinS");
    EXPECT_EQ(Player::coinGoing, 1);
}

TEST_F(CoinsTest, GoldCoinFliesSixSecondsAndItsBurstHidesAfterThree) {
    GameObject* gold = Drop("coinG");
    GameObject* burst =
        gold->transform().Find("Burst") ? &gold->transform().Find("Burst")->gameObject() : nullptr;
    ASSERT_NE(burst, nullptr);
    world.Seconds(2.9f);
    EXPECT_TRUE(burst->activeSelf());
    world.Seconds(0.2f);
    EXPECT_FALSE(burst->activeSelf()) << "the burst hides itself after 3 s";
    EXPECT_TRUE(gold->activeSelf());
    EXPECT_EQ(Player::coinGoing, 1);
    // 2.9 + 0.2 + 2.9 = 6.0 s, the gold coin's whole life. The burst has been hidden for about
    // half of it while the coin itself still counted.
    world.Seconds(2.9f);
    EXPECT_FALSE(gold->activeSelf());
    EXPECT_EQ(Player::coinGoing, 0);

    // The next drop of the same copy shows its burst again.
    EXPECT_EQ(Drop("coinG"), gold);
    EXPECT_TRUE(burst->activeSelf());
    // The burst is visible at once, but its particles need a frame to come out.
    world.Frames(1);
    EXPECT_GT(gold->GetComponentInChildren<coinsBurstParticleSysScript>()->pSysCoin->particleCount(), 0);
}

TEST_F(CoinsTest, CoinSwitchedOffEarlyLeavesTheCount) {
    GameObject* coin = Drop("coinGShort");
    EXPECT_EQ(Player::coinGoing, 1);
    world.Seconds(0.5f);
    // Switching off has to take the coin out of the count by itself, since its life never runs to
    // the end.
    coin->SetActive(false);  // a scene wipe
    EXPECT_EQ(Player::coinGoing, 0);
    // 0.5 + 2.0 s is past the 2 s life: a timer that had survived would take the coin off a second
    // time and leave -1.
    world.Seconds(2.0f);
    EXPECT_EQ(Player::coinGoing, 0) << "its life timer went with it";
}

TEST_F(CoinsTest, BurstReplaysUprightAtEachDrop) {
    // The second pass is the real test: the copy has been used before, so its animation and
    // particles have to start afresh instead of going on from where they stopped.
    for (int drop = 0; drop < 2; ++drop) {
        SCOPED_TRACE(drop);
        GameObject* coin = Drop("coinS", {3, 1, 12});
        auto* burst = coin->GetComponentInChildren<coinsBurstParticleSysScript>();
        ASSERT_NE(burst, nullptr);
        world.Frames(2);
        EXPECT_GT(burst->pSysCoin->particleCount(), 10);
        EXPECT_LT(burst->coinsAnim->normalizedTime(), 0.1f) << "the spinning coins start over";
        // Drop() has tipped the coin by -90 degrees, so this part must turn itself back: an up
        // vector with y = 1 points straight up in the world.
        EXPECT_NEAR(burst->upright->transform().up().y, 1.0f, 1e-4f) << "tilted placement, upright coins";
        // Particles fly upwards.
        float lowest = 100, highest = -100;
        world.Frames(10);
        for (const Particle& p : burst->pSysCoin->particles()) {
            const float y = burst->pSysCoin->WorldPosition(p).y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
        // The drop was at height 1, so a particle has risen by at least half a unit.
        EXPECT_GT(highest, 1.5f);
        // Outlasts the 2 s life, so that the next pass drops a coin that has gone back to the
        // pool.
        world.Seconds(2.0f);
        EXPECT_FALSE(coin->activeSelf());
    }
}

/// The shipped counter and a camera looking down +z: what a player sees of a drop.
class CoinFlightTest : public CoinsTest, public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    void SetUp() override {
        // Set before anything is created, so the counter's layout and the camera start out with
        // the screen size under test.
        Screen::SetSize(GetParam().first, GetParam().second);
        CoinsTest::SetUp();
        GameObject* eye = GameObject::Create("Main Camera");
        eye->tag = "MainCamera";
        eye->transform().SetPosition({0, 1.7f, 0});
        cam = eye->AddComponent<Camera>();
        GameObject::Create("WaveController")->AddComponent<WaveSpawner>()->SetEnabled(false);
        std::string error;
        auto tpl = Assets::Get<Template>("CoinCounter", &error);
        ASSERT_TRUE(tpl) << error;
        GameObject* hud = SceneLoader::Instantiate(*tpl);
        ASSERT_NE(hud, nullptr);
        flyer = hud->GetComponent<CoinFlyer>();
        ASSERT_NE(flyer, nullptr);
        world.Frames(1);
    }
    // The screen size is global and would otherwise stay for the tests that follow.
    void TearDown() override { Screen::SetSize(1280, 720); }

    static Vector2 Centre(RectTransform& rt) {
        // The coins move between layouts, so the rectangles are brought up to date before one is
        // read.
        Engine::Current()->System<UiSystem>().RefreshLayout();
        const Rect r = rt.screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    Camera* cam = nullptr;
    CoinFlyer* flyer = nullptr;
};

TEST_P(CoinFlightTest, ADropsCoinsFlyFromTheKillToTheCounter) {
    for (const char* tag : {"coinS", "coinG"}) {
        SCOPED_TRACE(tag);
        const bool gold = std::string(tag) == "coinG";
        const Vector3 kill{3, 1, 12};
        const Vector3 p = cam->WorldToScreenPoint(kill);
        // The camera measures y from the bottom of the screen and the UI from the top. On a 720
        // high screen a camera y of 300 becomes 420 here.
        const Vector2 killOnScreen{p.x, static_cast<float>(Screen::height()) - p.y};
        const Vector2 counter = Centre(*flyer->target);
        ASSERT_GT(counter.x, Screen::width() * 0.55f) << "the counter sits at the top right";
        ASSERT_LT(counter.y, Screen::height() * 0.2f);

        Drop(tag, kill);
        world.Frames(2);  // the drop asks for its flight one frame after it lands
        ASSERT_EQ(flyer->flying(), flyer->perDrop);
        RectTransform* first = (gold ? flyer->goldCoins : flyer->silverCoins)[0].get();
        ASSERT_TRUE(first->gameObject()->activeSelf());
        EXPECT_LT((Centre(*first) - killOnScreen).magnitude(), 40.0f) << "leaves from the kill";

        // Follow the first coin: it closes in on the counter and is last seen on it.
        Vector2 last = Centre(*first);
        float lastDistance = (last - counter).magnitude();
        int frames = 0;
        // The limit of 120 frames, 2 s, ends the loop for a coin that never lands; the checks
        // after it then fail instead of the test hanging.
        while (first->gameObject()->activeSelf() && frames < 120) {
            // Stored while the coin is still active, so that after the loop it holds the last
            // place where the coin was seen.
            last = Centre(*first);
            const float d = (last - counter).magnitude();
            // One pixel of slack: the coin may stand still or waver slightly, but not turn away
            // from the counter.
            EXPECT_LE(d, lastDistance + 1.0f) << "frame " << frames;
            lastDistance = d;
            world.Frames(1);
            ++frames;
        }
        EXPECT_LT((last - counter).magnitude(), 1.0f) << "lands on the counter's coin";
        // 0.05 s is three frames at 60 a second.
        EXPECT_NEAR(frames / 60.0f, flyer->flightSeconds, 0.05f);
        // Lets the rest of the drop land, so the next tag starts with nothing in flight and its
        // count equals perDrop again.
        world.Seconds(0.5f);
        EXPECT_EQ(flyer->flying(), 0);
    }
    EXPECT_EQ(Money::roundMoney, 0) << "the flight pays nothing: the count-up is the enemies' own";
}

// A common wide screen, a very wide one and a tall portrait one, since both the counter's place
// and the projected kill depend on the shape.
INSTANTIATE_TEST_SUITE_P(Screens, CoinFlightTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2560, 1080},
                                           std::pair{720, 1560}));

TEST_F(CoinsTest, ThePoolsCopiesSendNoCoinsFlying) {
    // Made before any counter: and a counter made later sees no stray flights either.
    auto tpl = Assets::Get<Template>("CoinCounter");
    ASSERT_TRUE(tpl);
    GameObject::Create("WaveController")->AddComponent<WaveSpawner>()->SetEnabled(false);
    CoinFlyer* flyer = SceneLoader::Instantiate(*tpl)->GetComponent<CoinFlyer>();
    ObjectPoolItem item;
    ASSERT_TRUE(item.objectToPool.Set("coinS"));
    item.amountToPool = 4;
    pool->itemsToPool = {item};
    // Run by hand a second time, now that a counter exists, so the four new copies pass through
    // their activation with a flyer there to hear them.
    pool->Start();
    // A real drop asks for its flight one frame after it lands, so three frames are enough for a
    // stray request to show.
    world.Frames(3);
    EXPECT_EQ(flyer->flying(), 0);
}

TEST(CoinSounds, NewClipsAreAudibleAndShort) {
    for (const char* name : {"coinTick2", "coinTick3", "coinWhoosh"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto clip = Assets::Get<AudioClip>(name, &error);
        ASSERT_TRUE(clip) << error;
        // Three bounds on the sound itself: short enough for quick repeats, an average level above
        // near silence, and a peak that stays below full scale.
        EXPECT_LT(clip->length(), 0.3f);
        EXPECT_GT(clip->rms(), 0.02f);
        EXPECT_LT(clip->peak(), 0.95f);
    }
}

}  // namespace
}  // namespace pb
