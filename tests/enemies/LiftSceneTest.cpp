// The arenas' machinery in the real level scenes, driven through the automation console as a tester
// would: level scene 9's lifts carry a chicken down from the treetop deck, level scene 6's side
// lamp of the first wave lights at PLAY.
#include <gtest/gtest.h>

#include <string>

#include "weapons/WeaponRoundConsole.h"

namespace pb::test {
namespace {

// Drives two level scenes through text console commands and checks the JSON replies, so lifts and
// lamps are tested as the scenes wire them. Each test calls Play first, because the object paths
// it uses belong to the loaded scene, then sets fields, lets game time pass with "wait" and reads
// the state back. The lift tests raise three WaveSpawner flags before placing their own chicken,
// since Chicken() gives a result only while exactly one is found.
class LiftSceneTest : public WeaponRoundConsole {
  protected:
    /// Loads level scene `scene` with a player's record (machine gun, no tutorials) and presses PLAY.
    void Play(const std::string& scene, bool endless = false) {
        StartRound(
            0,
            [endless](Entries& e) {
                e.HighFireRateTut = 1;
                e.infinitMode = endless ? 1 : 0;
            },
            scene);
    }
    /// The one active running chicken: its path and position.
    nlohmann::json Chicken() {
        // Zero matches and several matches both give a null JSON value, so a stray second chicken
        // fails the test instead of being mistaken for the one under test.
        const nlohmann::json found = Run("find Enemy")["objects"];
        return found.size() == 1 ? found[0] : nlohmann::json();
    }
};

TEST_F(LiftSceneTest, ALiftCarriesAChickenFromTheTreetopDeckAndItRunsForThePlayer) {
    Play("SampleScene9");
    for (const char* stop : {"E1Cancel", "noPlayChick2", "noPlayChick4"})
        Run(std::string("set /WaveController WaveSpawner.") + stop + " true");
    const std::string zone = "/Lifts/Lift1/Zone";
    EXPECT_EQ(Get(zone, "GameObject.tag"), "elev1");
    EXPECT_EQ(Get("/SpawnPoints/Spawn7", "elevatorSpawn.eleNum"), 1) << "a deck spawn point of lift 1";

    // A chicken as the round controller sends it from a deck spawn point.
    Run("set /Enemy[0] Target.exploChickChance -1");
    // The lift number goes in while the chicken is still inactive: its target is checked right
    // after activation, with no wait between, and 1 must already have led it to the zone tagged
    // elev1.
    Run("set /Enemy[0] EnemyController.elevatorModeNum 1");
    Run("set /Enemy[0] Transform.position [-14, 5.05, 38.5]");
    Run("set /Enemy[0] GameObject.active true");
    EXPECT_EQ(Get("/Enemy[0]", "EnemyController.target"), zone);
    Run("wait 4");
    EXPECT_EQ(Get(zone, "elevatorTargetZoneScript.chickCount"), 1) << "queued at the lift";

    // It boards and rides down (the platform's path takes it along).
    bool rode = false;
    // Polls in steps of 0.1 s for at most 4 s, because the moment of boarding depends on the walk
    // to the platform.
    for (int i = 0; i < 40 && !rode; ++i) {
        Run("wait 0.1");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the chicken counts as riding once its path lies under the platform.
        rode = Chicken().value("path", "").rfind("/Lifts/Lift1/Platform/", 0) == 0;
    }
    ASSERT_TRUE(rode);
    EXPECT_TRUE(Get(zone, "elevatorTargetZoneScript.platActive"));
    Run("wait 3");
    nlohmann::json off = Chicken();
    ASSERT_FALSE(off.is_null());
    EXPECT_EQ(off["path"].get<std::string>().rfind("/Enemy", 0), 0u) << "let off at the foot";
    EXPECT_LT(off["position"][1].get<float>(), 0.2f) << "on the arena floor";
    EXPECT_EQ(Get(off["path"].get<std::string>(), "EnemyController.elevatorModeNum"), 0);
    EXPECT_EQ(Get(zone, "elevatorTargetZoneScript.chickCount"), 0);
    const float z0 = off["position"][2].get<float>();
    Run("wait 3");
    // Running for the player means falling z here, so after 3 s it must be more than 3 units below
    // z0.
    EXPECT_LT(Chicken()["position"][2].get<float>(), z0 - 3) << "it runs for the player";
    Run("wait 3");
    EXPECT_NEAR(Get("/Lifts/Lift1/Platform", "Transform.position")[1].get<float>(), 5.05f, 0.01f)
        << "the platform is back up at the deck";
}

TEST_F(LiftSceneTest, AChickenTheFailsafeSendsOnWalksDownTheStairs) {
    Play("SampleScene9");
    for (const char* stop : {"E1Cancel", "noPlayChick2", "noPlayChick4"})
        Run(std::string("set /WaveController WaveSpawner.") + stop + " true");
    Run("set /Enemy[0] Target.exploChickChance -1");
    Run("set /Enemy[0] EnemyController.elevatorModeNum 2");
    Run("set /Enemy[0] Transform.position [14, 5.05, 38.5]");
    Run("set /Enemy[0] GameObject.active true");
    // Stops as soon as the chicken is counted, after 6 s at the latest, so that the timer below is
    // cut short while it is still queued.
    for (int i = 0; i < 60 && Get("/Lifts/Lift2/Zone", "elevatorTargetZoneScript.chickCount") != 1; ++i)
        Run("wait 0.1");
    ASSERT_EQ(Get("/Lifts/Lift2/Zone", "elevatorTargetZoneScript.chickCount"), 1);
    // With 0.05 s left, the failsafe runs out well within the 0.2 s wait that follows.
    Run("set " + Chicken()["path"].get<std::string>() + " EnemyController.elevFailsafeTimer 0.05");
    Run("wait 0.2");
    EXPECT_EQ(Get("/Lifts/Lift2/Zone", "elevatorTargetZoneScript.chickCount"), 0) << "out of the queue";
    EXPECT_FALSE(Get("/Lifts/Lift2/Zone", "elevatorTargetZoneScript.platActive")) << "nobody to carry";
    Run("wait 12");
    const nlohmann::json c = Chicken();
    ASSERT_FALSE(c.is_null());
    EXPECT_LT(c["position"][1].get<float>(), 0.2f) << "down on the arena floor";
    // It started at z 38.5, so it has come at least 14.5 units towards the player.
    EXPECT_LT(c["position"][2].get<float>(), 24.0f) << "past the foot of the stairs";
}

TEST_F(LiftSceneTest, TheFirstWavesSideLampLightsAtPlayAndStaysLit) {
    Play("SampleScene6");
    const int side = Get("/WaveController", "WaveSpawner.holdLvl6Lights").get<int>();
    ASSERT_TRUE(side == 1 || side == 2);
    EXPECT_EQ(Get("/WaveController", "WaveSpawner.warnLights"), "/WarningLights:warningLightScript");
    const std::string lit = "call /WarningLights warningLightScript.IsLit " + std::to_string(side);
    // 3 - side names the opposite lamp, 1 for 2 and 2 for 1, which holds only because side was
    // asserted to be 1 or 2.
    const std::string other = "call /WarningLights warningLightScript.IsLit " + std::to_string(3 - side);
    EXPECT_FALSE(Run(lit)["result"]) << "a fast lamp starts 0.2 to 0.9 s after the call";
    Run("wait 8");
    EXPECT_TRUE(Run(lit)["result"]) << "the chosen side's lamp, after its fast start and its flashes";
    EXPECT_FALSE(Run(other)["result"]);
}

TEST_F(LiftSceneTest, InEndlessModeBothSideLampsLight) {
    Play("SampleScene6", true);
    EXPECT_FALSE(Get("/WaveController", "WaveSpawner.sideAtaTime")) << "chickens from both sides";
    Run("wait 7");
    for (const char* lamp : {"1", "2"})
        EXPECT_TRUE(Run(std::string("call /WarningLights warningLightScript.IsLit ") + lamp)["result"])
            << lamp;
}

TEST_F(LiftSceneTest, InEndlessModeTheLiftsRunFaster) {
    Play("SampleScene9", true);
    // The tolerance allows for float rounding on the way through the JSON reply.
    EXPECT_NEAR(Get("/Lifts/Lift1/Zone", "elevatorTargetZoneScript.speed").get<float>(), 3.7f, 1e-4f);
    EXPECT_NEAR(Get("/Lifts/Lift2/Zone", "elevatorTargetZoneScript.speed").get<float>(), 3.7f, 1e-4f);
}

}  // namespace
}  // namespace pb::test
