// The sniper rifle: its damages through its own routing table, what one shot does (marker, hit
// sound, none for TNT, its impact and hole), its fire rate from the save record and the upgrades,
// and the fire timing in game time.
#include <gtest/gtest.h>

#include <string>

#include "GunRig.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Template.h"
#include "weapons/GunSN.h"

namespace pb {
namespace {

using test::Clip;
using test::HitCalls;

void SaveSniperRecord(float frsnNew, int rfsnLvl = 0, int chLvl = 0) {
    Entries e = sm::Load();
    e.frsnNew = frsnNew;
    e.rfsnLvl = rfsnLvl;
    e.chLvl = chLvl;
    sm::Save(e);
}

/// A camera with the rifle under it, its sound sources, a crosshair with its red marker, and a
/// running chicken stand-in 10 m ahead (body box tagged "Enemy", head sphere tagged "E1Head").
class SniperRig : public ::testing::Test {
  protected:
    void SetUp() override {
        HitCalls().clear();
        Time::SetTimeScale(1);
        SaveSniperRecord(1.3f);
        GameObject* holder = GameObject::Create("Holder");
        holder->transform().SetPosition({0, 1.5f, 0});
        camObj = GameObject::Create("Cam", &holder->transform());
        camObj->AddComponent<Camera>();
        GameObject* rifleObj = GameObject::Create("Rifle", &camObj->transform());
        shots = GameObject::Create("Shots", &rifleObj->transform())->AddComponent<AudioSource>();
        hits = GameObject::Create("Hits", &rifleObj->transform())->AddComponent<AudioSource>();
        shots->playOnAwake = hits->playOnAwake = false;
        shots->volume = 1;

        cross = test::MakeCrosshair();
        red = cross->Hithair.get();

        rifle = rifleObj->AddComponent<GunSN>();
        rifle->shotsSN = {Clip("snShot")};
        rifle->shotsUpgradeSN = {Clip("snShotUp")};
        rifle->GHit = Clip("snHit");
        rifle->shotSourceSN = shots;
        rifle->source2SN = hits;
        rifle->ch = cross;

        chicken = Target("Enemy", {0, 0, 10});
        GameObject* head = GameObject::Create("Head", &chicken->transform());
        head->tag = "E1Head";
        auto* ball = head->AddComponent<SphereCollider>();
        ball->center = {0, 1.3f, 0};
        ball->radius = 0.25f;
        test::AddReceiver(*chicken, "Target");
        world.Frames(1);  // the rifle's Start reads the record
    }
    void TearDown() override { Time::SetTimeScale(1); }

    /// A kinematic box body tagged `tag` at `at` (0.8 × 1 × 0.8, standing on `at`).
    GameObject* Target(const std::string& tag, const Vector3& at) {
        GameObject* g = GameObject::Create(tag);
        g->tag = tag;
        g->transform().SetPosition(at);
        g->AddComponent<Rigidbody>()->isKinematic = true;
        auto* box = g->AddComponent<BoxCollider>();
        box->center = {0, 0.5f, 0};
        box->size = {0.8f, 1, 0.8f};
        return g;
    }
    void AimAt(const Vector3& point) {
        camObj->transform().LookAt(point);
        Physics::SyncTransforms();
    }
    bool Playing(const std::string& clip) { return world.engine().System<AudioSystem>().IsPlaying(clip); }
    int Hits() const { return static_cast<int>(HitCalls().size()); }

    test::TestWorld world;
    GameObject* camObj = nullptr;
    AudioSource* shots = nullptr;
    AudioSource* hits = nullptr;
    GameObject* red = nullptr;
    Crosshair* cross = nullptr;
    GunSN* rifle = nullptr;
    GameObject* chicken = nullptr;
};

TEST_F(SniperRig, EachKindOfRowDealsTheRiflesOwnNumber) {
    // The rows of HitRouting::SniperTable pick a kind (HitRoutingTest); these are the rifle's
    // numbers for them.
    using A = HitRouting::Amount;
    struct Case {
        A kind;
        float amount;
    };
    const Case cases[] = {
        {A::Head, 110},                  // "E1Head" of a runner, "E2Head" of a jumper
        {A::Body, 100},                  // a runner's body
        {A::E2Body, 50},                 // a jumper's body
        {A::Saucer, 65},                 // damageBoss + 40
        {A::Big, 100},                   // a big chicken, any collider
        {A::Boss, 30},                   // damageBoss + 5
        {A::BossEye, 30}, {A::Tnt, 25},  // damageBoss
        {A::Heavy, 150},                 // barrel and army chickens
        {A::Hat, 65},
    };
    const HitRouting::Damages d = rifle->Damages();
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(d.Of(c.kind), c.amount) << static_cast<int>(c.kind);
}

TEST_F(SniperRig, AShotHitsAlongTheCrosshairWithTheMarkerAndTheHitSound) {
    struct Case {
        Vector3 aim;
        float amount;
    };
    for (const Case& c : {Case{{0, 1.3f, 10}, 110}, Case{{0, 0.4f, 10}, 100}}) {
        HitCalls().clear();
        AimAt(c.aim);
        rifle->Shoot();
        ASSERT_EQ(Hits(), 1);
        EXPECT_FLOAT_EQ(HitCalls()[0].amount, c.amount);
        EXPECT_TRUE(red->activeSelf()) << "the red marker shows";
        EXPECT_TRUE(Playing("snHit"));
        EXPECT_TRUE(Playing("snShot"));
        EXPECT_FLOAT_EQ(shots->volume, 1.0f) << "the plain shot leaves the source's volume";
        world.Seconds(0.5f);
    }
}

TEST_F(SniperRig, ATntHitShowsTheMarkerButPlaysNoHitSound) {
    GameObject* barrel = Target("tnt", {4, 0, 10});
    test::AddReceiver(*barrel, "tntScript");
    AimAt({4, 0.5f, 10});
    rifle->Shoot();
    ASSERT_EQ(Hits(), 1);
    EXPECT_FLOAT_EQ(HitCalls()[0].amount, 25);
    EXPECT_TRUE(red->activeSelf());
    EXPECT_FALSE(Playing("snHit"));
}

TEST_F(SniperRig, RatesComeFromTheRecordAndTheUpgradedLookOnlyTurnsOn) {
    EXPECT_FLOAT_EQ(rifle->fireRateSN, 1.3f);
    EXPECT_FLOAT_EQ(rifle->doubleRate, 2.6f);
    EXPECT_FALSE(rifle->UpgradedWeaponSN);

    SaveSniperRecord(1.55f, 1, 1);  // a fire-rate and a charge level: upgraded (1 + 1 > 1)
    rifle->UpgradesBought();
    EXPECT_FLOAT_EQ(rifle->fireRateSN, 1.55f);
    EXPECT_FLOAT_EQ(rifle->originalRate, 1.55f);
    EXPECT_FLOAT_EQ(rifle->doubleRate, 3.1f);
    EXPECT_TRUE(rifle->UpgradedWeaponSN);

    AimAt({0, 0.4f, 10});
    rifle->Shoot();
    EXPECT_TRUE(Playing("snShotUp"));
    EXPECT_FLOAT_EQ(shots->volume, GunSN::kShotVolume);

    SaveSniperRecord(0.0f);  // a record before the round start's minimums
    rifle->UpdateFireRateSN();
    rifle->CheckUpgradeSN();
    EXPECT_FLOAT_EQ(rifle->fireRateSN, 1.3f);
    EXPECT_TRUE(rifle->UpgradedWeaponSN) << "never turned off";
}

TEST_F(SniperRig, TheDoubledRateAtHalfSpeedFiresAsManyShotsPerRealSecondAsUnzoomed) {
    AimAt({0, 0.4f, 10});
    const auto shotsIn = [&](float timeScale, float rate) {
        Time::SetTimeScale(timeScale);
        rifle->fireRateSN = rate;
        HitCalls().clear();
        rifle->PressSN();
        world.Frames(600);  // 10 s of real time
        rifle->ReleaseSN();
        world.Frames(200);
        return Hits();
    };
    const int unzoomed = shotsIn(1.0f, rifle->originalRate);
    const int powerZoomed = shotsIn(0.5f, rifle->doubleRate);
    EXPECT_EQ(unzoomed, 13) << "1.3 shots a second, the first at once";
    EXPECT_NEAR(powerZoomed, unzoomed, 1);
}

TEST_F(SniperRig, EachShotLeavesItsImpactFor2SecondsAndItsHoleFor1Second) {
    const auto templateRef = [](const std::string& name) {
        AssetRef<Template> ref;
        ref.name = name;
        ref.asset = Assets::Get<Template>(name);
        return ref;
    };
    rifle->impactEffect = templateRef("ImpactSniper");
    rifle->impactEffect2 = templateRef("ImpactSniperHot");
    rifle->bulletHoleGraphic = templateRef("SniperHole");
    ASSERT_TRUE(rifle->impactEffect && rifle->bulletHoleGraphic);
    const auto count = [](const char* name) { return GameObject::Find(name) ? 1 : 0; };
    AimAt({0, 0.4f, 10});
    rifle->Shoot();
    world.Frames(1);
    EXPECT_EQ(count("ImpactSniper"), 1);
    EXPECT_EQ(count("SniperHole"), 1);
    world.Seconds(1.1f);
    EXPECT_EQ(count("SniperHole"), 0) << "the hole goes after 1 s";
    EXPECT_EQ(count("ImpactSniper"), 1);
    world.Seconds(1.0f);
    EXPECT_EQ(count("ImpactSniper"), 0) << "the impact after 2 s";

    rifle->UpgradedWeaponSN = true;
    rifle->Shoot();
    world.Frames(1);
    EXPECT_EQ(count("ImpactSniperHot"), 1) << "the upgraded rifle's impact";
}

}  // namespace
}  // namespace pb
