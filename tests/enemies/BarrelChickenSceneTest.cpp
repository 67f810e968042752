// The barrel chicken in the first level scene, driven through the automation console as a tester
// would: once the first wave is cleared it pops up in one of the three barrels with its lamp lit,
// is shot, pays 5000 and shows the counter's 5k badge and the gold coins.
#include <gtest/gtest.h>

#include <string>

#include "weapons/WeaponRoundConsole.h"

namespace pb::test {
namespace {

class BarrelChickenSceneTest : public WeaponRoundConsole {
  protected:
    /// Makes wave 1 short (one chicken per record, a second between records) and kills every running
    /// chicken on the field until the round controller moves to wave 2.
    void ClearFirstWave() {
        ASSERT_TRUE(
            Run("set /WaveController WaveSpawner.waves [{\"name\": \"A\", \"count\": 1, \"betweenLower\": "
                "2, \"betweenUpper\": 2}, {\"name\": \"B\", \"count\": 1, \"betweenLower\": 2, "
                "\"betweenUpper\": 2}]")
                .value("ok", false));
        Run("set /WaveController WaveSpawner.timeBetweenMidWaves 1");
        for (int i = 0; i < 200 && Get("/WaveController", "WaveSpawner.level") == 1; ++i) {
            const auto found = Run("find Enemy");  // kept: the loop walks a part of it
            for (const auto& chicken : found["objects"])
                Run("call \"" + chicken["path"].get<std::string>() + "\" Target.TakeDamage 100");
            Run("wait 0.25");
        }
        ASSERT_EQ(Get("/WaveController", "WaveSpawner.level"), 2);
    }
    static constexpr const char* kChicken = "/Points/BarrelChicken";
};

TEST_F(BarrelChickenSceneTest, AfterAClearedWaveItPopsUpInABarrelIsShotAndPaysFiveThousand) {
    StartRound(0, [](Entries& e) { e.HighFireRateTut = 1; });  // no fire tutorial between the waves
    Run("wait 0.2");
    EXPECT_EQ(Get(kChicken, "GameObject.active"), false) << "hidden until a wave is over";
    ASSERT_TRUE(Run("set /WaveController WaveSpawner.barrelChickenFrom 0").value("ok", false))
        << "every wave's draw sends it";
    ClearFirstWave();

    ASSERT_EQ(Get(kChicken, "GameObject.active"), true) << "it came between the waves";
    Run("wait 0.3");
    EXPECT_EQ(Get(kChicken, "EnemyBController.isUp"), true);
    const int barrel = Get(kChicken, "EnemyBController.barrelNum").get<int>();
    ASSERT_GE(barrel, 0);
    ASSERT_LE(barrel, 2);
    const std::string b = "/Points/BarrelSpawns/B" + std::to_string(barrel);
    const auto at = Get(kChicken, "Transform.position");
    const auto foot = Get(b, "Transform.position");
    EXPECT_FLOAT_EQ(at[0].get<float>(), foot[0].get<float>()) << "in the barrel it was put on";
    EXPECT_GE(at[1].get<float>(), foot[1].get<float>() + 1.1f) << "popped up out of it";
    EXPECT_EQ(Get("/Points/BarrelSpawns/Lamp" + std::to_string(barrel), "GameObject.active"), true);

    const int before = Run("static Money.roundMoney")["value"].get<int>();
    for (int shot = 0; shot < 3; ++shot)
        Run("call " + std::string(kChicken) + " TargetB.TakeDamageB 15");
    EXPECT_EQ(Get(kChicken, "TargetB.alive"), true) << "45 of its 50";
    Run("call " + std::string(kChicken) + " TargetB.TakeDamageB 15");
    EXPECT_EQ(Get(kChicken, "GameObject.active"), false);
    EXPECT_EQ(Run("static Money.roundMoney")["value"].get<int>(), before + 5000);
    EXPECT_EQ(Get("/CoinCounter", "Money.times5kDrop"), 5000);
    EXPECT_EQ(Get("/CoinCounter/Safe/Counter/Badge5k", "GameObject.active"), true) << "the 5k show";
    EXPECT_EQ(Get("/Points/BarrelSpawns/Lamp" + std::to_string(barrel), "GameObject.active"), false);
    EXPECT_FALSE(Run("find coinG")["objects"].empty()) << "the gold coins burst where it was";
    Run("wait 1.3");
    EXPECT_EQ(Get("/CoinCounter/Safe/Counter/Badge5k", "GameObject.active"), false);
}

}  // namespace
}  // namespace pb::test
