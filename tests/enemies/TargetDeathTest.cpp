// The running chicken's damage, death bookkeeping, quick removal and the key it may carry.
#include <gtest/gtest.h>

#include "ChickenWorld.h"
#include "enemies/DeathReward.h"
#include "enemies/EnemyLayers.h"
#include "persist/sm.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "round/Money.h"
#include "round/ObjectPooler.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"

namespace pb::test {
namespace {

/// Calls the chicken's damage the way the weapons do: by component and method name.
void Hit(Target* t, float amount) {
    Component* c = t->gameObject()->GetComponentByName("Target");
    // A failed ASSERT leaves this helper alone, so the calling test runs on with the hit
    // undelivered.
    ASSERT_NE(c, nullptr);
    const MethodInfo* m = ComponentRegistry::Find("Target")->info->FindMethod("TakeDamage");
    ASSERT_NE(m, nullptr);
    m->invoke(c, {Value(amount)});
}

using TargetDeathTest = ChickenWorld;

// The counter follows lives, not objects: a spawn adds one, a death takes one off, and filling the
// pool leaves it at 0.
TEST_F(TargetDeathTest, PoolCreationDoesNotCountAndEachSpawnDoes) {
    Load();
    EXPECT_EQ(Player::aliveCountE1, 0) << "four pooled chickens were created and switched off";
    Target* a = SpawnNormal();
    Target* b = SpawnNormal({3, 0, 12});
    EXPECT_EQ(Player::aliveCountE1, 2);
    EXPECT_EQ(a->gameObject()->layer, EnemyLayers::Resolve("Enemy1"));
    EXPECT_EQ(a->gameObject()->transform().Find("Model/Head")->gameObject().layer,
              EnemyLayers::Resolve("Enemy1"));
    // 60 is more than the 50 health a normal chicken starts with, so one hit kills b and leaves a
    // as the one counted.
    Hit(b, 60);
    EXPECT_EQ(Player::aliveCountE1, 1);
    EXPECT_EQ(b->gameObject()->layer, 2) << "corpses move to Ignore Raycast";
    EXPECT_EQ(b->gameObject()->transform().Find("Model/Head")->gameObject().layer, 2);

    // A living chicken destroyed with its scene stops counting; a dead one was counted off already.
    world.engine().Destroy(a->gameObject());
    // The count stands at 1 here, for a. If destroying the corpse counted as well, it would end at
    // -1 instead of 0.
    world.engine().Destroy(b->gameObject());
    world.Frames(1);
    EXPECT_EQ(Player::aliveCountE1, 0);
}

TEST_F(TargetDeathTest, BlastThroughTwoCollidersCountsBothHitsAndNothingAfterDeath) {
    Load();
    Target* t = SpawnNormal();
    // The money total is static, so the reward is measured against its value before the hits.
    const int money = Money::roundMoney;
    // One blast, two colliders of the same chicken in its sphere: two calls in the same frame.
    Hit(t, 30);
    EXPECT_TRUE(t->alive);
    EXPECT_FLOAT_EQ(t->health, 20);
    // Health goes 50, 20, -10. It is not clamped at zero, so the leftover shows that the second
    // hit was applied in full.
    Hit(t, 30);
    EXPECT_FALSE(t->alive) << "the second collider's share counts too";
    EXPECT_FLOAT_EQ(t->health, -10);
    EXPECT_EQ(Money::roundMoney, money + 50);
    EXPECT_EQ(Player::aliveCountE1, 0);

    // Later hits (another collider, another weapon, the boss's 600) change nothing.
    Hit(t, 30);
    // Each late hit could repeat the whole death, so health, money, counter and coin burst are all
    // checked again afterwards.
    Hit(t, 600);
    EXPECT_FLOAT_EQ(t->health, -10);
    EXPECT_EQ(Money::roundMoney, money + 50);
    EXPECT_EQ(Player::aliveCountE1, 0);
    EXPECT_EQ(ActiveTagged("coinS"), 1) << "one coin burst";
}

TEST_F(TargetDeathTest, DamageThatIsNotANumberIsIgnored) {
    Load();
    Target* t = SpawnNormal();
    // Subtracting NaN would turn health into NaN, and every later "at or below zero" comparison
    // would be false, leaving a chicken that cannot die. The normal hit of 50 below shows health
    // is still a usable number.
    Hit(t, std::nanf(""));
    EXPECT_TRUE(t->alive);
    EXPECT_FLOAT_EQ(t->health, 50);
    Hit(t, 50);
    EXPECT_FALSE(t->alive) << "the chicken can still be killed";
}

// One game mode and what a single kill in it must yield. The expected money and kills are
// differences, not totals.
struct DeathCase {
    const char* name;
    bool boss, endless, hat;
    int paid;
    // Tag of the pooled coin object that must be active after the kill.
    const char* burst;  // nullptr: none
    int endlessKills;
};

class DeathRewardTest : public ChickenWorld, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathRewardTest, PaysCountsAndShowsTheBurstOfItsMode) {
    const DeathCase& c = GetParam();
    // The mode has to be in the record before the chicken spawns and dies, so it is written
    // through Load's callback.
    Load([&](Entries& e) {
        e.BossMode = c.boss ? 1 : 0;
        e.infinitMode = c.endless ? 1 : 0;
    });
    // The bonus is switched on ahead of the spawn because a chicken gets its hat and its
    // doubled-coin flag when it spawns.
    if (c.hat) GameObject::FindWithTag("MoneyController")->GetComponent<Money>()->finalUp = true;
    Target* t = SpawnNormal();
    EXPECT_EQ(t->hatDoubleCoin, c.hat);
    EXPECT_EQ(t->hatChild->activeSelf(), c.hat);
    const int money = Money::roundMoney;
    // The sound and kill counters are static too and may hold values from earlier cases, so only
    // their growth is compared.
    const int sounds = DeathReward::killSounds;
    const int kills = WaveSpawner::chickens;
    ASSERT_EQ(Player::aliveCountE1, 1);

    // Exactly the full health: reaching zero is enough to die, without going below it.
    t->TakeDamage(50);
    EXPECT_EQ(Money::roundMoney - money, c.paid);
    EXPECT_EQ(DeathReward::killSounds - sounds, 1) << "every mode plays the kill sound";
    EXPECT_EQ(Player::aliveCountE1, 0) << "every mode counts the death";
    EXPECT_EQ(WaveSpawner::chickens - kills, c.endlessKills);
    // The null check comes first because building a std::string from a null pointer is undefined.
    // Both tags are counted in every mode, so a burst of the wrong kind fails as well as a missing
    // one.
    EXPECT_EQ(ActiveTagged("coinS"), c.burst && std::string(c.burst) == "coinS" ? 1 : 0);
    EXPECT_EQ(ActiveTagged("coinGShort"), c.burst && std::string(c.burst) == "coinGShort" ? 1 : 0);
    if (c.burst) {
        // Bursts are taken from the pool, so the active one is searched for there to check where
        // it was placed.
        for (auto& ref : ObjectPooler::SharedInstance->pooledObjects)
            if (ref->tag == c.burst && ref->activeSelf()) {
                EXPECT_NEAR(ref->transform().position().y, t->transform().position().y + 1, 1e-4);
                // Euler angles read back from 0 up to 360, so a turn of -90 appears as 270.
                EXPECT_NEAR(ref->transform().eulerAngles().x, 270, 1e-3) << "turned -90 about x";
                EXPECT_NEAR(ref->transform().eulerAngles().y, 180, 1e-3) << "the chicken's yaw";
            }
    }
}

// Boss mode pays nothing and shows no burst, yet still has to pass the sound and alive-count
// checks. Endless mode alone adds to the kill counter.
INSTANTIATE_TEST_SUITE_P(Modes, DeathRewardTest,
                         ::testing::Values(DeathCase{"Story", false, false, false, 50, "coinS", 0},
                                           DeathCase{"HatBonus", false, false, true, 200, "coinGShort", 0},
                                           DeathCase{"Boss", true, false, false, 0, nullptr, 0},
                                           DeathCase{"Endless", false, true, false, 70, "coinS", 1}),
                         [](const ::testing::TestParamInfo<DeathCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// Switching the body off and on stands for a trip through the pool. The second death must pay 70
// again: a value reset to the story's would pay 50, and a rise of 20 repeated in each life would
// pay 90.
TEST_F(TargetDeathTest, EndlessValueStaysWithThePooledChicken) {
    Load([](Entries& e) { e.infinitMode = 1; });
    Target* t = SpawnNormal();
    GameObject* body = t->gameObject();
    t->TakeDamage(50);
    EXPECT_EQ(t->dropBase, 70);
    body->SetActive(false);
    const int money = Money::roundMoney;
    body->SetActive(true);
    t->exploChickChance = -1;
    t->TakeDamage(50);
    EXPECT_EQ(Money::roundMoney - money, 70);
}

TEST_F(TargetDeathTest, TwoCollidersReachingThePlayerLowerTheCounterOnce) {
    Load();
    Target* a = SpawnNormal();
    Target* b = SpawnNormal({2, 0, 12});
    ASSERT_EQ(Player::aliveCountE1, 2);
    // The body box and the head both enter the player's trigger in the same step.
    a->QuickDie(true);
    // The first call has already switched the chicken off and counted it; a second count would
    // leave 0 although b is still alive.
    a->QuickDie(true);
    EXPECT_EQ(Player::aliveCountE1, 1);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    // A corpse touching the trigger after its death was counted does not count again.
    b->TakeDamage(100);
    ASSERT_EQ(Player::aliveCountE1, 0);
    // The counter is at 0 with b's death already taken off, so counting the corpse again would
    // give -1.
    b->QuickDie(true);
    EXPECT_EQ(Player::aliveCountE1, 0);
    // The next life counts afresh.
    Target* again = SpawnNormal();
    EXPECT_EQ(Player::aliveCountE1, 1);
    // speedStopDie is another way out of the field and must lower the counter too.
    again->speedStopDie();
    EXPECT_EQ(Player::aliveCountE1, 0);
}

TEST_F(TargetDeathTest, QuickDieGivesNoRewardAndCanSkipTheCount) {
    Load();
    Target* t = SpawnNormal();
    const int money = Money::roundMoney;
    const int sounds = DeathReward::killSounds;
    // The argument governs the alive counter alone: the chicken still dies and is switched off,
    // without money, sound or coins.
    t->QuickDie(false);
    EXPECT_FALSE(t->alive);
    EXPECT_FALSE(t->gameObject()->activeSelf());
    EXPECT_EQ(Money::roundMoney, money);
    EXPECT_EQ(DeathReward::killSounds, sounds);
    EXPECT_EQ(ActiveTagged("coinS"), 0);
    EXPECT_EQ(Player::aliveCountE1, 1) << "count false leaves the counter alone";
}

TEST_F(TargetDeathTest, KeyCarrierReachingThePlayerLosesTheKey) {
    Load([](Entries& e) {
        e.SelectLevel = 3;
        e.TotalKeys = 2;
        e.KeyLevel3 = 1;
    });
    auto* ws = GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>();
    GameObject* tracker = GameObject::Find("/WaveController/KeyTracker");
    ws->keySoundTracker = tracker;
    Target* t = SpawnNormal();
    t->TurnKeyOn(true);
    ASSERT_TRUE(t->keyOn);
    ASSERT_TRUE(t->keyObj->activeSelf());
    EXPECT_EQ(t->slvl, 3);
    // The round controller hangs its key-sound tracker on the carrier.
    tracker->transform().SetParent(&t->transform());
    // Parent and flag are set by hand to the state a round has while a carrier is walking.
    ws->keyTracker = true;

    t->QuickDie(true);
    EXPECT_FALSE(t->keyOn);
    EXPECT_FALSE(t->keyObj->activeSelf());
    EXPECT_FALSE(ws->keyTracker) << "the tracker is taken back";
    // The tracker must leave the chicken before staying useful: a child of a switched-off object
    // is inactive with it.
    EXPECT_EQ(tracker->transform().parent(), &ws->transform());
    const Entries after = Record();
    EXPECT_EQ(after.TotalKeys, 2) << "no key is awarded";
    EXPECT_EQ(after.KeyLevel3, 1);
    EXPECT_EQ(GameObject::FindWithTag("keyEffect"), nullptr);
}

TEST_F(TargetDeathTest, AKeyIsOnlyOfferedWhileTheLevelHasFewerThanThree) {
    struct Case {
        int selectLevel, keysThere;
        bool shown;
    };
    // Level 5 already has its three keys; 0 and 11 lie outside the ten levels that have a key
    // entry, so no key is shown there.
    const Case cases[] = {{1, 0, true}, {10, 2, true}, {5, 3, false}, {0, 0, false}, {11, 0, false}};
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selectLevel);
        // A fresh record for each case keeps the keys of the previous level out of this one.
        Entries e;
        e.SelectLevel = c.selectLevel;
        int* levels[] = {&e.KeyLevel1, &e.KeyLevel2, &e.KeyLevel3, &e.KeyLevel4, &e.KeyLevel5,
                         &e.KeyLevel6, &e.KeyLevel7, &e.KeyLevel8, &e.KeyLevel9, &e.KeyLevel10};
        // Levels 0 and 11 have no slot in the array, so the range check keeps the index within 0
        // to 9.
        if (c.selectLevel >= 1 && c.selectLevel <= 10) *levels[c.selectLevel - 1] = c.keysThere;
        sm::Save(e);  // the key is offered by what the record says when it is assigned
        Target* t = SpawnNormal();
        t->TurnKeyOn(true);
        EXPECT_EQ(t->keyOn, c.shown);
        EXPECT_EQ(t->keyObj->activeSelf(), c.shown);
        // There are five cases and four pooled chickens, so each one is removed before the next
        // spawns.
        t->QuickDie(true);
    }
}

struct KeyCase {
    int totalBefore;
    int bossSeenAfter;
};

class KeyAwardTest : public ChickenWorld, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyAwardTest, TheSeventhKeyOpensTheBoss) {
    const KeyCase& c = GetParam();
    Load([&](Entries& e) {
        e.SelectLevel = 6;
        e.TotalKeys = c.totalBefore;
        e.KeyLevel6 = 1;
        // BossSeen starts at 1, so a result of 1 means the award left it alone.
        e.BossSeen = 1;
    });
    Target* t = SpawnNormal();
    t->TurnKeyOn(true);
    // Death by damage awards the key, unlike QuickDie, which drops it unrewarded.
    t->TakeDamage(50);
    const Entries after = Record();
    EXPECT_EQ(after.TotalKeys, c.totalBefore + 1);
    EXPECT_EQ(after.KeyLevel6, 2);
    // The neighbouring levels stay at 0, which catches an award written one level off.
    EXPECT_EQ(after.KeyLevel5 + after.KeyLevel7, 0);
    EXPECT_EQ(after.BossSeen, c.bossSeenAfter);
    GameObject* effect = GameObject::FindWithTag("keyEffect");
    ASSERT_NE(effect, nullptr) << "the key effect is made over the chicken";
    EXPECT_NEAR(effect->transform().position().y, t->transform().position().y + 1, 1e-4);
    EXPECT_FALSE(t->keyOn) << "the key is gone with the chicken";
}

// The totals become 6, 7 and 8, and BossSeen changes to 3 at 7 alone. The last case shows that
// later keys do not set it again.
INSTANTIATE_TEST_SUITE_P(Keys, KeyAwardTest, ::testing::Values(KeyCase{5, 1}, KeyCase{6, 3}, KeyCase{7, 1}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             return "Key" + std::to_string(info.param.totalBefore + 1);
                         });

}  // namespace
}  // namespace pb::test
