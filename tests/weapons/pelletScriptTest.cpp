// The impact objects: effects made once by AssignBullets, the machine gun's 1.1 s life in real
// time, and the shotgun's trigger, timing and overlap rule.
#include <gtest/gtest.h>

#include <fstream>

#include "GunRig.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "platform/physics/Rigidbody.h"

namespace pb {
namespace {

// Runs impact objects through their life on small templates written for the test. SetUp writes the
// JSON files and points the asset root at them; Make then builds an inactive copy for one weapon,
// Place poses and activates it, and stepping the world brings on its effect, its trigger and its
// return to the inactive state. The asset root, the template cache and the time scale are global,
// so TearDown puts them back for the tests that follow.
class PelletTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = world.dataDir() / "assets";
        std::filesystem::create_directories(root / "templates");
        // Each effect template is a small tree of particle systems; the names tell them apart.
        for (const char* name : {"Weak", "Explo", "Big", "WeakSN", "ExploSN"})
            std::ofstream(root / "templates" / (std::string(name) + ".json"))
                << R"({"name": ")" << name
                << R"(", "components": [{"type": "ParticleSystem", "playOnAwake": false,
                     "rateOverTime": 0, "bursts": [{"time": 0, "count": 3}], "startLifetime": [2, 2]}],
                     "children": [{"name": "Sub", "components": [{"type": "ParticleSystem", "playOnAwake": false,
                     "rateOverTime": 0, "bursts": [{"time": 0, "count": 2}], "startLifetime": [2, 2]}]}]})";
        std::ofstream(root / "templates" / "Pellet.json") << R"({"name": "Pellet", "tag": "pelletType1",
            "components": [
              {"type": "pelletScript", "col": ":SphereCollider", "partSysBulletTypeWeakAmmo": "Weak",
               "partSysBulletTypeExploAmmo": "Explo", "partSysBulletTypeBigExploAmmo": "Big",
               "partSysBulletTypeWeakAmmoSN": "WeakSN", "partSysBulletTypeExploAmmoSN": "ExploSN"},
              {"type": "SphereCollider", "isTrigger": true, "enabled": false, "radius": 0.15}]})";
        // The root changes before the cache is dropped, so the next Get reads the files written
        // above and not a template kept from earlier.
        AssetPaths::SetRoot(root);
        Assets::Forget<Template>();
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        AssetPaths::SetRoot({});
        Assets::Forget<Template>();
    }
    /// A copy made the way the pool makes one for weapon `wep` (0, 1, 2).
    pelletScript* Make(int wep, bool upgraded) {
        auto tpl = Assets::Get<Template>("Pellet");
        EXPECT_TRUE(tpl);
        GameObject* copy = SceneLoader::Instantiate(*tpl);
        copy->SetActive(false);
        auto* p = copy->GetComponent<pelletScript>();
        // The weapon flags come before AssignBullets, whose choice of effects depends on the
        // weapon. The copy stays inactive until Place.
        p->isMG = wep == 0;
        p->isSN = wep == 1;
        p->isSG = wep == 2;
        p->AssignBullets(upgraded);
        return p;
    }
    static std::string EffectName(const Ref<ParticleSystem>& ps) { return ps ? ps->gameObject()->name : ""; }
    // Sums the whole effect tree, inactive parts included. A full burst is 3 from the root and 2
    // from Sub, so a count above 3 proves that the child plays too.
    static int Particles(const Ref<ParticleSystem>& ps) {
        int n = 0;
        for (ParticleSystem* p : ps->gameObject()->GetComponentsInChildren<ParticleSystem>(true))
            n += p->particleCount();
        return n;
    }
    // The pose is set before activation, because activation starts the impact's timing and, for
    // the shotgun, its trigger. World up is turned onto (0, 0, -1), which stands for the normal of
    // the surface hit.
    void Place(pelletScript* p, const Vector3& at) {
        p->transform().SetPositionAndRotation(at, Quaternion::FromToRotation(Vector3::up, {0, 0, -1}));
        p->gameObject()->SetActive(true);
    }

    test::TestWorld world;
    std::filesystem::path root;
};

// Weapons 0 and 2 share the normal effects, Weak or Explo when upgraded, and weapon 2 adds Big as
// its special one. Weapon 1 has a pair of its own, with WeakSN expected for upgraded and ExploSN
// for not upgraded.
TEST_F(PelletTest, AssignBulletsMakesTheWeaponsEffectsOnce) {
    struct Case {
        int wep;
        bool upgraded;
        const char* normal;
        const char* special;
    };
    for (const Case c :
         {Case{0, false, "Weak", ""}, Case{0, true, "Explo", ""}, Case{2, false, "Weak", "Big"},
          Case{2, true, "Explo", "Big"}, Case{1, true, "WeakSN", ""}, Case{1, false, "ExploSN", ""}}) {
        pelletScript* p = Make(c.wep, c.upgraded);
        EXPECT_TRUE(p->firstStart);
        EXPECT_EQ(EffectName(p->partSysBulletTypeNormAmmoPlay), c.normal) << c.wep << " " << c.upgraded;
        EXPECT_EQ(EffectName(p->partSysBulletTypeSpecAmmoPlay), c.special) << c.wep << " " << c.upgraded;
        const int expectedChildren = *c.special ? 2 : 1;
        EXPECT_EQ(p->transform().childCount(), expectedChildren);
        // Effects point along world up when made, so they spray along the surface normal later.
        EXPECT_LT(Vector3::Distance(p->partSysBulletTypeNormAmmoPlay->transform().up(), Vector3::up), 1e-5f);
        EXPECT_FALSE(p->col->enabled());
        EXPECT_EQ(p->GetComponent<Rigidbody>() != nullptr, c.wep == 2)
            << "a body for the shotgun's triggers only";
    }
}

TEST_F(PelletTest, AMachineGunImpactPlaysAtOnceAndGoesAfterOnePointOneSecondsOfRealTime) {
    pelletScript* p = Make(0, false);
    // At 60 frames a second 1.1 s of real time is 66 frames; counted in game time at 0.25 it would
    // take 264.
    Time::SetTimeScale(0.25f);  // slow motion does not stretch an impact's life
    Place(p, {1, 2, 3});
    world.Frames(1);
    EXPECT_GT(Particles(p->partSysBulletTypeNormAmmoPlay), 3) << "the whole effect tree plays";
    EXPECT_LT(Vector3::Distance(p->partSysBulletTypeNormAmmoPlay->transform().up(), {0, 0, -1}), 1e-5f)
        << "the effect sprays along the surface normal";
    // Frame 65 is still inside the life; the two frames after the loop reach 1.117 s and pass its
    // end.
    for (int frame = 2; frame <= 65; ++frame)
        world.Frames(1);  // 65 frames: 1.083 s
    EXPECT_TRUE(p->gameObject()->activeSelf());
    world.Frames(2);
    EXPECT_FALSE(p->gameObject()->activeSelf()) << "back in the pool after 1.1 s";
    EXPECT_FALSE(p->col->enabled()) << "a machine-gun impact never uses its trigger";

    // AssignBullets is not called again: the effects made the first time have to serve the reused
    // copy.
    Place(p, {0, 0, 0});  // reused: plays again
    world.Frames(1);
    EXPECT_GT(Particles(p->partSysBulletTypeNormAmmoPlay), 0);
}

TEST_F(PelletTest, OfTwoOverlappingShotgunImpactsOnlyOneShowsItsEffect) {
    pelletScript* a = Make(2, false);
    pelletScript* b = Make(2, false);
    pelletScript* apart = Make(2, false);
    Place(a, {0, 0, 5});
    Place(b, {0.1f, 0, 5});
    Place(apart, {3, 0, 5});
    EXPECT_TRUE(a->col->enabled());
    EXPECT_FLOAT_EQ(a->col->radius, pelletScript::kShotgunRadius);
    world.Frames(3);  // at least one fixed step: the triggers meet
    EXPECT_NE(a->notAllowed, b->notAllowed) << "exactly one of the two overlapping impacts stands down";
    EXPECT_FALSE(apart->notAllowed);
    EXPECT_EQ(Particles(a->partSysBulletTypeNormAmmoPlay) + Particles(b->partSysBulletTypeNormAmmoPlay), 0)
        << "nothing shows before 0.1 s";

    world.Seconds(0.1f);
    // Which of the two stands down is left open, so the checks go by the flag and assume no order
    // of contact.
    pelletScript* shown = a->notAllowed ? b : a;
    pelletScript* hidden = a->notAllowed ? a : b;
    EXPECT_GT(Particles(shown->partSysBulletTypeNormAmmoPlay), 0);
    EXPECT_EQ(Particles(hidden->partSysBulletTypeNormAmmoPlay), 0);
    EXPECT_GT(Particles(apart->partSysBulletTypeNormAmmoPlay), 0);
    EXPECT_EQ(Particles(shown->partSysBulletTypeSpecAmmoPlay), 0) << "not a double shot";

    world.Seconds(0.12f);
    EXPECT_FALSE(a->col->enabled()) << "the trigger is off after 0.2 s";
    EXPECT_TRUE(a->gameObject()->activeSelf());
    world.Seconds(0.8f);
    EXPECT_FALSE(a->gameObject()->activeSelf()) << "gone after 1 s";
    EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST_F(PelletTest, ADoubleShotImpactIsBiggerAndPlaysItsSpecialEffectOnce) {
    pelletScript* p = Make(2, true);
    p->powered = true;
    Place(p, {0, 0, 5});
    EXPECT_FLOAT_EQ(p->col->radius, pelletScript::kShotgunPoweredRadius);
    world.Seconds(0.12f);
    EXPECT_GT(Particles(p->partSysBulletTypeSpecAmmoPlay), 0);
    EXPECT_EQ(Particles(p->partSysBulletTypeNormAmmoPlay), 0);
    EXPECT_FALSE(p->powered) << "used up by the effect";

    // Raised again after the effect used it up, so the deactivation alone has to clear it; a flag
    // left set would carry the double shot into the next reuse.
    p->powered = true;
    p->gameObject()->SetActive(false);
    EXPECT_FALSE(p->powered) << "cleared when the impact goes back to the pool";
}

// The copy is active straight from Instantiate, with no weapon chosen and no effects made, so it
// must start no sequence and leave its trigger off.
TEST_F(PelletTest, ACopyBeforeAssignBulletsDoesNothingWhenActivated) {
    auto tpl = Assets::Get<Template>("Pellet");
    GameObject* copy = SceneLoader::Instantiate(*tpl);  // the pool's own first activation
    auto* p = copy->GetComponent<pelletScript>();
    EXPECT_FALSE(p->firstStart);
    EXPECT_EQ(p->runningSequences(), 0);
    EXPECT_FALSE(p->col->enabled());
}

}  // namespace
}  // namespace pb
