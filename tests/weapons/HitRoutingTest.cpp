// The two-tag routing table every ray weapon uses: each row with its receiver, operation, amount
// and sound; the collider rules; hits that match nothing; receivers missing from the scene.
#include <gtest/gtest.h>

#include <typeindex>

#include "ReceiverDoubles.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"
#include "weapons/HitRouting.h"

namespace pb {
namespace {

using test::HitCalls;

// Distinct amounts, so the amount a call carries tells which damage number the row chose.
HitRouting::Damages Numbers() {
    HitRouting::Damages d;
    d.body = 1;
    d.head = 2;
    d.e2Body = 3;
    d.heavy = 4;
    d.hat = 5;
    d.boss = 6;
    return d;
}

struct RouteCase {
    const char* bodyTag;
    const char* colliderTag;
    const char* receiver;  ///< stand-in put in the scene (nullptr: none)
    bool onParent;         ///< the stand-in sits on the body's parent instead of the body
    // Expected: nullptr receiver means no damage, no marker, no sound.
    const char* calledOperation;
    float amount;
    int eye;
    HitRouting::Sound sound;
};

class HitRoutingTest : public ::testing::TestWithParam<RouteCase> {
  protected:
    void SetUp() override { HitCalls().clear(); }
    test::TestWorld world;
};

TEST(HitRoutingDoubles, TheStandInsOwnTheReceiverNames) {
    // Guards every routing test: if the game's own types took these names first, the tests
    // would be talking to real targets.
    test::TestWorld world;
    EXPECT_EQ(ComponentRegistry::Find("Target")->type, std::type_index(typeid(test::FakeTarget)));
    EXPECT_EQ(ComponentRegistry::Find("EnemyBossController")->type, std::type_index(typeid(test::FakeBoss)));
}

TEST_P(HitRoutingTest, RoutesByBodyTagAndColliderTag) {
    const RouteCase& c = GetParam();
    GameObject* parent = GameObject::Create("Rig");
    GameObject* body = GameObject::Create("Body", &parent->transform());
    body->tag = c.bodyTag;
    GameObject* part = GameObject::Create("Part", &body->transform());
    part->tag = c.colliderTag;
    if (c.receiver) {
        ASSERT_TRUE(test::AddReceiver(c.onParent ? *parent : *body, c.receiver));
    }

    HitRouting routing;
    const HitRouting::Result result = routing.Apply(*body, *part, Numbers());

    if (!c.calledOperation) {
        EXPECT_EQ(result.count, 0) << "no row: no marker and no sound";
        EXPECT_TRUE(HitCalls().empty());
        return;
    }
    ASSERT_EQ(result.count, 1);
    EXPECT_EQ(result.sounds[0], c.sound);
    ASSERT_EQ(HitCalls().size(), 1u);
    const test::HitCall& call = HitCalls()[0];
    EXPECT_EQ(call.receiver, c.receiver);
    EXPECT_EQ(call.operation, c.calledOperation);
    EXPECT_EQ(call.object, (c.onParent ? parent : body)->Path());
    EXPECT_FLOAT_EQ(call.amount, c.amount);
    EXPECT_EQ(call.eye, c.eye);
}

using S = HitRouting::Sound;
INSTANTIATE_TEST_SUITE_P(
    EveryRow, HitRoutingTest,
    ::testing::Values(
        // Running chicken: head zone or body.
        RouteCase{"Enemy", "E1Head", "Target", false, "TakeDamage", 2, -1, S::Flesh},
        RouteCase{"Enemy", "Enemy", "Target", false, "TakeDamage", 1, -1, S::Flesh},
        RouteCase{"Enemy", "Untagged", "Target", false, "TakeDamage", 1, -1, S::Flesh},
        // Type-2 chicken.
        RouteCase{"Enemy2", "E1Head", "TargetE2", false, "TakeDamage2", 2, -1, S::Flesh},
        RouteCase{"Enemy2", "Enemy2", "TargetE2", false, "TakeDamage2", 3, -1, S::Flesh},
        // Saucer: only through its own "Enemy3" collider.
        RouteCase{"Enemy3", "Enemy3", "Enemy3Controller", false, "TakeDamage3", 2, -1, S::Flesh},
        RouteCase{"Enemy3", "Untagged", "Enemy3Controller", false, nullptr, 0, -1, S::Flesh},
        // Big chicken: through "Enemy4" or its head "E2Head", nothing else.
        RouteCase{"Enemy4", "Enemy4", "TargetE4", false, "TakeDamage4", 2, -1, S::Flesh},
        RouteCase{"Enemy4", "E2Head", "TargetE4", false, "TakeDamage4", 2, -1, S::Flesh},
        RouteCase{"Enemy4", "E1Head", "TargetE4", false, nullptr, 0, -1, S::Flesh},
        // Boss body only through a "BossHitBox" collider; eyes through anything; on the body or above.
        RouteCase{"BossHitBox", "BossHitBox", "EnemyBossController", true, "TakeDamageBoss", 6, 0, S::Flesh},
        RouteCase{"BossHitBox", "Untagged", "EnemyBossController", true, nullptr, 0, -1, S::Flesh},
        RouteCase{"BossEyeHitBoxL", "Untagged", "EnemyBossController", true, "TakeDamageBoss", 6, 1,
                  S::Flesh},
        RouteCase{"BossEyeHitBoxR", "BossHitBox", "EnemyBossController", false, "TakeDamageBoss", 6, 2,
                  S::Flesh},
        // TNT barrel: heavy damage, the electric sound, receiver on the barrel or above.
        RouteCase{"tnt", "Untagged", "tntScript", true, "TakeDamageTnt", 4, -1, S::Electric},
        RouteCase{"tnt", "tnt", "tntScript", false, "TakeDamageTnt", 4, -1, S::Electric},
        RouteCase{"EnemyB", "Untagged", "TargetB", false, "TakeDamageB", 4, -1, S::Flesh},
        RouteCase{"army", "Untagged", "armyBarrelChick", false, "TakeDamageArmy", 4, -1, S::Flesh},
        RouteCase{"BigHitbox", "Untagged", "TargetHat", false, "TakeDamageHat", 5, -1, S::Flesh},
        // Tags that select nothing, even with a receiver present.
        RouteCase{"Untagged", "E1Head", "Target", false, nullptr, 0, -1, S::Flesh},
        RouteCase{"Player", "Player", "Target", false, nullptr, 0, -1, S::Flesh},
        RouteCase{"enemy", "E1Head", "Target", false, nullptr, 0, -1, S::Flesh}));

class HitRoutingRules : public ::testing::Test {
  protected:
    void SetUp() override { HitCalls().clear(); }
    test::TestWorld world;
};

TEST_F(HitRoutingRules, AReceiverMissingFromTheBodyIsLoggedOnceAndDealsNothing) {
    GameObject* parent = GameObject::Create("Rig");
    ASSERT_TRUE(test::AddReceiver(*parent, "Target"));  // above the body: not where this row looks
    GameObject* body = GameObject::Create("Chick", &parent->transform());
    body->tag = "Enemy";
    world.TakeLog();

    HitRouting routing;
    EXPECT_EQ(routing.Apply(*body, *body, Numbers()).count, 0);
    EXPECT_EQ(routing.Apply(*body, *body, Numbers()).count, 0);
    EXPECT_TRUE(HitCalls().empty());
    auto log = world.TakeLog();
    ASSERT_EQ(log.size(), 1u) << "one line per faulty object, not one per shot";
    EXPECT_NE(log[0].find("/Rig/Chick"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("Target"), std::string::npos) << log[0];
}

TEST_F(HitRoutingRules, TheTableHasOneRowPerTagAndColliderRuleAndNoTwoRowsOverlap) {
    // Every (body tag, collider tag) pair the tag contract uses selects at most one row, so a
    // hit never deals damage twice.
    const char* tags[] = {"Enemy",  "E1Head",     "Enemy2",         "Enemy3",         "Enemy4",
                          "E2Head", "BossHitBox", "BossEyeHitBoxL", "BossEyeHitBoxR", "tnt",
                          "EnemyB", "army",       "BigHitbox",      "Untagged"};
    for (const char* body : tags)
        for (const char* collider : tags) {
            int rows = 0;
            for (const auto& row : HitRouting::Table())
                rows += HitRouting::Matches(row, body, collider) ? 1 : 0;
            EXPECT_LE(rows, 1) << body << " / " << collider;
        }
}

}  // namespace
}  // namespace pb
