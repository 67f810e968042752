// The rifle's scope and power zoom on the player's real rig: the field of view and crosshair
// easing in and out, the pause holding them, the slow-motion meter's fill and drain times, the
// power zoom's time scale and doubled rate, and the death that ends it.
#include <gtest/gtest.h>

#include "platform/core/SharedStatics.h"
#include "platform/ui/Image.h"
#include "round/PlayerFixture.h"
#include "weapons/Crosshair.h"
#include "weapons/GunSN.h"
#include "weapons/SlowMoScript.h"

namespace pb {
namespace {

// Runs the rifle's scope and power zoom frame by frame and checks where the view, crosshair, fire
// rate and time scale settle. SetUp puts the rifle in place of the fixture's gun and links a
// crosshair and a meter, both built by hand, to the player. The player starts a zoom, and the
// meter fills, drains and ends the power zoom when it runs low. The meter's charge is static, so
// tests can set it directly instead of waiting for it to fill. Durations are in game time, which
// runs slower than real time during a power zoom.
class SlowMoTest : public test::PlayerFixture {
  protected:
    void SetUp() override {
        test::PlayerFixture::SetUp();
        // The argument true includes inactive children, as the rifle may be switched off in the
        // rig.
        rifle = camera->GetComponentInChildren<GunSN>(true);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use rifle
        // without checking it.
        ASSERT_NE(rifle, nullptr) << "the rig carries the rifle";
        rifle->gameObject()->SetActive(true);
        gun->gameObject()->SetActive(false);
        cam = camera->GetComponent<Camera>();

        crossObj = GameObject::Create("Crosshair");
        crossImage = GameObject::Create("Cross", &crossObj->transform())->AddComponent<Image>();
        shadowImage = GameObject::Create("Shadow", &crossObj->transform())->AddComponent<Image>();
        surround = GameObject::Create("ScopeView", &crossObj->transform());
        surround->SetActive(false);
        cross = crossObj->AddComponent<Crosshair>();
        cross->Cross = crossImage;
        cross->SNCrosshair = "crosshairs";
        cross->scopedCrosshair = "reticle";
        cross->crossShadow = shadowImage;
        rifle->ch = cross;
        rifle->scopeSurround = surround;
        player->CrosshairObj = crossImage->gameObject();

        GameObject* meterObj = GameObject::Create("Meter");
        sound = GameObject::Create("Hum", &meterObj->transform());
        sound->SetActive(false);
        meter = meterObj->AddComponent<SlowMoScript>();
        meter->CHSound = sound;
        // Meter and player refer to each other: the player's zoom starts the drain, and the meter
        // running low ends the player's zoom.
        meter->pl = player;
        player->smm = meter;
        player->gunType = Player::kRifleNumber;
        // One frame lets the new components start before a test touches them.
        world.Frames(1);
    }

    /// Runs frames until the meter is full, and starts a power zoom.
    void StartPowerZoom() {
        // The charge is set straight to full; the frame after it lets the meter notice and raise
        // readyS, without which the press does nothing.
        SlowMoScript::charge = SlowMoScript::kFull;
        world.Frames(1);
        ASSERT_TRUE(meter->readyS);
        player->ZoomPressedDownPower();
        ASSERT_TRUE(player->powerZoom);
        startedAt_ = Time::time();
    }
    float CrossScale() const { return crossImage->transform().localScale().x; }

    GunSN* rifle = nullptr;
    Camera* cam = nullptr;
    GameObject* crossObj = nullptr;
    Image* crossImage = nullptr;
    Image* shadowImage = nullptr;
    GameObject* surround = nullptr;
    Crosshair* cross = nullptr;
    GameObject* sound = nullptr;
    SlowMoScript* meter = nullptr;
    float startedAt_ = 0;  ///< game time the power zoom started
};

TEST_F(SlowMoTest, TheScopeNarrowsTheViewAndGrowsTheCrosshairThenEasesBack) {
    // Lets the view and crosshair settle first, so that the single eased frame below starts from
    // the resting values.
    world.Seconds(2);
    EXPECT_NEAR(cam->fieldOfView, Player::kNormalFov, 0.01f);
    EXPECT_NEAR(CrossScale(), Player::kRifleCrossScale, 0.01f);

    player->ZoomPressedDownNormal();
    EXPECT_TRUE(player->zoom);
    EXPECT_EQ(crossImage->sprite, "reticle");
    world.Frames(1);
    // One frame eases a twelfth of the way (5 × 1/60).
    EXPECT_NEAR(cam->fieldOfView, 60 - 20.0f / 12, 1e-3f);
    // Each frame leaves 11/12 of the distance; after 120 frames less than 0.001 of the 20 degrees
    // remains, well inside the tolerance.
    world.Seconds(2);
    EXPECT_NEAR(cam->fieldOfView, Player::kZoomedFov, 0.01f);
    EXPECT_NEAR(CrossScale(), Player::kZoomedScale, 0.01f);
    EXPECT_TRUE(surround->activeSelf()) << "the scope's dark surround";
    EXPECT_FLOAT_EQ(surround->transform().localScale().x, CrossScale()) << "sized with the crosshair";
    EXPECT_FLOAT_EQ(shadowImage->transform().localScale().x, CrossScale());
    EXPECT_FALSE(shadowImage->enabled()) << "the reticle has no drop shadow";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "the scope alone does not slow the game";

    // The sprite, surround and shadow change back at once, while the view and scale need time to
    // ease.
    player->ZoomPressedUpNormal();
    EXPECT_FALSE(player->zoom);
    EXPECT_EQ(crossImage->sprite, "crosshairs");
    EXPECT_FALSE(surround->activeSelf());
    EXPECT_TRUE(shadowImage->enabled());
    world.Seconds(2);
    EXPECT_NEAR(cam->fieldOfView, Player::kNormalFov, 0.01f);
    EXPECT_NEAR(CrossScale(), Player::kRifleCrossScale, 0.01f);
    EXPECT_FLOAT_EQ(shadowImage->transform().localScale().x, CrossScale()) << "the shadow follows";
}

TEST_F(SlowMoTest, APauseHoldsTheZoomWhereItIs) {
    player->ZoomPressedDownNormal();
    // Five frames leave the view near 52.9 degrees, midway, where a pause that failed to hold it
    // would show.
    world.Frames(5);
    const float fov = cam->fieldOfView;
    Time::SetTimeScale(0);
    world.Frames(30);
    EXPECT_FLOAT_EQ(cam->fieldOfView, fov);
    Time::SetTimeScale(1);
    // One frame after time runs again the view must narrow further, so the pause has held the zoom
    // and not cancelled it.
    world.Frames(1);
    EXPECT_LT(cam->fieldOfView, fov);
}

TEST_F(SlowMoTest, TheMeterFillsIn49Point5SecondsAtTheBaseRateAnd12Point4AtTheTop) {
    struct Case {
        float chNew;
        float seconds;
    };
    // The seconds are the full charge divided by the rate: 0.99 / 0.02 = 49.5 and 0.99 / 0.08 =
    // 12.375.
    for (const Case c : {Case{0.02f, 49.5f}, Case{0.08f, 12.375f}}) {
        SCOPED_TRACE(c.chNew);
        Entries e = sm::Load();
        e.chNew = c.chNew;
        sm::Save(e);
        meter->gameObject()->SetActive(false);
        meter->gameObject()->SetActive(true);  // each activation empties it and re-reads the rate
        EXPECT_FLOAT_EQ(SlowMoScript::charge, 0);
        EXPECT_FLOAT_EQ(meter->chargeRate, c.chNew);
        // Stops 0.1 s short of full; the 0.2 s further down then ends 0.1 s past it, so the moment
        // is pinned from both sides.
        world.Seconds(c.seconds - 0.1f);
        EXPECT_FALSE(meter->readyS);
        player->ZoomPressedDownPower();
        EXPECT_FALSE(player->powerZoom) << "the slow-motion button does nothing below 0.99";
        world.Seconds(0.2f);
        EXPECT_TRUE(meter->readyS);
        // The charge stops at full: at the base rate, 49.6 s would otherwise have brought it to
        // 0.992.
        EXPECT_FLOAT_EQ(SlowMoScript::charge, SlowMoScript::kFull);
    }
}

TEST_F(SlowMoTest, APowerZoomSlowsTimeDoublesTheRateAndEndsWhenTheMeterRunsDry) {
    StartPowerZoom();
    EXPECT_TRUE(meter->activeS);
    EXPECT_EQ(crossImage->sprite, "reticle");
    world.Frames(1);
    EXPECT_TRUE(sound->activeSelf()) << "the hum plays while draining";
    world.Seconds(2);  // game time: the easing runs on the slowed frame time
    EXPECT_NEAR(Time::timeScale(), Player::kSlowTimeScale, 0.01f);
    // The rate eases up to its double along with the time scale, so it is compared with a
    // tolerance.
    EXPECT_NEAR(rifle->fireRateSN, rifle->doubleRate, 0.01f);
    EXPECT_NEAR(cam->fieldOfView, Player::kZoomedFov, 0.01f);

    // Releasing the scope during the power zoom keeps the scoped crosshair.
    player->ZoomPressedDownNormal();
    player->ZoomPressedUpNormal();
    EXPECT_EQ(crossImage->sprite, "reticle");

    // From 0.99 to 0.05 at 0.2 a second of game time: 4.7 s, over 9 s of real time at half speed.
    const float drain = (SlowMoScript::kFull - SlowMoScript::kEmpty) / meter->drainRate;
    const float end = startedAt_ + drain;
    // The zoom is watched frame by frame to catch the moment it ends; the limit of one second past
    // the expected end keeps the loop from running forever.
    while (player->powerZoom && Time::time() < end + 1)
        world.Frames(1);
    EXPECT_NEAR(Time::time(), end, 0.05f);
    EXPECT_FALSE(player->powerZoom);
    EXPECT_FALSE(meter->activeS);
    // The zoom ends at a charge of 0.05, and the rest is cleared as well, so the next fill starts
    // from almost nothing.
    EXPECT_LT(SlowMoScript::charge, 0.01f) << "the meter empties";
    EXPECT_FALSE(sound->activeSelf());
    EXPECT_EQ(crossImage->sprite, "crosshairs");
    // The sound of running dry is looked for one frame after the zoom has ended.
    world.Frames(1);
    EXPECT_TRUE(Playing("zoomPowerDown"));

    world.Seconds(3);
    // The time scale must come back to exactly 1, where the eased values next to it need only be
    // close.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_NEAR(rifle->fireRateSN, rifle->originalRate, 0.01f);
    EXPECT_NEAR(cam->fieldOfView, Player::kNormalFov, 0.01f);
}

TEST_F(SlowMoTest, DeathEndsThePowerZoomAndEmptiesTheMeter) {
    StartPowerZoom();
    world.Seconds(0.5f);
    // The checks follow with no frame in between, so the death itself must stop the zoom, the
    // drain and the hum.
    player->DoDeadStuff();
    EXPECT_FALSE(player->powerZoom);
    EXPECT_FALSE(meter->activeS);
    EXPECT_FLOAT_EQ(SlowMoScript::charge, 0);
    EXPECT_FALSE(sound->activeSelf());
    // When the meter runs dry the sound plays within a frame, so two frames would reveal it here.
    world.Frames(2);
    EXPECT_FALSE(Playing("zoomPowerDown")) << "a death is not a meter running dry";
}

TEST_F(SlowMoTest, TheMeterChargeIsASharedStaticOfTheConsole) {
    const SharedStatics::Entry* entry = SharedStatics::Find("SlowMoScript.charge");
    ASSERT_NE(entry, nullptr);
    SlowMoScript::charge = 0.5f;
    // Registered statics go back to their starting values here; a charge not on the list would
    // keep 0.5.
    SharedStatics::ResetAll();
    EXPECT_FLOAT_EQ(SlowMoScript::charge, 0);
}

TEST_F(SlowMoTest, HidingTheRiflesControlsReleasesTheScopeOnlyWithTheRifleInHand) {
    player->ZoomPressedDownNormal();
    player->EnableDisableWeps(false, false);  // the death
    EXPECT_FALSE(player->zoom);
    EXPECT_EQ(crossImage->sprite, "crosshairs");

    player->gunType = 0;  // PLAY with the machine gun hides every other weapon's controls
    // This name differs from the rifle's "crosshairs" by one letter, so a rifle release that ran
    // by mistake would show in the sprite.
    crossImage->sprite = "crosshair";
    player->EnableDisableWeps(true, true);
    EXPECT_EQ(crossImage->sprite, "crosshair") << "the machine gun keeps its crosshair";
}

TEST_F(SlowMoTest, ResumingFromThePauseLetsGoOfTheTriggerAndTheScope) {
    player->FirePress();
    player->ZoomPressedDownNormal();
    ASSERT_TRUE(rifle->buttonPressedSN);
    // A button let go while the game is paused may send no release, so resuming drops both the
    // trigger and the scope.
    player->ResetAfterPause();
    EXPECT_FALSE(rifle->buttonPressedSN);
    EXPECT_FALSE(player->zoom);
    EXPECT_EQ(crossImage->sprite, "crosshairs");

    StartPowerZoom();
    // Scope and power zoom are now both on; resuming clears the scope's flag but must leave the
    // power zoom's reticle.
    player->ZoomPressedDownNormal();
    player->ResetAfterPause();
    EXPECT_FALSE(player->zoom);
    EXPECT_EQ(crossImage->sprite, "reticle") << "the power zoom keeps its scoped crosshair";
}

TEST_F(SlowMoTest, ABoughtLevelReachesTheRifleAndItsMeter) {
    Entries e = sm::Load();
    e.frsnNew = 1.8f;
    e.rfsnLvl = 2;
    e.chNew = 0.06f;
    e.chLvl = 2;
    sm::Save(e);
    // Empties the log, so the line searched for below can only come from this purchase.
    world.TakeLog();
    rifle->UpgradesBought();
    EXPECT_FLOAT_EQ(rifle->originalRate, 1.8f);
    // The power zoom's rate follows the bought one: 2 × 1.8 = 3.6.
    EXPECT_FLOAT_EQ(rifle->doubleRate, 3.6f);
    // The rifle passes the purchase on to its meter, which takes the new rate without being
    // switched off and on.
    EXPECT_FLOAT_EQ(meter->chargeRate, 0.06f);
    EXPECT_TRUE(rifle->UpgradedWeaponSN);
    bool logged = false;
    for (const std::string& line : world.TakeLog())
        logged = logged || line.find("updated charge rate") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace pb
