// The chicken bomb: its button's meter, stock and refusal, the barrel's drop and fall, and the
// blast's damage table on stand-in hit targets (the zone the boss is hit at included).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "BombButtonRig.h"
#include "ReceiverDoubles.h"
#include "persist/sm.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "round/SaucerSetUp.h"
#include "support/TestWorld.h"
#include "weapons/chiBombExplodeScript.h"
#include "weapons/chiBombScript.h"

namespace pb {
namespace {

/// A stand-in saucer: a hit target that tells whether it is one of the boss's.
class FakeSaucer : public test::FakeReceiver, public SaucerSetUp {
  public:
    bool boss = false;
    // The set-up calls do nothing, because a test sets the boss flag directly.
    void SetUpLevelSaucer(int) override {}
    void SetUpBossSaucer(int, bool) override {}
    bool IsBossSaucer() const override { return boss; }
};

// With the drop point at height 0, the barrel is parked at y = -5 and starts its fall at y = 10.
const Vector3 kDropPoint{0, 0, 15};

class BombChickenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The hit log is shared between tests, so hits from an earlier one must not be counted
        // here.
        test::HitCalls().clear();
        spawn = GameObject::Create("DropPoint");
        spawn->transform().SetPosition(kDropPoint);
        barrel = GameObject::Create("Barrel");
        blast = GameObject::Create("Blast");
        ex = blast->AddComponent<chiBombExplodeScript>();
        // The blast starts switched off, so finding it active later means that the bomb went off.
        blast->SetActive(false);

        button = test::AddBombButton<chiBombScript>("ChickenBombButton");
        face = button->ButtonImg.get();
        count = button->countText.get();
        ASSERT_TRUE(button->refuseSound);
        button->chiSpawn = spawn;
        button->ChiBarrelObj = barrel;
        button->explosion = blast;
        // The links are all in place before this first frame; after it the barrel is already
        // parked, which the first test checks straight away.
        world.Frames(1);
    }
    // The stock lives in the saved record, so the counter's text has to be refreshed by hand after
    // the change.
    void Stock(int n) {
        Entries e = sm::Load();
        e.chiLvl = n;
        sm::Save(e);
        button->UpdateChiCounterTxt();
    }
    /// A stand-in target tagged `tag` with a box collider, at `at`.
    test::FakeReceiver* Target(const std::string& name, const char* tag, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>();
        return test::AddReceiver(*go, name);
    }
    // Adds up the damage logged for one receiver, 0 if it was never hit. A runner hit twice would
    // show 1200 instead of 600, so comparing the exact amount also checks that it was hit once.
    float Health(const std::string& receiver) const {
        float dealt = 0;
        for (const test::HitCall& c : test::HitCalls())
            if (c.receiver == receiver) dealt += c.amount;
        return dealt;
    }
    static bool Refused() { return test::RefusalPlaying(); }

    test::TestWorld world;
    GameObject* spawn = nullptr;
    GameObject* barrel = nullptr;
    GameObject* blast = nullptr;
    chiBombExplodeScript* ex = nullptr;
    Image* face = nullptr;
    Text* count = nullptr;
    chiBombScript* button = nullptr;
};

TEST_F(BombChickenTest, TheMeterFillsIn125SecondsAndTheBarrelWaitsBelowTheDropPoint) {
    EXPECT_EQ(barrel->transform().position(), kDropPoint - Vector3(0, 5, 0));
    // 1.2 s of a 1.25 s meter is 0.96. The tolerance leaves room for the frame already run in
    // SetUp, which is worth about 0.013.
    world.Seconds(1.2f);
    EXPECT_FALSE(button->chargeReady);
    EXPECT_EQ(face->imageType, ImageType::Filled);
    EXPECT_NEAR(face->fillAmount, 0.96f, 0.02f);
    world.Seconds(0.1f);
    EXPECT_TRUE(button->chargeReady);
    EXPECT_EQ(face->imageType, ImageType::Simple) << "the plain look once ready";
}

TEST_F(BombChickenTest, WithNoBombTheReadyButtonClicksAndKeepsItsCharge) {
    Stock(0);
    world.Seconds(1.5f);
    ASSERT_TRUE(button->chargeReady);
    // Kept for comparison, since a refused press must leave the meter exactly as it was.
    const float charge = button->charge;
    button->ChiBombClicked();
    EXPECT_TRUE(Refused()) << "the refusal click";
    EXPECT_TRUE(button->chargeReady);
    EXPECT_EQ(button->charge, charge);
    EXPECT_FALSE(button->explodeOnce);
    EXPECT_EQ(sm::Load().chiLvl, 0);
    EXPECT_EQ(count->text, "0/3");
}

TEST_F(BombChickenTest, ABombDropsTheBarrelWhichFallsToTheFloorAndBlastsAtTheDropPoint) {
    Stock(2);
    EXPECT_EQ(count->text, "2/3");
    world.Seconds(1.5f);
    button->ChiBombClicked();
    EXPECT_EQ(sm::Load().chiLvl, 1) << "taken from the stock and saved";
    EXPECT_EQ(count->text, "1/3");
    EXPECT_FALSE(Refused());
    EXPECT_EQ(barrel->transform().position(), kDropPoint + Vector3(0, 10, 0));

    // Five frames at a metre each bring the barrel from y = 10 to y = 5.
    world.Frames(5);
    EXPECT_NEAR(barrel->transform().position().y, 5.0f, 0.01f) << "a metre a frame";
    EXPECT_FALSE(blast->activeSelf());
    EXPECT_EQ(button->charge, 0) << "the meter waits while the barrel falls";

    // Eleven frames in all cover the ten-metre fall and the blast that follows it.
    world.Frames(6);
    EXPECT_EQ(barrel->transform().position(), kDropPoint - Vector3(0, 5, 0)) << "parked again";
    EXPECT_TRUE(blast->activeSelf());
    EXPECT_EQ(blast->transform().position(), kDropPoint);
    EXPECT_FALSE(button->explodeOnce);
    // The extra 0.05 s gives the one-second blast three frames of margin.
    world.Seconds(1.05f);
    EXPECT_FALSE(blast->activeSelf()) << "the blast switches itself off after 1 s";
}

TEST_F(BombChickenTest, ASecondPressIsIgnoredUntilTheMeterHasRefilled) {
    Stock(3);
    world.Seconds(1.5f);
    button->ChiBombClicked();
    button->ChiBombClicked();
    EXPECT_EQ(sm::Load().chiLvl, 2) << "the second press did nothing";
    // The meter waits for the fall, about 11 frames or 0.18 s, and then needs 1.25 s, so the
    // button is ready roughly 1.43 s after the press. One second is too early and 1.5 s is enough.
    world.Seconds(1.0f);
    button->ChiBombClicked();
    EXPECT_EQ(sm::Load().chiLvl, 2) << "still charging after 1 s";
    world.Seconds(0.5f);
    button->ChiBombClicked();
    EXPECT_EQ(sm::Load().chiLvl, 1);
}

TEST_F(BombChickenTest, ADamagedNegativeStockCountsAsNone) {
    Stock(-2);
    EXPECT_EQ(count->text, "0/3");
    world.Seconds(1.5f);
    button->ChiBombClicked();
    EXPECT_TRUE(Refused());
    EXPECT_FALSE(button->explodeOnce);
}

TEST_F(BombChickenTest, AButtonWithoutItsDropPointOrBlastKeepsTheBomb) {
    Stock(2);
    // Only the blast is unlinked; the drop point stays, so a single absent part is enough for the
    // refusal.
    button->explosion = {};
    world.Seconds(1.5f);
    button->ChiBombClicked();
    EXPECT_TRUE(Refused());
    EXPECT_EQ(sm::Load().chiLvl, 2) << "nothing went off, so nothing is taken";
    EXPECT_TRUE(button->chargeReady);
    int warnings = 0;
    for (const std::string& line : world.TakeLog())
        warnings += line.find("nothing to go off with") != std::string::npos;
    // The blast was unlinked for 90 frames before the press, so a warning written each frame would
    // fail here; one belongs to the one press.
    EXPECT_EQ(warnings, 1);
}

struct DamageCase {
    const char* tag;
    bool bossSaucer;
    // Empty means that the tag is spared, which is kept distinct from a damage of 0.
    std::optional<float> amount;
};

TEST(BombChickenTable, TheBlastsDamageByTag) {
    // Both kinds of saucer carry the tag Enemy3, so the flag has to decide between 600 and 280.
    const DamageCase cases[] = {
        {"Enemy", false, 600},  {"Enemy2", false, 600},    {"Enemy3", false, 600}, {"Enemy3", true, 280},
        {"Enemy4", false, 250}, {"BossHitBox", false, 18}, {"EnemyB", false, {}},  {"tnt", false, {}},
        {"army", false, {}},    {"BigHitbox", false, {}},  {"E1Head", false, {}},  {"fd", false, {}},
    };
    for (const DamageCase& c : cases)
        EXPECT_EQ(chiBombExplodeScript::DamageFor(c.tag, c.bossSaucer), c.amount)
            << c.tag << " " << c.bossSaucer;
}

TEST_F(BombChickenTest, TheBlastHurtsWhatIsWithin40MetresOncePerTargetAndSparesTheRest) {
    const Vector3 c = kDropPoint;
    Target("RunnerNear", "Enemy", c + Vector3(2, 0, 0));
    // The targets at 39 m and 42 m bracket the 40 m limit from both sides.
    Target("RunnerEdge", "Enemy", c + Vector3(0, 0, 39));
    Target("RunnerFar", "Enemy", c + Vector3(0, 0, 42));
    Target("Jumper", "Enemy2", c + Vector3(-10, 0, 0));
    Target("Big", "Enemy4", c + Vector3(0, 0, 20));
    Target("Tnt", "tnt", c + Vector3(1, 0, 1));
    Target("Army", "army", c + Vector3(-1, 0, 1));
    Target("BarrelChicken", "EnemyB", c + Vector3(1, 0, -1));
    Target("HatBox", "BigHitbox", c + Vector3(3, 0, 3));
    // The boss: two body boxes below the object that holds its hit target.
    GameObject* boss = GameObject::Create("Boss");
    boss->transform().SetPosition(c + Vector3(0, 0, 21));
    // The hit target sits on the parent while the tag and colliders sit on the two boxes. The
    // blast meets both boxes but must deal 18 once, not 36.
    test::AddReceiver(*boss, "EnemyBossController");
    for (int i = 0; i < 2; ++i) {
        GameObject* box = GameObject::Create("BodyBox", &boss->transform());
        box->tag = "BossHitBox";
        box->transform().SetLocalPosition({i * 2.0f, 3, 0});
        box->AddComponent<BoxCollider>();
    }
    for (bool bossSaucer : {false, true}) {
        GameObject* go = GameObject::Create(bossSaucer ? "BossSaucer" : "Saucer");
        go->tag = "Enemy3";
        go->transform().SetPosition(c + Vector3(bossSaucer ? 5.0f : -5.0f, 6, 0));
        go->AddComponent<BoxCollider>();
        auto* s = go->AddComponent<FakeSaucer>();
        // The two saucers share a tag, so each logs its hits under its own object name for Health
        // to tell them apart.
        s->kind = go->name;
        s->boss = bossSaucer;
    }
    world.Frames(2);

    blast->transform().SetPosition(c);
    blast->SetActive(true);
    // The blast is placed and started directly, which leaves the button, its stock and the falling
    // barrel out of this test.
    ex->LoadStart();

    EXPECT_EQ(Health("RunnerNear"), 600);
    EXPECT_EQ(Health("RunnerEdge"), 600);
    EXPECT_EQ(Health("RunnerFar"), 0) << "beyond 40 m";
    EXPECT_EQ(Health("Jumper"), 600);
    EXPECT_EQ(Health("Big"), 250);
    EXPECT_EQ(Health("Saucer"), 600);
    EXPECT_EQ(Health("BossSaucer"), 280);
    EXPECT_EQ(Health("EnemyBossController"), 18) << "once, for all its body boxes";
    for (const test::HitCall& call : test::HitCalls()) {
        EXPECT_EQ(call.zone, HitZone::Body) << call.receiver;
        EXPECT_TRUE(call.receiver != "Tnt" && call.receiver != "Army" && call.receiver != "BarrelChicken" &&
                    call.receiver != "HatBox")
            << call.receiver << " is spared";
    }
    // The seven are two runners, the jumper, the big one, both saucers and the boss, who counts
    // once despite his two boxes.
    EXPECT_EQ(ex->targetsHit, 7);
}

TEST_F(BombChickenTest, TheBlastPushesLooseRagdollPartsAwayAndUp) {
    GameObject* part = GameObject::Create("Pelvis");
    part->tag = "EnemyRig";
    // The part lies 6 m to the right of the blast and slightly above it, so a push away from it
    // shows as a positive x speed.
    part->transform().SetPosition(kDropPoint + Vector3(6, 0.5f, 0));
    part->AddComponent<Rigidbody>();
    part->AddComponent<SphereCollider>();
    world.Frames(1);
    blast->SetActive(true);
    blast->transform().SetPosition(kDropPoint);
    ex->LoadStart();
    world.Frames(1);
    const Vector3 v = part->GetComponent<Rigidbody>()->velocity;
    EXPECT_GT(v.x, 0.5f) << "away from the blast";
    EXPECT_GT(v.y, 0.0f) << "and up";
    EXPECT_TRUE(test::HitCalls().empty());
}

}  // namespace
}  // namespace pb
