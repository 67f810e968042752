// The freeze bomb: its button's stock and counter, the frost wave it makes (sinking, levelling,
// the level-scene-9 tilt, the ground frost) and the freeze that the wave's pieces and the ground
// frost bring to each kind's freeze detector, only during the pieces' first second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "BombButtonRig.h"
#include "persist/sm.h"
#include "platform/core/AssetRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneSearch.h"
#include "platform/core/Template.h"
#include "platform/physics/Physics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Text.h"
#include "round/Freezable.h"
#include "support/TestWorld.h"
#include "weapons/csParticleMove.h"
#include "weapons/freezeBombScript.h"
#include "weapons/freezeZoneScript.h"
#include "weapons/frostBombPartParentScript.h"

namespace pb {
namespace {

/// A stand-in chicken of one kind: counts its freezes.
class FakeChicken : public Behaviour, public Freezable {
  public:
    // The kind that this chicken reports through FreezeDetectorTag. It is kept apart from the
    // detector object's own tag, so a test can make the two disagree.
    std::string tag = "fd";
    int freezes = 0;
    // The pointer leads into `tag`, so it holds only until that string is changed or the component
    // goes away.
    const char* FreezeDetectorTag() const override { return tag.c_str(); }
    void IcedChicken() override { ++freezes; }
};

class FreezeBombTest : public ::testing::Test {
  protected:
    // A failed ASSERT here ends the set-up and the test body is not run, so the tests can use
    // `button`, its sound and its wave template without checking them again. The closing frame
    // lets the new components start before a test touches them.
    void SetUp() override {
        camera = GameObject::Create("Main Camera");
        // The height matters: the wave starts from this camera, and its expected height is worked
        // out from 1.7.
        camera->transform().SetPosition({0, 1.7f, 0});
        button = test::AddBombButton<freezeBombScript>("FreezeBombButton");
        count = button->countText.get();
        ASSERT_TRUE(button->refuseSound);
        ASSERT_TRUE(button->frostWave.Set("FrostWave"));
        button->frostOrigin = camera;
        world.Frames(1);
    }
    void Record(int freLvl, bool scene9 = false) {
        // The record is loaded, changed and saved whole, so its other fields keep their values.
        // The save goes round the button, which is why the counter's text has to be refreshed by
        // hand afterwards.
        Entries e = sm::Load();
        e.freLvl = freLvl;
        e.Scene9Active = scene9 ? 1 : 0;
        sm::Save(e);
        button->UpdateFreCounterTxt();
    }
    /// A chicken whose behaviour answers to `kind` with a freeze detector tagged `detectorTag`,
    /// standing at `at` (the detector as the chickens' templates have it: a trigger on the
    /// "FreezeDetect" layer below the chicken's kinematic body).
    FakeChicken* Chicken(const char* kind, const char* detectorTag, const Vector3& at) {
        GameObject* root = GameObject::Create(std::string("Chicken_") + detectorTag);
        root->transform().SetPosition(at);
        root->AddComponent<Rigidbody>()->isKinematic = true;
        auto* chicken = root->AddComponent<FakeChicken>();
        // This sets the fake's own kind; the tag that the scene knows goes on the detector object
        // below.
        chicken->tag = kind;
        GameObject* detector = GameObject::Create("FreezeDetector", &root->transform());
        detector->tag = detectorTag;
        detector->layer = Layers::NameToLayer("FreezeDetect");
        auto* sphere = detector->AddComponent<SphereCollider>();
        sphere->isTrigger = true;
        // With this radius the sphere reaches from 0.1 to 1.2 above the chicken's root, so a
        // chicken placed at y = 4 is touched between 4.1 and 5.2.
        sphere->center = {0, 0.65f, 0};
        sphere->radius = 0.55f;
        return chicken;
    }
    /// Uses a freeze bomb with the camera turned by `euler`; the wave made.
    GameObject* Fire(const Vector3& euler = {}) {
        // The camera must be turned before the click, because the wave takes its direction from
        // it. The 1.3 s let the button charge, both at the start and after an earlier bomb. The
        // check is an EXPECT because an ASSERT can't be used in a function that returns a value.
        camera->transform().SetEulerAngles(euler);
        world.Seconds(1.3f);
        EXPECT_TRUE(button->chargeReady);
        button->FreBombClicked();
        return button->lastWave.get();
    }
    static bool Refused() { return test::RefusalPlaying(); }

    test::TestWorld world;
    GameObject* camera = nullptr;
    Text* count = nullptr;
    freezeBombScript* button = nullptr;
};

TEST_F(FreezeBombTest, ABombMakesAWaveAndIsTakenFromTheStockAndTheEmptyStockOnlyClicks) {
    // Two bombs, so that one is left when the second click comes: that click is then refused for
    // the charge and not for an empty stock.
    Record(2);
    EXPECT_EQ(count->text, "2/4");
    GameObject* wave = Fire();
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->transform().parent(), nullptr) << "at the scene root";
    EXPECT_EQ(sm::Load().freLvl, 1);
    EXPECT_EQ(count->text, "1/4");
    // No frame has run since the first click, so the button can't have charged again.
    button->FreBombClicked();
    EXPECT_EQ(sm::Load().freLvl, 1) << "ignored while charging";

    Record(0);
    EXPECT_EQ(count->text, "0/4");
    // The first wave lives for 8 s and is still in the scene here. Clearing the reference makes a
    // null afterwards prove that the click made no new wave.
    button->lastWave = {};
    // The button has to be fully charged, or the click would be ignored for that reason and the
    // empty stock would not be tested.
    world.Seconds(1.3f);
    button->FreBombClicked();
    EXPECT_TRUE(Refused());
    EXPECT_EQ(button->lastWave.get(), nullptr);
    EXPECT_TRUE(button->chargeReady) << "the charge is kept";
    const std::vector<std::string> log = world.TakeLog();
    EXPECT_TRUE(std::find(log.begin(), log.end(), "fre is 0") != log.end());
}

struct TiltCase {
    const char* name;
    Vector3 camera;  ///< the camera's Euler angles
    bool scene9;
    // Pitches are given as they are read back, from 0 to 360, so a camera at -20 is expected as
    // 340.
    Vector3 wave;  ///< the wave's Euler angles once it started
};

TEST_F(FreezeBombTest, TheWaveSinksLosesItsRollAndIsLevelledWhenTiltedDownExceptInLevelScene9) {
    // A pitch of 1.5 is kept and one of 30 is levelled, so the limit lies between them. The 340
    // row guards the wrap: a plain "greater than the limit" test would take looking up for looking
    // down and level it.
    const TiltCase cases[] = {
        {"level", {0, 40, 0}, false, {0, 40, 0}},
        {"rolled", {0, 40, 25}, false, {0, 40, 0}},
        {"looking down", {30, 40, 0}, false, {0, 40, 0}},
        {"looking down in scene 9", {30, 40, 0}, true, {30, 40, 0}},
        {"looking up", {-20, 40, 0}, false, {340, 40, 0}},
        {"a little down", {1.5f, 40, 0}, false, {1.5f, 40, 0}},
    };
    for (const TiltCase& c : cases) {
        // Each row needs a new bomb, since the row before used its one up, and it writes the scene
        // flag anew so that the scene 9 row doesn't affect the next.
        Record(1, c.scene9);
        GameObject* wave = Fire(c.camera);
        ASSERT_NE(wave, nullptr) << c.name;
        world.Frames(1);
        const Vector3 e = wave->transform().eulerAngles();
        EXPECT_NEAR(e.x, c.wave.x, 0.05f) << c.name;
        EXPECT_NEAR(e.y, c.wave.y, 0.05f) << c.name;
        EXPECT_NEAR(std::fmod(e.z + 360.0f, 360.0f), 0, 0.05f) << c.name;
        // 1.7 - 1.14 = 0.56 for every row, tilted or not, so the wave sinks along the world's
        // vertical and not along its own.
        EXPECT_NEAR(wave->transform().position().y, 1.7f - 1.14f, 1e-4f) << c.name;
    }
}

TEST_F(FreezeBombTest, TheGroundFrostLiesFlatOnTheFloorWhereThereIsFloorAndTheLooseChildGoesWithTheWave) {
    Record(1, true);
    GameObject* wave = Fire({30, 0, 0});  // looking down in level scene 9: the far frost has no floor
    world.Frames(1);
    auto* parent = wave->GetComponent<frostBombPartParentScript>();
    ASSERT_NE(parent, nullptr);
    int laid = 0, hidden = 0;
    for (const Ref<GameObject>& g : parent->grounds) {
        GameObject* piece = g.get();
        ASSERT_NE(piece, nullptr);
        // Hidden pieces found no floor, so the checks of place and direction below don't apply to
        // them.
        if (!piece->activeSelf()) {
            ++hidden;
            continue;
        }
        ++laid;
        EXPECT_EQ(piece->transform().parent(), &wave->transform());
        EXPECT_NEAR(piece->transform().position().y, parent->groundHeight, 1e-4f);
        // A piece lies flat when its local z axis points straight up, so the dot product with the
        // world's up is 1.
        EXPECT_NEAR(Vector3::Dot(piece->transform().forward(), Vector3(0, 1, 0)), 1.0f, 1e-3f) << "flat";
    }
    // Both counts must be above zero; otherwise the loop could pass without having met one of the
    // two cases.
    EXPECT_GT(laid, 0);
    EXPECT_GT(hidden, 0);
    GameObject* loose = parent->looseChild.get();
    ASSERT_NE(loose, nullptr);
    // The loose child stands at the scene root, so removing the wave's hierarchy alone would leave
    // it behind. That is why its removal is checked separately below.
    EXPECT_EQ(loose->transform().parent(), nullptr);

    world.Seconds(8.1f);
    EXPECT_EQ(button->lastWave.get(), nullptr) << "removed after 8 s";
    EXPECT_EQ(GameObject::Find("/Loose"), nullptr) << "the loose child goes with it";
}

TEST_F(FreezeBombTest, TheWaveReachesEveryKindsDetectorOnceDuringItsFirstSecond) {
    struct Kind {
        const char* tag;
        float y;
    };
    const Kind kinds[] = {{"fd", 0}, {"fd2", 0}, {"fd3", 4}, {"fd4", 0}};
    std::vector<FakeChicken*> near, late;
    for (int i = 0; i < 4; ++i) {
        // Gives x = -12, -4, 4 and 12, so the four kinds stand in separate lanes.
        const float side = (i - 1.5f) * 8;  // spread out in front
        near.push_back(Chicken(kinds[i].tag, kinds[i].tag, {side, kinds[i].y, 28}));
        // Same lane as the near one but at 46 instead of 28: the pieces are still flying when they
        // get there, yet their first second is over.
        late.push_back(Chicken(kinds[i].tag, kinds[i].tag, {side, kinds[i].y, 46}));
    }
    FakeChicken* closeSaucer = Chicken("fd3", "fd3", {0, 3, 3});  // many pieces pass over it
    FakeChicken* wrongKind = Chicken("fd", "fd2", {0, 0, 20});    // a detector that is not its kind's
    Record(1);
    Fire();
    // Longer than the pieces' 2 s of life, so the late chickens had their chance to be reached
    // before the counts are read.
    world.Seconds(2.2f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(near[i]->freezes, 1) << kinds[i].tag << " within the first second's reach";
        EXPECT_EQ(late[i]->freezes, 0) << kinds[i].tag << " reached only after the first second";
    }
    EXPECT_EQ(closeSaucer->freezes, 1) << "once per wave, however many pieces reach it";
    EXPECT_EQ(wrongKind->freezes, 0);
    EXPECT_TRUE(SceneSearch::First<csParticleMove>() == nullptr) << "the pieces are gone after 2 s";
}

TEST_F(FreezeBombTest, TheGroundFrostFreezesRunningChickensThatStepOnIt) {
    GameObject* zone = GameObject::Create("Frost");
    zone->layer = Layers::NameToLayer("Frost");
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {4, 2, 4};
    zone->AddComponent<freezeZoneScript>();
    FakeChicken* runner = Chicken("fd", "fd", {10, 0, 0});
    FakeChicken* jumper = Chicken("fd2", "fd2", {-10, 0, 0});
    // The zone starts with nobody inside; both chickens then enter it by being moved, as if they
    // had stepped on it.
    world.Frames(3);
    runner->transform().SetPosition({0, 0, 0});
    // Well inside the zone, which reaches 2 to each side, so the jumper's zero comes from its kind
    // and not from its distance.
    jumper->transform().SetPosition({0.5f, 0, 0});
    world.Frames(3);
    EXPECT_EQ(runner->freezes, 1);
    EXPECT_EQ(jumper->freezes, 0) << "the ground frost is the runners' only";
}

TEST(FreezeBombKinds, EveryChickenKindsDetectorLeadsToItsOwnFreeze) {
    test::TestWorld world;
    const struct {
        const char* chicken;
        const char* behaviour;
        const char* detector;
    } kinds[] = {
        {"Enemy", "EnemyController", "fd"},
        {"Enemy2", "Enemy2Controller", "fd2"},
        {"Enemy3", "Enemy3Controller", "fd3"},
        {"Enemy4", "Enemy4Controller", "fd4"},
    };
    for (const auto& k : kinds) {
        const std::shared_ptr<const Template> tpl = Assets::Get<Template>(k.chicken);
        ASSERT_NE(tpl, nullptr) << k.chicken;
        GameObject* chicken = SceneLoader::Instantiate(*tpl);
        ASSERT_NE(chicken, nullptr) << k.chicken;
        GameObject* detector = nullptr;
        // The tag search covers the whole scene, so the parent check makes sure that the detector
        // belongs to this chicken.
        for (GameObject* go : SceneSearch::Tagged({k.detector}))
            if (go->transform().IsChildOf(chicken->transform())) detector = go;
        ASSERT_NE(detector, nullptr) << k.chicken << " has its detector";
        EXPECT_EQ(detector->layer, Layers::NameToLayer("FreezeDetect")) << k.chicken;
        Freezable* owner = Freezable::OwnerOf(*detector);
        ASSERT_NE(owner, nullptr) << k.chicken;
        // Freezable is no Component, so the cast crosses over to the Component side of the same
        // object before the pointers are compared.
        EXPECT_EQ(dynamic_cast<Component*>(owner), chicken->GetComponentByName(k.behaviour)) << k.chicken;
        // If these two layers ignored each other, the frost would pass through the detector
        // without any contact, however well the tags were set.
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Layers::NameToLayer("Frost"), detector->layer))
            << "the frost meets " << k.chicken << "'s detector";
        // The frame lets the removal finish before the next kind is made.
        world.engine().Destroy(chicken);
        world.Frames(1);
    }
}

}  // namespace
}  // namespace pb
