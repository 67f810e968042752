// The shotgun: damage per blast and per pellet, the blast timing, the double shot (and a double
// shot cut short between its barrels), the TNT pause, the numbers read from the save record, the
// crosshair pulse and the desktop's double-shot binding.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ShotgunRig.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjection.h"
#include "round/WaveSpawner.h"
#include "weapons/DesktopControls.h"

namespace pb {
namespace {

using test::HitCall;
using test::HitCalls;
using test::SaveShotgunRecord;
using test::ShotgunRig;

// Fires the gun at a target in front of the camera and judges it by the recorded hits, the impacts
// left behind and the gun's public fields. Some tests call Shoot, which fires at once; others
// press a button and run frames, so that the fire-rate pause and the gap between barrels take
// part. The hit list keeps growing through a test, so counts add up unless HitCalls is cleared.
// Much of the checking concerns the double shot, which raises pellets, damage and spread for two
// barrels and must give the saved numbers back, even when it is cut short or a level is bought
// midway.
struct RecordCase {
    float dmNew, blNew;
};

class ShotgunBlast : public ShotgunRig, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(ShotgunBlast, EveryPelletThatMeetsTheChickenDealsTheFullPelletDamage) {
    const RecordCase c = GetParam();
    SaveShotgunRecord(c.dmNew, c.blNew);
    // Makes the gun take its numbers from the record just saved.
    gun->UpgradesBought();
    // Drops the lines logged so far, so that the count below covers this blast alone.
    world.TakeLog();

    // With false a single barrel fires; true would bring a second one 0.2 s later.
    gun->Shoot(false);
    ASSERT_EQ(Hits(), static_cast<int>(c.blNew)) << "one hit per pellet";
    for (const HitCall& hit : HitCalls()) {
        EXPECT_EQ(hit.receiver, "Target");
        EXPECT_FLOAT_EQ(hit.amount, c.dmNew);
    }
    // For the record of 16 and 8 this is 16 × 8 = 128.
    EXPECT_FLOAT_EQ(DamageDealt(), c.dmNew * c.blNew);
    EXPECT_EQ(static_cast<int>(LiveImpacts().size()), static_cast<int>(c.blNew)) << "one impact per pellet";
    EXPECT_EQ(static_cast<int>(gun->bunch.size()), static_cast<int>(c.blNew));
    EXPECT_TRUE(red->activeSelf()) << "the hit marker shows";
    EXPECT_EQ(LogLines("is more than once"), 1) << "one marker, one hit sound per blast";
    // The once-per-blast flag has to be down again when Shoot returns, or it would carry over into
    // the next blast.
    EXPECT_FALSE(gun->hitonce);
}

// Six pellets of 15 (a fresh game) deal 90; every bought level adds 2 pellets and 1 damage.
INSTANTIATE_TEST_SUITE_P(Records, ShotgunBlast,
                         ::testing::Values(RecordCase{15, 6}, RecordCase{16, 8}, RecordCase{18, 12}));

TEST_F(ShotgunRig, PelletsSpreadWithinTheSquareAroundTheCrosshair) {
    gun->Shoot(false);
    for (const Vector3& point : gun->bunch) {
        // Pellets fan out to ±90 units at 1000 units: ±0.45 m at the chicken's 5 m.
        EXPECT_LE(std::abs(point.x), 0.45f + 1e-3f);
        EXPECT_LE(std::abs(point.y), 0.45f + 1e-3f);
    }
    const Vector3 first = gun->bunch.front();
    bool spread = false;
    // If all pellets shared one direction the bounds above would still hold, so at least one point
    // must lie apart from the first.
    for (const Vector3& point : gun->bunch)
        spread = spread || (point - first).magnitude() > 1e-3f;
    EXPECT_TRUE(spread) << "each pellet takes its own random direction";
}

TEST_F(ShotgunRig, ABlastIntoTheSkyHitsNothingAndPlacesNoImpact) {
    // Turns the camera away from the chicken, which stays behind it.
    camObj->transform().LookAt({0, 0, -5});
    Physics::SyncTransforms();
    gun->Shoot(false);
    EXPECT_EQ(Hits(), 0);
    EXPECT_TRUE(LiveImpacts().empty());
    EXPECT_FALSE(red->activeSelf());
    EXPECT_EQ(LogLines("is more than once"), 0);
}

TEST_F(ShotgunRig, APelletThatHitsAtTheWorldOriginStillGetsItsImpact) {
    // A pellet's hit is marked by a flag: a hit point at (0, 0, 0) is as good as any other.
    camObj->transform().SetPosition({0, 0, -5});
    chicken->transform().SetPosition({0, 0, 0.25f});  // its front face is the plane z = 0
    // The chicken was moved by hand, with no physics step since, so its collider must be brought
    // along before rays are cast.
    Physics::SyncTransforms();
    // With no spread each pellet flies straight along z from (0, 0, -5) and meets the front face
    // at exactly (0, 0, 0).
    gun->spread = 0;
    gun->Shoot(false);
    ASSERT_EQ(Hits(), 6);
    EXPECT_EQ(gun->bunch.front(), Vector3::zero);
    EXPECT_EQ(LiveImpacts().size(), 6u);
}

TEST_F(ShotgunRig, WithThePoolUsedUpTheDamageStillLands) {
    // An impact already active is in use, so this leaves the pool nothing to hand out.
    for (auto& impact : pool->pooledBullets)
        impact->SetActive(true);
    gun->Shoot(false);
    EXPECT_EQ(Hits(), 6);
}

struct BossCase {
    const char* tag;
    float dmNew;
    int dmLvl, blLvl;
    // The pellet damage less the cut. Damage and bullet levels count together: 2 + 2 = 4 reaches
    // the larger cut, so the body takes 17 - 14 = 3 while the eye at the same levels takes 17 - 12
    // = 5.
    float expected;
};

class ShotgunBoss : public ShotgunRig, public ::testing::WithParamInterface<BossCase> {};

TEST_P(ShotgunBoss, TheBossTakesThePelletDamageLessItsCut) {
    const BossCase c = GetParam();
    SaveShotgunRecord(c.dmNew, 6, c.dmLvl, c.blLvl);
    gun->UpgradesBought();
    chicken->tag = c.tag;
    // Tag and kind change together: the tag selects the cut, and kind is the receiver name that
    // the hits go to.
    chicken->GetComponent<test::FakeReceiver>()->kind = "BossHitTarget";
    gun->Shoot(false);
    ASSERT_EQ(Hits(), 6);
    for (const HitCall& hit : HitCalls())
        EXPECT_FLOAT_EQ(hit.amount, c.expected) << c.tag;
}

// The body: 12 off the pellet damage, 14 once four levels are bought; the eyes always 12 off.
INSTANTIATE_TEST_SUITE_P(Cuts, ShotgunBoss,
                         ::testing::Values(BossCase{"BossEyeHitBoxL", 15, 0, 0, 3},
                                           BossCase{"BossEyeHitBoxR", 17, 2, 2, 5},
                                           BossCase{"BossHitBox", 15, 0, 0, 3},
                                           BossCase{"BossHitBox", 17, 2, 2, 3},
                                           BossCase{"BossHitBox", 18, 3, 2, 4}));

TEST_F(ShotgunRig, TheBossBodyCountsOnlyThroughItsOwnHitBox) {
    chicken->tag = "BossHitBox";  // its collider is the body's own object, tagged alike
    chicken->GetComponent<test::FakeReceiver>()->kind = "BossHitTarget";
    GameObject* armour = GameObject::Create("Armour", &chicken->transform());
    // The plate is a child of the tagged body but has no boss tag itself, so a check that looked
    // at the parent instead of the collider hit would wrongly count these pellets.
    armour->tag = "Untagged";
    armour->transform().SetLocalPosition({0, 0, -0.5f});
    // The plate is far wider than the pellets' fan and stands on the camera's side of the body, so
    // each ray meets it first.
    armour->AddComponent<BoxCollider>()->size = {4, 4, 0.2f};
    Physics::SyncTransforms();
    gun->Shoot(false);
    EXPECT_EQ(Hits(), 0) << "a pellet on another collider of the boss deals nothing";
    EXPECT_FALSE(red->activeSelf());
}

TEST_F(ShotgunRig, ATntBarrelTakesOneHitPerBlastAndOneFromEachBarrelOfADoubleShot) {
    chicken->tag = "tnt";
    chicken->GetComponent<test::FakeReceiver>()->kind = "tntScript";
    world.TakeLog();
    gun->Shoot(false);
    EXPECT_EQ(HitsOn("tntScript"), 1) << "six pellets, one hit";
    EXPECT_TRUE(gun->tntOnce);
    EXPECT_EQ(LogLines("got tnt"), 1);
    EXPECT_EQ(LiveImpacts().size(), 6u) << "every pellet still leaves its impact";
    world.Frames(10);  // 0.17 s: the barrel can be hurt again
    EXPECT_FALSE(gun->tntOnce);

    HitCalls().clear();
    // Calling Shoot directly starts no fire-rate pause, so this press can fire in the very next
    // frame.
    gun->DoubleShot();
    world.Frames(1);
    EXPECT_EQ(HitsOn("tntScript"), 1) << "the first barrel";
    // Fourteen frames after the press, 0.2 s have passed since the first barrel. The TNT pause
    // must be shorter than that gap, or the flag would still stand and the second barrel would do
    // nothing to the TNT.
    world.Frames(13);
    EXPECT_EQ(HitsOn("tntScript"), 2) << "the second barrel, 0.2 s later, hits it again";
}

TEST_F(ShotgunRig, HoldingFireBlastsAt17ASecondInGameTime) {
    gun->OnPointerDownDupe();
    std::vector<int> blastFrames;
    for (int frame = 1; frame <= 120; ++frame) {
        const int before = Hits();
        world.Frames(1);
        // A rise in the hit count marks a blast, however many pellets it holds.
        if (Hits() > before) blastFrames.push_back(frame);
    }
    // 1 / 1.7 s is 35.3 frames: each blast comes in the 36th frame after the last.
    ASSERT_EQ(blastFrames.size(), 4u);
    // The blasts fall in frames 1, 37, 73 and 109; a fifth would come in frame 145, past the 120
    // frames run.
    EXPECT_EQ(blastFrames[0], 1);
    for (std::size_t i = 1; i < blastFrames.size(); ++i)
        EXPECT_EQ(blastFrames[i] - blastFrames[i - 1], 36);
    EXPECT_FLOAT_EQ(gun->fireRateSG, GunSG::kFireRate);

    gun->OnPointerUpDupe();
    const int held = Hits();
    // Sixty frames are longer than the 36 between blasts, so a button still held would show up as
    // new hits.
    world.Frames(60);
    EXPECT_EQ(Hits(), held);
}

TEST_F(ShotgunRig, ADoubleShotFiresTwoWiderBlastsThenReloadsAndPutsTheNumbersBack) {
    // This only asks for the double shot; the gun fires the first barrel in the frame run next.
    gun->DoubleShot();
    world.Frames(1);
    // The first barrel: 8 pellets of 16 at a spread of 110.
    EXPECT_EQ(Hits(), 8);
    for (const HitCall& hit : HitCalls())
        EXPECT_FLOAT_EQ(hit.amount, 16);
    // The raised numbers stay in place until the second barrel has fired, since it uses them too.
    EXPECT_FLOAT_EQ(gun->spread, GunSG::kDoubleSpread);
    EXPECT_FLOAT_EQ(gun->fireRateSG, GunSG::kDoubleFireRate);
    // No time has passed since the barrel fired in this frame, so the difference is the whole
    // pause, about 1.43 s.
    EXPECT_NEAR(gun->nextTimeToFire - Time::time(), 1 / 0.7f, 1e-4f) << "the longer pause";
    EXPECT_FALSE(gun->DoubleShotOn) << "one double shot per press";
    EXPECT_TRUE(gun->secondBarrelDue);
    EXPECT_TRUE(player->zoom) << "the player is told (the crosshair pulse)";
    EXPECT_TRUE(flash2->isPlaying());

    // Eleven frames after the first barrel are 0.183 s; the next two bring it to 0.217 s, past the
    // 0.2 s gap.
    world.Frames(11);
    EXPECT_EQ(Hits(), 8) << "not yet 0.2 s";
    world.Frames(2);
    EXPECT_EQ(Hits(), 16) << "the second barrel, with the same numbers";
    EXPECT_FLOAT_EQ(HitCalls().back().amount, 16);
    EXPECT_TRUE(reloadSource->isPlaying()) << "the reload sound";
    // The numbers go back only after the second barrel: 8 pellets to 6, 16 damage to 15, 110
    // spread to 90.
    EXPECT_FLOAT_EQ(gun->spread, GunSG::kSpread);
    EXPECT_FLOAT_EQ(gun->bulletsPerTap, 6);
    EXPECT_FLOAT_EQ(gun->damageSG, 15);
    EXPECT_FALSE(gun->doubleOnce);
    EXPECT_FALSE(gun->secondBarrelDue);

    // The pause holds both buttons until 1 / 0.7 s after the first barrel.
    gun->OnPointerDownDupe();
    // This makes 83 frames since the first barrel, while the pause of 1 / 0.7 s lasts 85.7 frames.
    world.Frames(70);
    EXPECT_EQ(Hits(), 16);
    // Now 99 frames have passed: room for one plain blast of 6 pellets, 16 + 6 = 22, but not for
    // the one due 36 frames later.
    world.Frames(16);
    EXPECT_EQ(Hits(), 22) << "then the held fire button blasts again";
}

TEST_F(ShotgunRig, PressingAndReleasingTheDoubleShotDuringThePauseFiresNothing) {
    gun->Shoot(false);
    // Sets a pause of 30 frames by hand, so that the press below falls inside it.
    gun->nextTimeToFire = Time::time() + 0.5f;
    HitCalls().clear();
    gun->DoubleShot();
    world.Frames(5);
    // Letting go withdraws the waiting request.
    gun->DoubleShotUp();
    // Runs well past the end of the pause, where a request that had outlived the release would
    // fire.
    world.Frames(60);
    EXPECT_EQ(Hits(), 0);
    EXPECT_FLOAT_EQ(gun->bulletsPerTap, 6);
}

/// How the shotgun is put away between a double shot's two barrels.
enum class PutAway { ObjectOff, BehaviourOff, HandOverToTheMachineGun };

class ShotgunCutShort : public ShotgunRig, public ::testing::WithParamInterface<PutAway> {
  protected:
    // Each way keeps the gun away for 20 frames, 0.33 s, which is longer than the 0.2 s between
    // barrels, and then brings it back so that the caller checks a gun in use.
    void PutAwayAndBack(PutAway how) {
        switch (how) {
            case PutAway::ObjectOff:
                gunObj->SetActive(false);
                world.Frames(20);
                gunObj->SetActive(true);
                break;
            case PutAway::BehaviourOff:
                gun->SetEnabled(false);
                world.Frames(20);
                gun->SetEnabled(true);
                break;
            case PutAway::HandOverToTheMachineGun: {
                Entries e = sm::Load();
                // SetWeapon picks the weapon from the save record, so the record is changed first,
                // both here and on the way back to 2.
                e.WeaponActive = 0;
                sm::Save(e);
                player->SetWeapon();  // no machine gun here: the shotgun is hidden
                world.Frames(20);
                e.WeaponActive = 2;
                sm::Save(e);
                player->SetWeapon();
                break;
            }
        }
    }
};

TEST_P(ShotgunCutShort, ADoubleShotPutAwayBetweenItsBarrelsLeavesTheNumbersAsSaved) {
    // The rounds repeat so that a small leftover adds up: 2 pellets not taken off would give 8,
    // then 10, then 12.
    for (int round = 0; round < 3; ++round) {
        // Clears the 1 / 0.7 s pause left by the round before, which would otherwise hold back
        // this double shot.
        gun->nextTimeToFire = 0;
        gun->DoubleShot();
        world.Frames(1);
        ASSERT_TRUE(gun->secondBarrelDue);
        const int afterFirst = Hits();
        PutAwayAndBack(GetParam());
        EXPECT_FLOAT_EQ(gun->bulletsPerTap, 6) << "round " << round;
        EXPECT_FLOAT_EQ(gun->damageSG, 15) << "round " << round;
        EXPECT_FLOAT_EQ(gun->spread, GunSG::kSpread) << "round " << round;
        EXPECT_FALSE(gun->doubleOnce);
        EXPECT_FALSE(gun->secondBarrelDue);
        // Gives a second barrel that was merely put off the time to fire after the gun's return.
        world.Frames(20);
        EXPECT_EQ(Hits(), afterFirst) << "the second barrel never comes";
    }
    gun->nextTimeToFire = 0;
    HitCalls().clear();
    gun->Shoot(false);
    EXPECT_EQ(Hits(), 6) << "the next blast is a plain one";
    EXPECT_FLOAT_EQ(HitCalls().back().amount, 15);
}

INSTANTIATE_TEST_SUITE_P(Ways, ShotgunCutShort,
                         ::testing::Values(PutAway::ObjectOff, PutAway::BehaviourOff,
                                           PutAway::HandOverToTheMachineGun));

TEST_F(ShotgunRig, ALevelBoughtBetweenTheBarrelsEndsAtTheNewNumbers) {
    gun->DoubleShot();
    world.Frames(1);
    // The purchase lands while the double shot's extra 2 pellets and 1 damage are still applied.
    SaveShotgunRecord(16, 8, 1, 1);
    gun->UpgradesBought();
    EXPECT_FLOAT_EQ(gun->bulletsPerTap, 10) << "the new 8 pellets and the double shot's 2";
    // The second barrel fires within these frames and the extras come off the new numbers. Going
    // back to values remembered from the press would wrongly give 6 and 15.
    world.Frames(15);
    EXPECT_FLOAT_EQ(gun->bulletsPerTap, 8);
    EXPECT_FLOAT_EQ(gun->damageSG, 16);
}

TEST_F(ShotgunRig, SwitchedOffItLetsGoOfItsButtonsAndEndsTheTntPause) {
    gun->OnPointerDownDupe();
    gun->DoubleShot();
    // Set by hand, as if TNT had just been hit. Left standing, it would keep later pellets from
    // hurting TNT once the gun is back.
    gun->tntOnce = true;
    gunObj->SetActive(false);
    EXPECT_FALSE(gun->buttonPressedSG);
    EXPECT_FALSE(gun->DoubleShotOn);
    EXPECT_FALSE(gun->tntOnce);
}

TEST_F(ShotgunRig, ABarrelFiredFromTheConsoleTakesNothingOffTheNumbers) {
    // Fires both barrels without the button's request, so no extras were added. Taking them off
    // all the same would leave 4 pellets and 14 damage.
    gun->Shoot(true);
    world.Frames(15);
    EXPECT_EQ(Hits(), 12) << "both barrels, six pellets each";
    EXPECT_FLOAT_EQ(gun->bulletsPerTap, 6);
    EXPECT_FLOAT_EQ(gun->damageSG, 15);
}

struct UpgradeCase {
    int dmLvl, blLvl;
    bool upgraded;
};

class ShotgunUpgrades : public ShotgunRig, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(ShotgunUpgrades, TheShopsLevelsAreReadFromTheRecord) {
    const UpgradeCase c = GetParam();
    // Builds the record as the shop's levels would: levels 3 and 3 give 18 damage and 12 pellets.
    SaveShotgunRecord(15.0f + static_cast<float>(c.dmLvl), 6.0f + 2.0f * static_cast<float>(c.blLvl), c.dmLvl,
                      c.blLvl);
    gun->UpgradesBought();
    EXPECT_FLOAT_EQ(gun->damageSG, 15.0f + static_cast<float>(c.dmLvl));
    EXPECT_FLOAT_EQ(gun->bulletsPerTap, 6.0f + 2.0f * static_cast<float>(c.blLvl));
    // The sum of both levels decides the look, so 1 and 0 stay plain while 1 and 1 count as
    // upgraded.
    EXPECT_EQ(gun->comb, c.dmLvl + c.blLvl);
    EXPECT_EQ(gun->UpgradedWeaponSG, c.upgraded);
    EXPECT_EQ(gun->Upgraded(), c.upgraded);

    gun->Shoot(false);
    EXPECT_EQ((c.upgraded ? flash2 : flash)->isPlaying(), true) << "the flash of the look";
    EXPECT_FLOAT_EQ(shotSource->pitch, c.upgraded ? 1.0f : GunSG::kPlainPitch);
}

// More than one bought level in all gives the upgraded sound and flash.
INSTANTIATE_TEST_SUITE_P(Levels, ShotgunUpgrades,
                         ::testing::Values(UpgradeCase{0, 0, false}, UpgradeCase{1, 0, false},
                                           UpgradeCase{1, 1, true}, UpgradeCase{3, 3, true}));

TEST_F(ShotgunRig, TheUpgradedLookNeverTurnsOffAndTheStartReadsTheRecord) {
    SaveShotgunRecord(17, 10, 2, 2);
    gun->UpgradesBought();
    SaveShotgunRecord(15, 6, 0, 0);
    // The record now holds no levels at all, yet the check may only raise the flag, not lower it.
    gun->CheckUpgradeSG();
    EXPECT_TRUE(gun->UpgradedWeaponSG);

    SaveShotgunRecord(16, 8, 1, 1);
    GameObject* other = GameObject::Create("Shotgun2", &camObj->transform());
    auto* fresh = other->AddComponent<GunSG>();
    // One frame lets the new component start and read the record by itself, with no UpgradesBought
    // call.
    world.Frames(1);
    EXPECT_FLOAT_EQ(fresh->damageSG, 16) << "the record replaces the default 24 before the first blast";
    EXPECT_FLOAT_EQ(fresh->bulletsPerTap, 8);
    EXPECT_TRUE(fresh->UpgradedWeaponSG);
    // freezeDetect is a bit mask of layers; a result other than zero means that the layer's bit is
    // set.
    EXPECT_NE(fresh->freezeDetect & static_cast<int>(Layers::Bit(Layers::kIgnoreRaycast)), 0);
    EXPECT_NE(fresh->freezeDetect & static_cast<int>(Layers::Bit(22)), 0);
}

TEST_F(ShotgunRig, ADamagedRecordCannotAskForMorePelletsThanThePoolHolds) {
    SaveShotgunRecord(15, 1e9f);
    world.TakeLog();
    gun->UpdatePelletsSG();
    EXPECT_FLOAT_EQ(gun->bulletsPerTap, static_cast<float>(GunSG::kMaxPellets));
    EXPECT_EQ(LogLines("pellets a blast"), 1);
    // Firing as well shows that the limit holds for the pellets really shot, not just for the
    // field.
    gun->Shoot(false);
    EXPECT_EQ(Hits(), GunSG::kMaxPellets);
}

TEST_F(ShotgunRig, TheDoubleShotButtonShowsWithTheShotgunAndHidingItLetsGo) {
    gun->ShowControls(true);
    EXPECT_TRUE(buttonObj->activeSelf());
    gun->DoubleShot();
    // A hidden button may get no release, so hiding it has to withdraw the request.
    gun->ShowControls(false);
    EXPECT_FALSE(buttonObj->activeSelf());
    EXPECT_FALSE(gun->DoubleShotOn) << "no double shot from a hidden button";
    player->EnableDisableWeps(true, false);
    EXPECT_TRUE(buttonObj->activeSelf()) << "the player shows the controls of the weapon in hand";
}

TEST_F(ShotgunRig, ADoubleShotSwellsTheCrosshairPastOneAndItShrinksBackTo06) {
    crossObj->transform().SetLocalScale(Vector3::one * 0.6f);
    gun->DoubleShot();
    world.Frames(1);
    ASSERT_TRUE(player->zoom);
    float largest = 0;
    // The peak falls in no fixed frame, so the largest scale over one second is kept.
    for (int i = 0; i < 60; ++i) {
        world.Frames(1);
        largest = std::max(largest, crossObj->transform().localScale().x);
    }
    EXPECT_GT(largest, 1.0f);
    EXPECT_FALSE(player->zoom) << "cleared once the scale is past 1";
    world.Frames(120);
    EXPECT_NEAR(crossObj->transform().localScale().x, 0.6f, 0.01f);
    EXPECT_FLOAT_EQ(crossObj->transform().localScale().y, crossObj->transform().localScale().x);

    // The pulse is asked for by hand and time stopped, so a scale that still moved would not
    // depend on game time.
    player->zoom = true;
    Time::SetTimeScale(0);
    world.Frames(10);
    EXPECT_NEAR(crossObj->transform().localScale().x, 0.6f, 0.01f) << "no pulse while paused";
    // Time runs again before the weapon changes, so only the weapon can now hold the pulse back.
    Time::SetTimeScale(1);
    player->gunType = 0;
    world.Frames(10);
    EXPECT_NEAR(crossObj->transform().localScale().x, 0.6f, 0.01f) << "nor with another weapon";
}

TEST_F(ShotgunRig, ThePlayerRoutesTheFireButtonToTheShotgun) {
    player->FirePress();
    EXPECT_TRUE(gun->buttonPressedSG);
    EXPECT_EQ(player->WeaponInHand(), gun);
    player->FireRelease();
    EXPECT_FALSE(gun->buttonPressedSG);
}

TEST_F(ShotgunRig, TheDoubleShotKeyPressesTheButtonOnlyWithTheShotgunInHand) {
    // The controls are wired by hand to the rig's player and button.
    auto* controls = GameObject::Create("Hud")->AddComponent<DesktopControls>();
    controls->player = player;
    controls->doubleShotButton = buttonObj;
    gun->ShowControls(true);
    const int e = Input::KeyFromName("E");
    // Sets the key before running the frame, so the controls find it in that state; repeated calls
    // with true mean a held key.
    auto frame = [&](bool down) {
        InputInjection::BeginFrame();
        InputInjection::Key(e, down);
        world.Frames(1);
    };
    // The press reaches the shotgun in the frame after the controls read it; gun->Update may have
    // run before them in that frame, so the double shot fires by the next.
    frame(true);
    EXPECT_TRUE(gun->DoubleShotOn || gun->secondBarrelDue);
    frame(true);
    EXPECT_TRUE(gun->secondBarrelDue) << "the double shot fired";
    frame(false);
    EXPECT_FALSE(gun->DoubleShotOn);

    // Without the pause in the way, only the hidden button can stop the next press.
    gun->nextTimeToFire = 0;
    gun->ShowControls(false);
    frame(true);
    frame(false);
    EXPECT_FALSE(gun->DoubleShotOn) << "the button is hidden";

    gun->ShowControls(true);
    player->gunType = 0;
    frame(true);
    EXPECT_FALSE(gun->DoubleShotOn) << "the machine gun is in hand";
    // Lets the key go, so that it is not left held at the end.
    frame(false);
}

}  // namespace
}  // namespace pb
