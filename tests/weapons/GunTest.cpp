// The machine gun: fire timing in game time, the overheat lock-out seen from the gun, what one
// shot does with its ray (impact, damage, marker, sound), the upgraded look and the fire tutorial.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "GunRig.h"
#include "platform/core/Layers.h"
#include "round/WaveSpawner.h"

namespace pb {
namespace {

using test::GunRig;
using test::HitCalls;

/// Counts how often its object is switched on.
class EnableCounter : public Behaviour {
  public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

// The parameter is the time scale. A frame carries less game time when the scale drops, so the
// same run of frames holds fewer shots.
class FireTiming : public GunRig, public ::testing::WithParamInterface<float> {};

// Shots are counted through the chicken: the camera looks at its body, so a shot leaves an entry
// in HitCalls() and Hits() rises in the very frame it was fired. Without a target in the line of
// fire the list of shot frames would stay empty.
TEST_P(FireTiming, FirstShotAtOnceThenOneEveryIntervalOfGameTime) {
    const float scale = GetParam();
    AimAt({0, 0.5f, 10});
    Time::SetTimeScale(scale);
    // A shot fires in the first frame whose game time has reached the last shot + 1/5.5 s.
    const float frameGameTime = scale / 60.0f;
    // At scale 1 this is 0.1818 s / 0.01667 s = 10.91, rounded up because a shot that comes due
    // between two frames waits for the next one. The 1e-3 keeps a ratio that is whole but for
    // rounding error from going up one frame too many.
    const int gap = static_cast<int>(std::ceil((1.0f / 5.5f) / frameGameTime - 1e-3f));

    gun->OnPointerDownDupe();
    std::vector<int> shotFrames;
    for (int frame = 1; frame <= 150; ++frame) {
        const int before = Hits();
        world.Frames(1);
        if (Hits() > before) shotFrames.push_back(frame);
    }
    ASSERT_FALSE(shotFrames.empty());
    EXPECT_EQ(shotFrames[0], 1) << "the first shot fires in the first frame the button is held";
    for (std::size_t i = 1; i < shotFrames.size(); ++i)
        EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], gap) << "shot " << i;
    // The first shot takes frame 1 and leaves 149 frames for the rest: 1 + 149 / 11 = 14 shots at
    // full speed, 1 + 149 / 22 = 7 at half speed. The integer division drops the unfinished
    // interval at the end.
    EXPECT_EQ(static_cast<int>(shotFrames.size()), 1 + (150 - 1) / gap);

    gun->OnPointerUpDupe();
    const int held = Hits();
    // Thirty frames are longer than either gap, so a gun that still took itself for held would
    // fire in this stretch.
    world.Frames(30);
    EXPECT_EQ(Hits(), held) << "releasing the button stops the fire";
}

// Full speed: 11 frames between shots; half speed: 22, so half as many shots in the same frames.
INSTANTIATE_TEST_SUITE_P(TimeScales, FireTiming, ::testing::Values(1.0f, 0.5f));

// The button is pressed once and never let go, so the clicks and the resumed fire both come from
// the gun's own work per frame and need no new press.
TEST_F(GunRig, OverheatLocksOutAt099ClicksAtTheFireRateAndResumesAt005) {
    auto* counter = ohSound->AddComponent<EnableCounter>();
    AimAt({0, 0.5f, 10});
    // One shot adds 0.08, so the first one takes 0.95 to 1.03 and past the limit.
    OverheatBar::heat = 0.95f;
    gun->OnPointerDownDupe();
    while (!bar->activeP && Hits() < 10)
        world.Frames(1);
    ASSERT_TRUE(bar->activeP) << "a shot past 0.99 locks the gun out";
    EXPECT_TRUE(ohSound->activeSelf());
    EXPECT_TRUE(bar->trigHeatSound);

    // Locked: clicks at the fire rate, no shots, no heat.
    const int shotsBefore = Hits();
    std::vector<int> clickFrames;
    float lastHeat = OverheatBar::heat;
    // A click makes no hit, so Hits() cannot show it. It is recognised by nextTimeToFire moving
    // on, which happens for a click while the gun is locked.
    float lastNext = gun->nextTimeToFire;
    int frame = 0;
    // Cooling from 1.03 to 0.05 at 0.24 a second takes about 4.1 s. The cap of 600 frames, 10 s,
    // ends the loop if the lock-out never does, and the assertion after it then fails.
    while (bar->activeP && frame < 600) {
        world.Frames(1);
        ++frame;
        EXPECT_LE(OverheatBar::heat, lastHeat) << "no heat while locked, frame " << frame;
        lastHeat = OverheatBar::heat;
        if (gun->nextTimeToFire != lastNext) {
            clickFrames.push_back(frame);
            lastNext = gun->nextTimeToFire;
            EXPECT_EQ(gun->shootClip.name, "click");
            EXPECT_FLOAT_EQ(shotSource->volume, 1.0f);
        }
        // Asked again because the frame just run may have ended the lock-out, and from then on the
        // mesh is opaque.
        if (bar->activeP) {
            EXPECT_EQ(muzzle->sharedMaterial().color().a, 0.0f) << "muzzle mesh see-through";
        }
    }
    ASSERT_FALSE(bar->activeP) << "the lock-out ends";
    EXPECT_LE(OverheatBar::heat, OverheatBar::kReleaseHeat + 1e-4f);
    // One frame cools 0.24 / 60 = 0.004, so the first value at or under 0.05 is at least about
    // 0.046. Anything under 0.04 would mean the release came frames too late.
    EXPECT_GT(OverheatBar::heat, OverheatBar::kReleaseHeat - 0.01f) << "released as soon as 0.05 is reached";
    EXPECT_EQ(Hits(), shotsBefore) << "no shot fires while locked";
    // Some 235 frames of cooling at 11 frames a click give about 21 clicks. Asking for more than
    // ten also makes sure the loop below has gaps to compare.
    ASSERT_GT(clickFrames.size(), 10u);
    for (std::size_t i = 1; i < clickFrames.size(); ++i)
        EXPECT_EQ(clickFrames[i] - clickFrames[i - 1], 11);
    // About 0.94 heat at 0.24 a second.
    EXPECT_NEAR(frame / 60.0f, (0.99f - 0.05f) / 0.24f, 0.35f);
    EXPECT_FALSE(ohSound->activeSelf());
    EXPECT_FALSE(bar->trigHeatSound);
    EXPECT_EQ(counter->enables, 1) << "the overheat sound comes on once per lock-out";
    EXPECT_EQ(muzzle->sharedMaterial().color().a, 1.0f);

    // One frame more than the 11-frame interval, so the next shot falls inside this window
    // wherever the last click was.
    world.Frames(12);
    EXPECT_GT(Hits(), shotsBefore) << "shooting resumes once cooled";
}

// Shoot() is called directly, which leaves out the trigger and the fire rate. No frame runs
// between the two shots either, so the bar cannot cool and the sums are exact: 0.5 stays 0.5, then
// becomes 0.58.
TEST_F(GunRig, TheTutorialScreenAddsNoHeat) {
    AimAt({0, 0.5f, 10});
    gun->inTut = true;
    OverheatBar::heat = 0.5f;
    gun->Shoot();
    EXPECT_FLOAT_EQ(OverheatBar::heat, 0.5f);
    gun->inTut = false;
    gun->Shoot();
    EXPECT_FLOAT_EQ(OverheatBar::heat, 0.58f);
}

struct ShotCase {
    // Also used as the suffix of the test's name, so it must be unique in the list and made of
    // letters and digits.
    const char* name;
    Vector3 aim;
    const char* receiverCalled;  ///< nullptr: no damage
    // Compared only in rows that name a receiver; the scenery rows leave it at 0.
    float amount;
};

class ShotTest : public GunRig, public ::testing::WithParamInterface<ShotCase> {
  protected:
    void SetUp() override {
        GunRig::SetUp();
        gun->damageH = 25;  // tell head from body
        gun->damage = 9;
        ground = GameObject::Create("Ground");
        auto* g = ground->AddComponent<BoxCollider>();
        // One metre thick and centred half a metre down, so the top face lies at y = 0, level with
        // the chicken's origin.
        g->center = {0, -0.5f, 0};
        g->size = {100, 1, 100};
        wall = GameObject::Create("Wall");
        wall->transform().SetPosition({-6, 2, 12});
        // Turned about the y axis: the normal stays horizontal but lies along no world axis.
        wall->transform().SetEulerAngles({0, 30, 0});
        wall->AddComponent<BoxCollider>()->size = {4, 4, 0.5f};
        ramp = GameObject::Create("Ramp");
        ramp->transform().SetPosition({6, 0.5f, 8});
        ramp->transform().SetEulerAngles({-35, 0, 20});
        ramp->AddComponent<BoxCollider>()->size = {3, 0.2f, 3};
        world.Frames(1);
    }
    GameObject* ground = nullptr;
    GameObject* wall = nullptr;
    GameObject* ramp = nullptr;
};

TEST_P(ShotTest, PlacesTheImpactOnTheSurfaceAndDealsTheRowsDamage) {
    const ShotCase& c = GetParam();
    AimAt(c.aim);
    RaycastHit expected;
    // The test casts its own ray along the camera's view before the shot and takes the point and
    // normal it finds as the expected ones. The rows therefore need no hand-worked surface
    // positions, and moving an object in SetUp does not break them.
    ASSERT_TRUE(Physics::Raycast(cam->transform().position(), cam->transform().forward(), expected, 100));
    // From zero, the heat after the shot is exactly one heatValue. It is checked in all rows
    // because heat does not depend on what was hit.
    OverheatBar::heat = 0;

    gun->Shoot();

    EXPECT_FLOAT_EQ(OverheatBar::heat, gun->heatValue);
    auto impacts = LiveImpacts();
    // The rig's impacts all start inactive, so a live one can only come from this shot.
    ASSERT_EQ(impacts.size(), 1u) << "an impact is placed whatever was hit";
    const Transform& t = impacts[0]->transform();
    EXPECT_LT(Vector3::Distance(t.position(), expected.point), 1e-4f);
    EXPECT_LT(Vector3::Distance(t.up(), expected.normal), 1e-4f) << "its up axis on the surface normal";
    if (!c.receiverCalled) {
        EXPECT_TRUE(HitCalls().empty());
        EXPECT_FALSE(red->activeSelf()) << "no marker without damage";
        EXPECT_FALSE(hitSource->isPlaying()) << "no hit sound without damage";
        return;
    }
    ASSERT_EQ(HitCalls().size(), 1u);
    EXPECT_EQ(HitCalls()[0].receiver, c.receiverCalled);
    EXPECT_FLOAT_EQ(HitCalls()[0].amount, c.amount);
    EXPECT_TRUE(red->activeSelf()) << "red hit marker";
    EXPECT_TRUE(hitSource->isPlaying()) << "hit sound";
}

// The camera is 1.5 m up. The head ray is still about 1.3 m high at the chicken, over the body box
// that ends at 1 m; the body ray meets the box's front at z = 9.6, about 0.44 m high; the ground
// ray comes down at z = 5, well short of the chicken.
INSTANTIATE_TEST_SUITE_P(Surfaces, ShotTest,
                         ::testing::Values(ShotCase{"Head", {0, 1.3f, 10}, "Target", 25},
                                           ShotCase{"Body", {0, 0.4f, 10}, "Target", 9},
                                           ShotCase{"Ground", {0, 0, 5}, nullptr, 0},
                                           ShotCase{"Wall", {-6, 2, 12}, nullptr, 0},
                                           ShotCase{"Ramp", {6, 0.5f, 8}, nullptr, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShotTest, TheSurfacesFaceDifferentWays) {
    // Keeps the impact test honest: the normals it compares against are not all world up.
    std::vector<Vector3> normals;
    for (Vector3 aim : {Vector3{0, 0, 5}, Vector3{-6, 2, 12}, Vector3{6, 0.5f, 8}}) {
        AimAt(aim);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(cam->transform().position(), cam->transform().forward(), hit, 100));
        normals.push_back(hit.normal);
    }
    // Straight up against horizontal is 1.41 apart. The ramp leans about 40° from level, which
    // puts its normal about 0.68 from the ground's.
    EXPECT_GT(Vector3::Distance(normals[0], normals[1]), 0.5f);
    EXPECT_GT(Vector3::Distance(normals[0], normals[2]), 0.3f);
}

TEST_F(GunRig, WithNoFreeImpactTheDamageStillApplies) {
    // An active impact counts as in use, so switching on the whole list leaves the gun none to
    // take.
    for (auto& ref : pool->pooledBullets)
        ref->SetActive(true);
    const std::vector<Vector3> before = [&] {
        std::vector<Vector3> p;
        for (auto& ref : pool->pooledBullets)
            p.push_back(ref->transform().position());
        return p;
    }();
    AimAt({0, 0.5f, 10});
    gun->Shoot();
    ASSERT_EQ(HitCalls().size(), 1u);
    EXPECT_TRUE(red->activeSelf());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(pool->pooledBullets[i]->transform().position(), before[i]) << "no impact was moved";

    ObjectPooler::SharedInstance = nullptr;  // no pool in the scene at all
    HitCalls().clear();
    gun->Shoot();
    EXPECT_EQ(HitCalls().size(), 1u);
}

TEST_F(GunRig, ARayThatHitsNothingDoesNothingButTheShot) {
    AimAt({0, 30, 10});  // the sky
    gun->Shoot();
    EXPECT_TRUE(LiveImpacts().empty());
    EXPECT_FALSE(red->activeSelf());
    EXPECT_TRUE(HitCalls().empty());
    EXPECT_TRUE(shotSource->isPlaying()) << "the shot itself still sounds";
    EXPECT_TRUE(flash->isPlaying()) << "and flashes";
    EXPECT_FALSE(hitSource->isPlaying());
    EXPECT_FLOAT_EQ(shotSource->volume, Gun::kShotVolume);
}

// The ray starts 1.5 m up and is 1 m up at z = 5, where the boxes reach from -0.5 to 1.5 m. They
// stand squarely between the gun and the chicken, so a hit on the chicken proves that the box was
// passed through.
TEST_F(GunRig, TheRayPassesIgnoreRaycastLayer22AndTheScenesLayers) {
    // Dead chickens sit on layer 2 or 22; the scene's own mask adds more.
    gun->freezeDetect |= static_cast<int>(Layers::Bit(9));
    for (int layer : {Layers::kIgnoreRaycast, 22, 9}) {
        GameObject* corpse = GameObject::Create("Corpse" + std::to_string(layer));
        corpse->layer = layer;
        corpse->transform().SetPosition({0, 0.5f, 5});
        corpse->AddComponent<BoxCollider>()->size = {2, 2, 0.5f};
        // Aiming comes after the box is made and placed because AimAt also syncs the physics
        // world.
        AimAt({0, 0.5f, 10});
        HitCalls().clear();
        gun->Shoot();
        EXPECT_EQ(HitCalls().size(), 1u) << "layer " << layer << " is passed through";
        // Switched off so that the next round tests its own layer alone and the crate later stands
        // by itself.
        corpse->SetActive(false);
    }
    // Same size and place as the corpses but left on its default layer, so the layer is what makes
    // the difference.
    GameObject* crate = GameObject::Create("Crate");
    crate->transform().SetPosition({0, 0.5f, 5});
    crate->AddComponent<BoxCollider>()->size = {2, 2, 0.5f};
    AimAt({0, 0.5f, 10});
    HitCalls().clear();
    gun->Shoot();
    EXPECT_TRUE(HitCalls().empty()) << "only the first thing hit counts";
}

// The two levels count together: 2 + 1 and 0 + 3 reach three, 1 + 1 does not.
struct UpgradeCase {
    int rfLvl, ohLvl;
    bool upgraded;
};

class UpgradeTest : public GunRig, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(UpgradeTest, ThreeBoughtLevelsSwitchOnTheUpgradedShot) {
    const UpgradeCase& c = GetParam();
    test::SaveGunRecord(5.5f, 0.24f, c.rfLvl, c.ohLvl);
    // Cleared by hand before loading, since loading may set the flag but the check behind it does
    // not clear it.
    gun->UpgradedWeapon = false;
    gun->LoadSceneStart();
    ASSERT_EQ(gun->UpgradedWeapon, c.upgraded);

    gun->OnPointerDownDupe();
    EXPECT_EQ(muzzle->enabled(), c.upgraded) << "the upgraded muzzle mesh shows while held";
    AimAt({0, 0.5f, 10});
    gun->Shoot();
    const std::string& clip = gun->shootClip.name;
    if (c.upgraded) {
        EXPECT_TRUE(clip == "shotUpA" || clip == "shotUpB") << clip;
        EXPECT_TRUE(flash2->isPlaying());
        EXPECT_FALSE(flash->isPlaying());
    } else {
        EXPECT_TRUE(clip == "shotA" || clip == "shotB") << clip;
        EXPECT_TRUE(flash->isPlaying());
        EXPECT_FALSE(flash2->isPlaying());
    }
    gun->OnPointerUpDupe();
    EXPECT_FALSE(muzzle->enabled());

    test::SaveGunRecord(5.5f, 0.24f, 0, 0);
    gun->CheckUpgrade();
    EXPECT_EQ(gun->UpgradedWeapon, c.upgraded) << "CheckUpgrade never turns the look off";
}

INSTANTIATE_TEST_SUITE_P(Levels, UpgradeTest,
                         ::testing::Values(UpgradeCase{2, 1, true}, UpgradeCase{1, 1, false},
                                           UpgradeCase{0, 3, true}, UpgradeCase{0, 0, false},
                                           UpgradeCase{5, 5, true}));

// With even odds, the chance that 40 shots miss one of two clips is 2 in 2^40. The exact set also
// shows that no click or upgraded clip gets in.
TEST_F(GunRig, TheShotPicksEveryClipOfItsListInTime) {
    std::set<std::string> heard;
    for (int i = 0; i < 40; ++i) {
        gun->Shoot();
        heard.insert(gun->shootClip.name);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"shotA", "shotB"}));
}

TEST_F(GunRig, FireRateComesFromTheSaveRecord) {
    test::SaveGunRecord(7.1f);
    gun->UpdateFireRate();
    EXPECT_FLOAT_EQ(gun->fireRate, 7.1f);
    // Empties the log first, so that the message looked at below comes from the record without a
    // rate.
    world.TakeLog();
    test::SaveGunRecord(0.0f);
    gun->UpdateFireRate();
    EXPECT_FLOAT_EQ(gun->fireRate, Gun::kBaseFireRate) << "a record without a rate gives the base rate";
    auto log = world.TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("frNew"), std::string::npos) << log.back();
}

class FireTutorial : public GunRig {
  protected:
    void SetUp() override {
        GunRig::SetUp();
        // The round controller only holds the fields here; its own set-up does not run.
        GameObject* holder = GameObject::Create("Round");
        holder->SetActive(false);
        // The component sits on an inactive object, so the test sets the fields and calls
        // ListenToTheRound() itself. The countdown of 1000 is far from the 3 that finishing the
        // tutorial sets, so the change cannot be missed.
        round = holder->AddComponent<WaveSpawner>();
        round->mgTut = true;
        round->waveCountdown = 1000;
        round->ListenToTheRound();
        gun->fireTutListen = true;
        AimAt({0, 0.5f, 10});
    }
    WaveSpawner* round = nullptr;
};

// The hold timer must reach 0.5 s in one press. The first press gives 0.3 s and is thrown away on
// release; the second stands at 0.45 s when checked and passes the mark at 0.55 s.
TEST_F(FireTutorial, AHalfSecondHoldFinishesItAndIsSaved) {
    gun->OnPointerDownDupe();
    world.Seconds(0.3f);
    EXPECT_TRUE(gun->fireTutListen);
    EXPECT_GT(Hits(), 0) << "the gun fires while the tutorial listens";
    gun->OnPointerUpDupe();
    world.Frames(1);
    EXPECT_FLOAT_EQ(gun->tutFireTimer, 0) << "letting go starts the hold again";

    gun->OnPointerDownDupe();
    world.Seconds(0.45f);
    EXPECT_TRUE(gun->fireTutListen) << "0.3 s + 0.45 s in two holds is not a 0.5 s hold";
    EXPECT_TRUE(round->mgTut);
    EXPECT_EQ(sm::Load().HighFireRateTut, 0);
    world.Seconds(0.1f);
    EXPECT_FALSE(gun->fireTutListen);
    EXPECT_FALSE(round->mgTut);
    EXPECT_FLOAT_EQ(round->waveCountdown, 3);
    EXPECT_EQ(sm::Load().HighFireRateTut, 1);
}

// Three fire-rate levels give the upgraded look, whose muzzle mesh shows while the button is held.
// That makes the release visible on the mesh as well as in buttonPressed.
TEST_F(GunRig, SwitchingTheGunOffWhileHeldStopsTheFire) {
    test::SaveGunRecord(5.5f, 0.24f, 3, 0);
    gun->CheckUpgrade();
    gun->OnPointerDownDupe();
    ASSERT_TRUE(muzzle->enabled());
    gunObj->SetActive(false);
    EXPECT_FALSE(gun->buttonPressed);
    EXPECT_FALSE(muzzle->enabled());
    gunObj->SetActive(true);
    AimAt({0, 0.5f, 10});
    // Longer than one interval of 11 frames and aimed at the chicken, so a press that outlived the
    // switch-off would show up as a hit.
    world.Frames(20);
    EXPECT_TRUE(HitCalls().empty());
}

}  // namespace
}  // namespace pb
