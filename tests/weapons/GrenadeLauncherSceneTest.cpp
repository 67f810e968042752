// The grenade launcher in a real level scene, driven through the automation console as a tester
// would: the saved weapon 3 takes the launcher in hand at PLAY (the machine gun put away, full mode
// on), the FIRE button reaches it, and a grenade's blast kills a running chicken as a grenade kill.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "WeaponRoundConsole.h"

namespace pb {
namespace {

using nlohmann::json;

constexpr const char* kCamera = "\"/PlayerRig/CameraHolder/Main Camera\"";
constexpr const char* kLauncher = "\"/PlayerRig/CameraHolder/Main Camera/GrenadeLauncher\"";

class GrenadeLauncherSceneTest : public test::WeaponRoundConsole {
  protected:
    void SetUp() override { StartRound(3); }
};

TEST_F(GrenadeLauncherSceneTest, PlayTakesTheLauncherInHandInFullMode) {
    EXPECT_EQ(Get(kCamera, "Player.gunType"), 3);
    EXPECT_EQ(Get(kLauncher, "GameObject.active"), true);
    EXPECT_EQ(Get("\"/PlayerRig/CameraHolder/Main Camera/MachineGun\"", "GameObject.active"), false)
        << "one weapon in hand";
    EXPECT_EQ(Get("/ArmyChickEvent", "ArmyBarrelChickController.gunTime"), true);
    EXPECT_EQ(Get("/ArmyChickEvent", "ArmyBarrelChickController.bonus"), false) << "no army chickens";
    EXPECT_EQ(Get("/WeaponHud/HeatBar", "GameObject.active"), false) << "the machine gun's heat bar";

    ASSERT_TRUE(Run("press /PlayerRig/PlayerHud/Safe/FireButton").value("ok", false));
    Run("frames 2");
    EXPECT_EQ(Get(kLauncher, "GunGL.buttonPressed"), true);
    EXPECT_EQ(Run("find gren")["objects"].size(), 1u) << "a grenade in flight";
    Run("release /PlayerRig/PlayerHud/Safe/FireButton");
    EXPECT_EQ(Get(kLauncher, "GunGL.buttonPressed"), false);
}

TEST_F(GrenadeLauncherSceneTest, AGrenadeBlastKillsARunningChicken) {
    // The first runner comes; it is put on the grenade's path, 4.5 m ahead.
    std::string runner;
    for (int i = 0; i < 20 && runner.empty(); ++i) {
        Run("wait 0.5");
        const json found = Run("find Enemy");
        if (!found["objects"].empty()) runner = found["objects"][0]["path"];
    }
    ASSERT_FALSE(runner.empty()) << "no running chicken came";
    EXPECT_EQ(Get(runner, "Target.alive"), true);
    Run("set " + runner + " Transform.position [0.3,0,4.5]");
    ASSERT_TRUE(Run(std::string("call ") + kLauncher + " GunGL.Shoot").value("ok", false));
    Run("frames 30");
    EXPECT_EQ(Get(runner, "Target.alive"), false);
    EXPECT_EQ(Get(runner, "Target.grenDead"), true) << "it falls as a grenade kill";
    EXPECT_EQ(Run("find component:grenadeExplosionScript")["objects"].size(), 1u);
}

}  // namespace
}  // namespace pb
