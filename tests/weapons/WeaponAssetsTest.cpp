// The shipped weapon assets: the demo range with the machine gun and the weapon HUD, wired as a
// level scene would wire them, fires, hits, marks and places the real impacts.
#include <gtest/gtest.h>

#include "GunRig.h"
#include "enemies/Target.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "weapons/CameraShaker.h"

namespace pb {
namespace {

// Plays the shipped demo scene and checks the gun through the references the templates gave it.
// SetUp loads the scene, runs a frame and finds the gun by its full path; the tests then read its
// wiring or hold and release the trigger, stepping the world to see damage, heat, impacts and the
// muzzle. The heat and the pooler are static, not members of the gun. A fatal failure in SetUp
// keeps the test body from running, so the bodies may use gun unchecked.
class GunDemoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Saved before the scene loads, so that objects reading the record as they start find it.
        test::SaveGunRecord();
        ASSERT_TRUE(world.LoadScene("GunDemo"));
        world.Frames(1);
        gunObj = GameObject::Find("/CameraRig/Main Camera/MachineGun");
        ASSERT_NE(gunObj, nullptr);
        gun = gunObj->GetComponent<Gun>();
        ASSERT_NE(gun, nullptr);
    }
    test::TestWorld world;
    GameObject* gunObj = nullptr;
    Gun* gun = nullptr;
};

TEST_F(GunDemoTest, TheTemplatesAreWiredTogether) {
    // Leaving out the first letter matches both "Error" and "error".
    for (const std::string& line : Log::All())
        EXPECT_EQ(line.find("rror"), std::string::npos) << line;
    EXPECT_TRUE(gun->o && gun->ch && gun->cs && gun->fpsCam && gun->shotSource && gun->source2);
    EXPECT_TRUE(gun->muzzleFlash && gun->muzzleFlash2 && gun->muzRen && gun->upgradeMuzFlash);
    EXPECT_EQ(gun->fpsCam->gameObject()->name, "Main Camera") << "the camera above the gun";
    EXPECT_EQ(gun->cs->mainCamera.get(), gun->fpsCam->gameObject());
    EXPECT_EQ(gun->shots.size(), 2u);
    EXPECT_EQ(gun->shotsUpgrade.size(), 2u);
    EXPECT_TRUE(gun->click && gun->GHit && gun->ElectricHit);
    OverheatBar* bar = gun->o.get();
    EXPECT_EQ(bar->muzRend.get(), gun->muzRen.get()) << "the bar and the gun share the muzzle mesh";
    EXPECT_TRUE(bar->FullBar2 && bar->redBlur && bar->redBlurAnimator && bar->OHSound);
    EXPECT_FALSE(bar->OHSound->activeSelf());
    Crosshair* cross = gun->ch.get();
    EXPECT_FALSE(cross->Hithair->activeSelf());
    EXPECT_FALSE(cross->HithairBlue->activeSelf());
    EXPECT_EQ(cross->Cross->sprite, cross->MGCrosshair);
    EXPECT_EQ(cross->freezeHitArray.size(), 3u);
    EXPECT_FALSE(gun->muzRen->enabled()) << "the upgraded muzzle is hidden until fired";
}

TEST_F(GunDemoTest, HoldingFireHitsTheChickenAndLeavesImpacts) {
    ASSERT_TRUE(ObjectPooler::SharedInstance);
    ObjectPooler::SharedInstance->WeaponBullets(false, 0);
    ASSERT_EQ(ObjectPooler::SharedInstance->pooledBullets.size(), 8u);
    std::vector<Target*> chickens;
    for (const char* path : {"/Targets/Chicken1", "/Targets/Chicken2", "/Targets/Chicken3"})
        if (GameObject* c = GameObject::Find(path)) chickens.push_back(c->GetComponent<Target>());
    // A chicken that is not found is skipped above and would shift the indices, so the count is
    // checked before chickens[0] is taken for the centre one.
    ASSERT_EQ(chickens.size(), 3u);
    gun->OnPointerDownDupe();
    world.Frames(1);
    EXPECT_LT(chickens[0]->health, 50) << "the centre chicken is in the crosshair";
    EXPECT_FLOAT_EQ(chickens[1]->health, 50);
    EXPECT_FLOAT_EQ(chickens[2]->health, 50);
    EXPECT_TRUE(gun->ch->Hithair->activeSelf());
    int live = 0;
    for (auto& ref : ObjectPooler::SharedInstance->pooledBullets)
        if (ref->activeInHierarchy()) {
            ++live;
            auto* pellet = ref->GetComponent<pelletScript>();
            EXPECT_GT(pellet->partSysBulletTypeNormAmmoPlay->particleCount(), 0) << "sparks fly";
        }
    EXPECT_EQ(live, 1);
    world.Seconds(1.0f);
    gun->OnPointerUpDupe();
    // Six shots at 0.08 add 0.48 and 61 frames of cooling at 0.24 a second take 0.244, which
    // leaves 0.236. The 61 are the frame run after the press and the 60 of the full second. A
    // seventh shot would be 0.08 off, well outside the tolerance.
    EXPECT_NEAR(OverheatBar::heat, 6 * 0.08f - 0.24f * 61 / 60, 0.01f)
        << "six shots in the second, less the cooling";
    // Longer than the 1.1 s a machine-gun impact lives, so even one from the last shot has gone.
    world.Seconds(1.2f);
    for (auto& ref : ObjectPooler::SharedInstance->pooledBullets)
        EXPECT_FALSE(ref->activeInHierarchy()) << "every impact went back to the pool";
}

TEST_F(GunDemoTest, TheUpgradedMuzzleSpinsWhileHeld) {
    // Set on the gun directly, so the test does not depend on upgrade levels in the record.
    gun->UpgradedWeapon = true;
    gun->OnPointerDownDupe();
    world.Seconds(0.2f);
    EXPECT_TRUE(gun->muzRen->enabled());
    EXPECT_EQ(gun->upgradeMuzFlash->GetCurrentStateName(), "Firing");
    gun->OnPointerUpDupe();
    world.Seconds(0.2f);
    EXPECT_EQ(gun->upgradeMuzFlash->GetCurrentStateName(), "Idle");
    EXPECT_FALSE(gun->muzRen->enabled());
}

}  // namespace
}  // namespace pb
