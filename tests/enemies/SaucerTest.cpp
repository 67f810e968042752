// The flying saucer on map level 6's real scene (level scene 5, saucers on): its slots and their
// cool-downs, the choice of a chicken no other saucer has, the beam that heals it, the health bar,
// the letting go of a chicken at death, the freeze, and a round played through to a saucer that
// comes on its wave, beams a chicken and is shot down by the machine gun.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "enemies/Enemy3Controller.h"
#include "enemies/Target.h"
#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "round/Money.h"
#include "round/BossLink.h"
#include "round/ObjectPooler.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

using nlohmann::json;

class SaucerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Entries e;
        e.SelectLevel = 6;
        e.lvlnum = 5;
        e.Scene5Active = 1;
        e.SceneUfoActive = 1;
        e.HighFireRateTut = 1;
        Load(e, "SampleScene5");
        ASSERT_TRUE(ws->ufoMode && ws->ufoTypeLvl5);
    }
    void Load(const Entries& e, const std::string& scene) {
        sm::Save(e);
        GameSetup::AddConsoleCommands(console);
        ASSERT_EQ(run("load " + scene)["scene"], scene);
        run("frames 2");
        ws = GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>();
        ASSERT_NE(ws, nullptr);
    }
    json run(const std::string& line) { return json::parse(console.Execute(line)); }

    /// The round controller fills every free slot up to `allowed`, as a spawn tick does.
    void Fill(int allowed) {
        ws->ufosAllowed = allowed;
        ws->InstantiatePooledEnemy3(true);
    }
    static Enemy3Controller* Saucer(const Ref<GameObject>& slot) {
        return slot ? slot->GetComponent<Enemy3Controller>() : nullptr;
    }
    /// A pooled running chicken at `at` that never explodes (so a saucer may choose it).
    Target* Chicken(const Vector3& at) {
        GameObject* c = ObjectPooler::SharedInstance->GetPooledObject("Enemy");
        if (!c) return nullptr;
        c->GetComponent<Target>()->exploChickChance = -1;
        c->transform().SetPosition(at);
        c->SetActive(true);
        return c->GetComponent<Target>();
    }

    test::TestWorld world;
    AutomationConsole console{world.engine()};
    WaveSpawner* ws = nullptr;
};

TEST_F(SaucerTest, SlotsFillUpToTheAllowanceAndCoolDownAfterADeath) {
    Fill(2);
    ASSERT_TRUE(ws->ufo1 && ws->ufo2);
    EXPECT_FALSE(ws->ufo3) << "only two allowed";
    const char* markers[] = {"ufoTarget1", "ufoTarget2"};
    for (int n = 1; n <= 2; ++n) {
        Enemy3Controller* s = Saucer(n == 1 ? ws->ufo1 : ws->ufo2);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->ufoLevelEndTargetNumber, n);
        EXPECT_FALSE(s->bossTypeUfo);
        ASSERT_TRUE(s->endTarget);
        EXPECT_EQ(s->endTarget->tag, markers[n - 1]);
        EXPECT_EQ(s->transform().position(),
                  ws->ufoPoints[static_cast<std::size_t>(n - 1)]->transform().position());
    }
    run("frames 3");
    EXPECT_EQ(Player::aliveCountE3, 2) << "each counts from its first frame";
    // Made inside its marker, the saucer sets the marker running ahead of it.
    Animator* path = Saucer(ws->ufo1)->endTarget->GetComponentInParent<Animator>();
    ASSERT_NE(path, nullptr);
    EXPECT_FLOAT_EQ(path->speed, Enemy3Controller::kMarkerRun);

    // Slot 1's saucer is shot down without ever having chosen a chicken: it pays, its slot cools.
    const int money = Money::roundMoney;
    Saucer(ws->ufo1)->TakeDamage3(500);
    EXPECT_EQ(Money::roundMoney, money + 200);
    EXPECT_EQ(Player::aliveCountE3, 1);
    EXPECT_TRUE(ws->ufo1Cancel);
    run("frames 1");
    EXPECT_FALSE(ws->ufo1) << "the slot empties when its saucer is gone";
    ws->InstantiatePooledEnemy3(true);
    EXPECT_FALSE(ws->ufo1) << "not while it cools down";
    run("wait 19.5");
    EXPECT_TRUE(ws->ufo1Cancel) << "a story level's saucer comes back no sooner than 20 s";
    run("wait 30");
    EXPECT_FALSE(ws->ufo1Cancel);
    ws->InstantiatePooledEnemy3(true);
    EXPECT_TRUE(ws->ufo1);
    EXPECT_TRUE(ws->ufo2) << "the other slot was never touched";
}

TEST_F(SaucerTest, TwoSaucersNeverShareAChickenAndTheBeamHealsItPastItsMaximum) {
    Fill(2);
    run("frames 2");
    Target* chick = Chicken({0, 0, 20});
    ASSERT_NE(chick, nullptr);
    run("wait 1.1");
    Enemy3Controller* a = Saucer(ws->ufo1);
    Enemy3Controller* b = Saucer(ws->ufo2);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->following, b->following) << "exactly one saucer took the only chicken";
    Enemy3Controller* healer = a->following ? a : b;
    EXPECT_TRUE(chick->ufoTargeted);
    EXPECT_EQ(chick->ufo.get(), healer->gameObject());
    EXPECT_EQ(healer->targetedChick.get(), chick->gameObject());

    // It flies over the chicken and beams once it hangs exactly above it.
    chick->health = 50;
    run("wait 4");
    ASSERT_TRUE(healer->reachedPos);
    EXPECT_TRUE(chick->beamed);
    // Exactly above it at the last physics step; the chicken may have run a frame's step since.
    EXPECT_NEAR(healer->transform().position().x, chick->transform().position().x, 0.1f);
    EXPECT_NEAR(healer->transform().position().z, chick->transform().position().z, 0.1f);
    EXPECT_GT(chick->health, 50 + 15 * 1.0f) << "15 health a second";
    run("wait 4");
    EXPECT_GT(chick->health, 100);
    EXPECT_LT(chick->health, 100.5f) << "it stops just past 100";
    EXPECT_FALSE(healer == a ? b->following : a->following);

    // The chicken dies: its saucer lets it go and drifts back to its marker.
    chick->TakeDamage(200);
    EXPECT_FALSE(healer->following);
    run("frames 3");
    EXPECT_FALSE(healer->reachedPos);
}

TEST_F(SaucerTest, HealthBarFlashAndBadDamage) {
    Fill(1);
    run("frames 2");
    Enemy3Controller* s = Saucer(ws->ufo1);
    ASSERT_NE(s, nullptr);
    s->TakeDamage3(125);
    EXPECT_FLOAT_EQ(s->HealthBarFill->transform().localScale().x, 0.75f);
    EXPECT_TRUE(s->nextFlash);
    s->TakeDamage3(std::nanf(""));
    EXPECT_FLOAT_EQ(s->health, 375) << "a damage that is not a number is ignored";
    run("frames 16");
    EXPECT_FALSE(s->nextFlash) << "5 frames up and 10 down";
    EXPECT_FALSE(s->rend->material().IsKeywordEnabled("_EMISSION"));
    // The bar faces the player.
    const Vector3 toPlayer = (GameObject::FindWithTag("MainCamera")->transform().position() -
                              s->HealthBarParent->transform().position())
                                 .normalized();
    EXPECT_GT(Vector3::Dot(s->HealthBarParent->transform().forward(), toPlayer), 0.99f);
}

TEST_F(SaucerTest, ADyingSaucerLetsGoOnlyOfAChickenThatIsStillItsOwn) {
    Fill(2);
    run("frames 2");
    Enemy3Controller* a = Saucer(ws->ufo1);
    Enemy3Controller* b = Saucer(ws->ufo2);
    ASSERT_TRUE(a && b);
    b->IceOnOffVoid(true);  // b looks away for now
    Target* chick = Chicken({0, 0, 20});
    ASSERT_NE(chick, nullptr);
    a->ChooseChicken();
    ASSERT_EQ(chick->ufo.get(), a->gameObject());

    // The chicken reaches the player; its object comes back for a new life and b chooses it.
    chick->QuickDie(true);
    EXPECT_FALSE(a->following);
    chick->gameObject()->SetActive(true);  // the pool hands the same object out for a new life
    b->IceOnOffVoid(false);
    b->ChooseChicken();
    ASSERT_EQ(chick->ufo.get(), b->gameObject());
    chick->ufoOnOff(true);

    a->TakeDamage3(600);
    EXPECT_TRUE(chick->ufoTargeted) << "a's death leaves b's chicken to b";
    EXPECT_TRUE(chick->beamed);
    EXPECT_EQ(chick->ufo.get(), b->gameObject());

    b->TakeDamage3(600);
    EXPECT_FALSE(chick->ufoTargeted) << "its own saucer's death frees it";
    EXPECT_FALSE(chick->beamed);
}

TEST_F(SaucerTest, AFrozenSaucerDropsItsChickenHangsStillAndThaws) {
    Fill(1);
    run("frames 2");
    Enemy3Controller* s = Saucer(ws->ufo1);
    Target* chick = Chicken({0, 0, 20});
    ASSERT_TRUE(s && chick);
    s->ChooseChicken();
    ASSERT_TRUE(s->following);
    s->IcedChicken();
    EXPECT_FALSE(s->following);
    EXPECT_FALSE(chick->ufoTargeted);
    EXPECT_TRUE(s->iceCubeObj->activeSelf());
    const Vector3 at = s->transform().position();
    run("wait 2");
    EXPECT_EQ(s->transform().position(), at);
    EXPECT_FALSE(s->following) << "no search while frozen";
    run("wait 3.2");
    EXPECT_FALSE(s->iceCubeOnOff);
    EXPECT_FALSE(s->iceCubeObj->activeSelf());
    EXPECT_FLOAT_EQ(s->speed, s->holdOldSpeed);
}

TEST_F(SaucerTest, LowZoneAndPathMarkerTriggers) {
    Fill(1);
    run("frames 2");
    Enemy3Controller* s = Saucer(ws->ufo1);
    ASSERT_NE(s, nullptr);
    s->speed = 0;
    GameObject* low = GameObject::FindWithTag("LowZone");
    ASSERT_NE(low, nullptr);
    s->transform().SetPosition(low->transform().position());
    run("frames 3");
    EXPECT_TRUE(s->lowering);
    s->transform().SetPosition({0, 20, 20});
    run("frames 3");
    EXPECT_FALSE(s->lowering);
    EXPECT_TRUE(s->NotUpSoon);
    s->transform().SetPosition(low->transform().position());
    run("frames 3");
    EXPECT_FALSE(s->lowering) << "not again within a second of leaving";
    run("wait 1.1");
    EXPECT_FALSE(s->NotUpSoon);

    // Leaving its marker while it follows a chicken slows the marker down.
    Animator* path = s->endTarget->GetComponentInParent<Animator>();
    s->transform().SetPosition(s->endTarget->transform().position());
    run("frames 3");
    EXPECT_FLOAT_EQ(path->speed, Enemy3Controller::kMarkerRun);
    s->following = true;
    s->targetedChick = Chicken({0, 0, 20})->gameObject();
    s->transform().SetPosition({0, 20, 20});
    run("frames 3");
    EXPECT_FLOAT_EQ(path->speed, Enemy3Controller::kMarkerFollow);
}

TEST_F(SaucerTest, BossSaucersHealTheBossAndPayNothing) {
    Entries e;
    e.SelectLevel = 4;
    e.lvlnum = 3;
    e.BossMode = 1;
    e.SceneUfoActive = 1;
    Load(e, "SampleSceneBoss");
    GameObject* bossObj = GameObject::FindWithTag("Boss");
    ASSERT_NE(bossObj, nullptr);
    BossLink* boss = bossObj->GetComponent<BossLink>();
    ASSERT_NE(boss, nullptr);

    ws->BossHealthLevel(1);  // the boss lets its saucers in
    ASSERT_TRUE(ws->ufo1 && ws->ufo2 && ws->ufo3);
    Enemy3Controller* one = Saucer(ws->ufo1);
    EXPECT_TRUE(one->bossTypeUfo);
    EXPECT_EQ(one->ufoBossNumber, 1);
    EXPECT_FALSE(one->ufoBossIntroSayHi);
    Enemy3Controller* two = Saucer(ws->ufo2);
    EXPECT_TRUE(two->ufoBossIntroSayHi) << "the first saucer of slot 2 greets";
    run("frames 2");
    EXPECT_FLOAT_EQ(one->maxHealth, 500);
    // Each saucer starts on the spot the boss hands it: 1 and 3 their health spots, 2 the greeting.
    EXPECT_EQ(one->targetedChick.get(), &boss->HealthSpot(0)->gameObject());
    EXPECT_EQ(two->targetedChick.get(), &boss->HiTarget()->gameObject());
    EXPECT_EQ(Saucer(ws->ufo3)->targetedChick.get(), &boss->HealthSpot(2)->gameObject());

    bool beaming = false;
    for (int i = 0; i < 40 && !beaming; ++i) {
        run("wait 0.25");
        beaming = one->reachedPos && boss->Beamed(1);
    }
    ASSERT_TRUE(beaming);
    bool greeted = false;
    for (int i = 0; i < 60 && !greeted; ++i) {
        run("wait 0.25");
        greeted = two->targetedChick.get() == &boss->HealthSpot(1)->gameObject();
    }
    EXPECT_TRUE(greeted) << "after its greeting saucer 2 heals the second spot";

    const int money = Money::roundMoney;
    one->TakeDamage3(500);
    EXPECT_FALSE(boss->Beamed(1));
    EXPECT_EQ(Money::roundMoney, money) << "no coins in boss mode";
    EXPECT_TRUE(ws->ufo1Cancel);
}

// A round played from PLAY: the test clears the arena of chickens now and then so the waves move
// on and the player lives; on wave 2 the level lets one saucer in at its first point, it beams a
// chicken, and the machine gun, aimed at it and held down, shoots it down.
TEST_F(SaucerTest, OnItsWaveASaucerComesBeamsAChickenAndDiesToTheGun) {
    ASSERT_FALSE(run("click /StartMenu/PlayButton").contains("error"));
    GameObject* camera = GameObject::FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    auto clearNear = [&](float range) {
        for (GameObject* g : GameObject::FindGameObjectsWithTag("Enemy"))
            if (Vector3::Distance(g->transform().position(), camera->transform().position()) < range)
                if (auto* t = g->GetComponent<Target>(); t && !t->beamed) t->TakeDamage(100);
    };
    for (int i = 0; i < 400 && !ws->ufo1; ++i) {
        EXPECT_EQ(ws->ufosAllowed, ws->level >= 2 ? 1 : 0);
        clearNear(100);
        run("wait 0.5");
    }
    ASSERT_TRUE(ws->ufo1) << "a saucer on wave 2";
    EXPECT_EQ(ws->level, 2);
    EXPECT_FALSE(ws->ufo2);
    Ref<GameObject> saucer = ws->ufo1;
    Enemy3Controller* s = Saucer(saucer);
    EXPECT_LE(Vector3::Distance(s->transform().position(), ws->ufoPoints[0]->transform().position()),
              s->speed * 0.5f + 0.01f)
        << "made at the level's first saucer point within the last half second";

    bool beamed = false;
    for (int i = 0; i < 120 && !beamed; ++i) {
        clearNear(6);
        run("wait 0.25");
        const Target* t = s->targetedChick ? s->targetedChick->GetComponent<Target>() : nullptr;
        beamed = t && t->beamed && t->ufo.get() == saucer.get();
    }
    ASSERT_TRUE(beamed) << "it hangs over a chicken and beams it";

    const int money = Money::roundMoney;
    run("action Fire down");
    auto angles = [](const Vector3& d) {
        return std::pair{std::atan2(d.x, d.z) * 57.29578f,
                         std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.29578f};
    };
    for (int i = 0; i < 600 && saucer; ++i) {
        // A finger on the touch area turns the view by what it still misses (about 2 degrees a
        // pixel, so a quarter of a pixel a degree closes in without overshooting).
        const auto [wantYaw, wantPitch] =
            angles(saucer->transform().position() - camera->transform().position());
        const auto [yaw, pitch] = angles(camera->transform().forward());
        float dyaw = wantYaw - yaw;
        if (dyaw > 180) dyaw -= 360;
        if (dyaw < -180) dyaw += 360;
        run("drag 400 400 " + std::to_string(dyaw * 0.25f) + " " +
            std::to_string((pitch - wantPitch) * 0.25f) + " 2");
        clearNear(6);
    }
    run("action Fire up");
    EXPECT_FALSE(saucer) << "shot down";
    EXPECT_GE(Money::roundMoney, money + 200);
    EXPECT_TRUE(ws->ufo1Cancel);
    EXPECT_EQ(Player::aliveCountE3, 0);
}

}  // namespace
}  // namespace pb
