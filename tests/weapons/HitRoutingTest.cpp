// The two-tag routing table every ray weapon uses: each row with its receiver, amount, zone and
// sound; the collider rules; hits that match nothing; receivers missing from the scene.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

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
    d.bossEye = 6;
    return d;
}

struct RouteCase {
    const char* bodyTag;
    const char* colliderTag;
    const char* receiver;  ///< stand-in put in the scene (nullptr: none)
    bool onParent;         ///< the stand-in sits on the body's parent instead of the body
    // Expected: `deals` false means no damage, no marker, no sound.
    bool deals;
    float amount;
    HitZone zone;
    HitRouting::Sound sound;
};

class HitRoutingTest : public ::testing::TestWithParam<RouteCase> {
  protected:
    void SetUp() override { HitCalls().clear(); }
    test::TestWorld world;
};

TEST(HitRoutingReceivers, EveryBuiltReceiverTheTableNamesIsAHitReceiver) {
    // The table names each row's kind; where that kind is built, its hit target must be reachable
    // through the interface the rows end in.
    test::TestWorld world;
    int built = 0;
    for (const HitRouting::Route& row : HitRouting::Table()) {
        const ComponentType* type = ComponentRegistry::Find(row.receiver);
        if (!type) continue;
        ++built;
        auto made = type->create();
        EXPECT_NE(dynamic_cast<HitReceiver*>(made.get()), nullptr) << row.receiver;
    }
    EXPECT_GE(built, 3) << "the running chicken's rows and the hat box's row at least";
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

    if (!c.deals) {
        EXPECT_EQ(result.count, 0) << "no row: no marker and no sound";
        EXPECT_TRUE(HitCalls().empty());
        return;
    }
    ASSERT_EQ(result.count, 1);
    EXPECT_EQ(result.sounds[0], c.sound);
    ASSERT_EQ(HitCalls().size(), 1u);
    const test::HitCall& call = HitCalls()[0];
    EXPECT_EQ(call.receiver, c.receiver);
    EXPECT_EQ(call.object, (c.onParent ? parent : body)->Path());
    EXPECT_FLOAT_EQ(call.amount, c.amount);
    EXPECT_EQ(call.zone, c.zone);
}

using S = HitRouting::Sound;
using Z = HitZone;
INSTANTIATE_TEST_SUITE_P(
    EveryRow, HitRoutingTest,
    ::testing::Values(
        // Running chicken: head zone or body.
        RouteCase{"Enemy", "E1Head", "Target", false, true, 2, Z::Head, S::Flesh},
        RouteCase{"Enemy", "Enemy", "Target", false, true, 1, Z::Body, S::Flesh},
        RouteCase{"Enemy", "Untagged", "Target", false, true, 1, Z::Body, S::Flesh},
        // Type-2 chicken.
        RouteCase{"Enemy2", "E1Head", "TargetE2", false, true, 2, Z::Head, S::Flesh},
        RouteCase{"Enemy2", "Enemy2", "TargetE2", false, true, 3, Z::Body, S::Flesh},
        // Saucer: only through its own "Enemy3" collider.
        RouteCase{"Enemy3", "Enemy3", "Enemy3Controller", false, true, 2, Z::Body, S::Flesh},
        RouteCase{"Enemy3", "Untagged", "Enemy3Controller", false, false, 0, Z::Body, S::Flesh},
        // Big chicken: through "Enemy4" or its head "E2Head", nothing else.
        RouteCase{"Enemy4", "Enemy4", "TargetE4", false, true, 2, Z::Body, S::Flesh},
        RouteCase{"Enemy4", "E2Head", "TargetE4", false, true, 2, Z::Body, S::Flesh},
        RouteCase{"Enemy4", "E1Head", "TargetE4", false, false, 0, Z::Body, S::Flesh},
        // Boss body only through a "BossHitBox" collider; eyes through anything; on the body or above.
        RouteCase{"BossHitBox", "BossHitBox", "BossHitTarget", true, true, 6, Z::Body, S::Flesh},
        RouteCase{"BossHitBox", "Untagged", "BossHitTarget", true, false, 0, Z::Body, S::Flesh},
        RouteCase{"BossEyeHitBoxL", "Untagged", "BossHitTarget", true, true, 6, Z::LeftEye, S::Flesh},
        RouteCase{"BossEyeHitBoxR", "BossHitBox", "BossHitTarget", false, true, 6, Z::RightEye, S::Flesh},
        // TNT barrel: heavy damage, the electric sound, receiver on the barrel or above.
        RouteCase{"tnt", "Untagged", "tntScript", true, true, 4, Z::Body, S::Electric},
        RouteCase{"tnt", "tnt", "tntScript", false, true, 4, Z::Body, S::Electric},
        RouteCase{"EnemyB", "Untagged", "TargetB", false, true, 4, Z::Body, S::Flesh},
        RouteCase{"army", "Untagged", "armyBarrelChick", false, true, 4, Z::Body, S::Flesh},
        RouteCase{"BigHitbox", "Untagged", "TargetHat", false, true, 5, Z::Body, S::Flesh},
        // Tags that select nothing, even with a receiver present.
        RouteCase{"Untagged", "E1Head", "Target", false, false, 0, Z::Body, S::Flesh},
        RouteCase{"Player", "Player", "Target", false, false, 0, Z::Body, S::Flesh},
        RouteCase{"enemy", "E1Head", "Target", false, false, 0, Z::Body, S::Flesh}),
    [](const ::testing::TestParamInfo<RouteCase>& info) {
        std::string name =
            std::to_string(info.index) + "_" + info.param.bodyTag + "_" + info.param.colliderTag;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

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
            for (const auto* table :
                 {&HitRouting::Table(), &HitRouting::SniperTable(), &HitRouting::ShotgunTable()}) {
                int rows = 0;
                for (const auto& row : *table)
                    rows += HitRouting::Matches(row, body, collider) ? 1 : 0;
                EXPECT_LE(rows, 1) << body << " / " << collider;
            }
        }
}

TEST_F(HitRoutingRules, TheSniperAndShotgunTablesDifferFromTheMachineGunsWhereTheirWeaponsDo) {
    HitRouting::Damages d = Numbers();
    d.bossEye = 7;
    d.saucer = 8;
    d.big = 9;
    d.tnt = 10;
    struct Case {
        const std::vector<HitRouting::Route>* table;
        const char* bodyTag;
        const char* colliderTag;
        const char* receiver;
        float amount;  ///< 0: the row deals nothing
        HitRouting::Sound sound;
    };
    using S = HitRouting::Sound;
    const auto* sn = &HitRouting::SniperTable();
    const auto* sg = &HitRouting::ShotgunTable();
    const Case cases[] = {
        {sn, "Enemy2", "E2Head", "TargetE2", 2, S::Flesh},    // the jumper's own head collider
        {sn, "Enemy2", "E1Head", "TargetE2", 3, S::Flesh},    // a runner's head tag is body here
        {sn, "Enemy4", "Untagged", "TargetE4", 9, S::Flesh},  // any collider of a big chicken
        {sn, "Enemy3", "Enemy3", "Enemy3Controller", 8, S::Flesh},
        {sn, "tnt", "Untagged", "tntScript", 10, S::None},  // marker, no sound
        {sn, "BossEyeHitBoxL", "Untagged", "BossHitTarget", 7, S::Flesh},
        {sg, "Enemy", "E1Head", "Target", 1, S::Flesh},  // no head bonus for pellets
        {sg, "Enemy4", "E1Head", "TargetE4", 1, S::Flesh},
        {sg, "Enemy3", "Untagged", "Enemy3Controller", 0, S::Flesh},
        {sg, "BossHitBox", "BossHitBox", "BossHitTarget", 6, S::Flesh},
        {sg, "BossEyeHitBoxR", "Untagged", "BossHitTarget", 7, S::Flesh},
        {sg, "BigHitbox", "Untagged", "TargetHat", 1, S::Flesh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bodyTag) + " / " + c.colliderTag);
        HitCalls().clear();
        GameObject* body = GameObject::Create("Body");
        body->tag = c.bodyTag;
        GameObject* part = GameObject::Create("Part", &body->transform());
        part->tag = c.colliderTag;
        ASSERT_TRUE(test::AddReceiver(*body, c.receiver));
        HitRouting routing(*c.table);
        const HitRouting::Result result = routing.Apply(*body, *part, d);
        if (c.amount == 0) {
            EXPECT_EQ(result.count, 0);
            continue;
        }
        ASSERT_EQ(result.count, 1);
        EXPECT_EQ(result.sounds[0], c.sound);
        ASSERT_EQ(HitCalls().size(), 1u);
        EXPECT_FLOAT_EQ(HitCalls()[0].amount, c.amount);
    }
}

}  // namespace
}  // namespace pb
