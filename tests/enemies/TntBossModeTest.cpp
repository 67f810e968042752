// TNT barrels in the boss level: the boss drops one under its parachute, which keeps turning to
// the player, and it floats to its pillar zone at 5 units a second; going off there it drops that
// side's pillar onto the boss. A barrel on a wave level keeps its old ways.
#include "BlastLevelTest.h"

#include <string>
#include <vector>

#include "enemies/tntScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "round/BossLink.h"

namespace pb::test {
namespace {

/// Stands in for the boss: it notes which pillars the barrels drop.
class PillarBoss : public BossLink {
  public:
    void ufoOnOff(bool, int) override {}
    bool Beamed(int) const override { return false; }
    Transform* HealthSpot(int) const override { return nullptr; }
    Transform* HiTarget() const override { return nullptr; }
    Transform* UfoEffectTarget() const override { return nullptr; }
    void PillarFaller(bool isLeft) override { pillars.push_back(isLeft); }
    void PlayerDied() override {}
    std::vector<bool> pillars;
};

class TntBossModeTest : public BlastLevelTest {
  protected:
    void LoadArena(bool withBoss = true) {
        Load("SampleSceneBoss", 4, false);
        if (withBoss) {
            GameObject* go = GameObject::Create("Boss");
            go->tag = "Boss";
            boss = go->AddComponent<PillarBoss>();
        }
        GameObject* drop = GameObject::Find("/TNTSpawnPoint");
        ASSERT_NE(drop, nullptr);
        spawn = drop->transform().position();
    }
    /// A barrel made as the boss makes one: at `at`, heading left or right.
    tntScript* Dropped(const Vector3& at, bool left) {
        tntScript* barrel = Barrel(at);
        if (barrel) barrel->goLeft = left;
        return barrel;
    }
    static Vector3 ZoneOf(bool left) {
        return GameObject::FindWithTag(left ? "LeftTntZone" : "RightTntZone")->transform().position();
    }
    /// Whether the parachute's face looks at the player (turned about the vertical only).
    static bool FacesPlayer(const tntScript& barrel) {
        const Transform& canopy = barrel.parachute->transform();
        Vector3 to = GameObject::FindWithTag("MainCamera")->transform().position() - canopy.position();
        to.y = 0;
        return Vector3::Dot(canopy.forward(), to.normalized()) > 0.999f && std::abs(canopy.up().y) > 0.999f;
    }

    PillarBoss* boss = nullptr;
    Vector3 spawn;
};

TEST_F(TntBossModeTest, ABarrelParachutesToItsZoneAndDropsThatSidesPillar) {
    LoadArena();
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        boss->pillars.clear();
        tntScript* barrel = Dropped(spawn, left);
        ASSERT_NE(barrel, nullptr);
        run("frames 1");
        EXPECT_TRUE(barrel->bossOn);
        ASSERT_TRUE(barrel->parachute);
        EXPECT_TRUE(barrel->parachute->activeSelf()) << "it comes down under its parachute";
        EXPECT_TRUE(FacesPlayer(*barrel));
        EXPECT_NEAR(barrel->transform().localScale().x, 1, 1e-5f) << "full size in the arena";
        EXPECT_EQ(barrel->targetPoint.get(), GameObject::FindWithTag(left ? "LeftTntZone" : "RightTntZone"));

        // 5 units a second, straight at the zone.
        const Vector3 from = barrel->transform().position();
        run("wait 1");
        const Vector3 moved = barrel->transform().position() - from;
        EXPECT_NEAR(moved.magnitude(), 5, 0.1f);
        EXPECT_GT(Vector3::Dot(moved.normalized(), (ZoneOf(left) - from).normalized()), 0.999f);
        EXPECT_TRUE(FacesPlayer(*barrel)) << "the parachute keeps turning to the player";
        EXPECT_FALSE(barrel->parachtueOff);

        // Landed: it stands on the zone, the parachute is packed away, and it knows its zone.
        run("wait " + std::to_string(Vector3::Distance(from, ZoneOf(left)) / 5));
        EXPECT_TRUE(barrel->transform().position() == ZoneOf(left));
        EXPECT_TRUE(barrel->parachtueOff);
        EXPECT_FALSE(barrel->parachute->activeSelf());
        EXPECT_EQ(barrel->inLeftZone, left);
        EXPECT_EQ(barrel->inRightZone, !left);
        run("wait 1");
        EXPECT_TRUE(barrel->transform().position() == ZoneOf(left)) << "and stays there";

        // Shot there: the large blast, and that side's pillar falls on the boss.
        GameObject* go = barrel->gameObject();
        run("call " + go->Path() + " tntScript.TakeDamageTnt 100");
        ASSERT_EQ(boss->pillars.size(), 1u);
        EXPECT_EQ(boss->pillars[0], left);
        EXPECT_EQ(LiveLargeBlasts(), 1);
        run("frames 2");
        EXPECT_EQ(GameObject::Find("/TntBarrel"), nullptr) << "the barrel is gone";
        run("wait 1");
    }
}

TEST_F(TntBossModeTest, ABarrelShotOnItsWayDownDropsNoPillar) {
    LoadArena();
    tntScript* barrel = Dropped(spawn, true);
    ASSERT_NE(barrel, nullptr);
    run("wait 1");
    barrel->TakeDamageTnt(100);
    EXPECT_TRUE(boss->pillars.empty());
    EXPECT_EQ(LiveLargeBlasts(), 1) << "it still goes off";
}

TEST_F(TntBossModeTest, ABarrelMadeStraightAboveItsZoneStillComesDown) {
    LoadArena();
    const Vector3 zone = ZoneOf(false);
    tntScript* barrel = Dropped(zone + Vector3{0, 12, 0}, false);
    ASSERT_NE(barrel, nullptr);
    run("wait 1");
    EXPECT_NEAR(barrel->transform().position().y, zone.y + 7, 0.1f);
    run("wait 1.6");
    EXPECT_TRUE(barrel->transform().position() == zone);
    EXPECT_TRUE(barrel->parachtueOff);
    EXPECT_TRUE(barrel->inRightZone);
}

TEST_F(TntBossModeTest, WithoutABossABarrelInItsZoneStillGoesOff) {
    LoadArena(false);
    tntScript* barrel = Dropped(ZoneOf(true) + Vector3{0, 1, 0}, true);
    ASSERT_NE(barrel, nullptr);
    run("wait 0.5");
    ASSERT_TRUE(barrel->inLeftZone);
    barrel->TakeDamageTnt(100);
    EXPECT_EQ(LiveLargeBlasts(), 1);
    for (const std::string& line : world.TakeLog())
        EXPECT_EQ(line.find("tntScript"), std::string::npos) << line;
}

TEST_F(TntBossModeTest, ABarrelOnAWaveLevelStandsAsBefore) {
    Load("SampleScene2", 2, true);
    tntScript* barrel = Barrel({6, 0, 20});
    ASSERT_NE(barrel, nullptr);
    barrel->goLeft = true;
    run("wait 2");
    EXPECT_FALSE(barrel->bossOn);
    EXPECT_FALSE(barrel->targetPoint);
    EXPECT_FALSE(barrel->parachute->activeSelf());
    EXPECT_NEAR(barrel->transform().localScale().x, tntScript::kStandingScale, 1e-5f);
    EXPECT_TRUE(barrel->transform().position() == Vector3(6, 0, 20)) << "it does not float anywhere";
    EXPECT_EQ(barrel->ws.get(), ws);
}

}  // namespace
}  // namespace pb::test
