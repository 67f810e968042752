// The crosshair per weapon, both hit markers' sprites and sizes, and the 0.2 s markers with
// overlapping hits; the freeze-hit sound.
#include <gtest/gtest.h>

#include "GunRig.h"
#include "platform/ui/Image.h"
#include "weapons/HitHairScript.h"

namespace pb {
namespace {

// A small crosshair object is built by hand: a cross, its shadow, a red and a blue marker, and an
// audio source. Activating the root makes it read the selected weapon from the save record and set
// sprites and scales, so a test that cares about the weapon saves it first and activates
// afterwards. Hits then switch a marker on, and game time passing switches it off again.
class CrosshairTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* root = GameObject::Create("Crosshair");
        root->SetActive(false);  // wired up before its first activation, as a scene would be
        crossImage = GameObject::Create("Cross", &root->transform())->AddComponent<Image>();
        shadow = GameObject::Create("Shadow", &root->transform())->AddComponent<Image>();
        red = MakeMarker(*root, "Red");
        blue = MakeMarker(*root, "Blue");
        source = root->AddComponent<AudioSource>();
        // Keeps the source silent on activation, so that a playing source later proves the blue
        // hit started it.
        source->playOnAwake = false;
        cross = root->AddComponent<Crosshair>();
        cross->Cross = crossImage;
        cross->crossShadow = shadow;
        cross->Hithair = red;
        cross->HithairBlue = blue;
        cross->MGCrosshair = "mg";
        cross->SNCrosshair = "sn";
        cross->SGCrosshair = "sg";
        cross->GLCrosshair = "gl";
        cross->audSourceFreezeHit = source;
        cross->freezeHitArray = {test::Clip("ice1", 1), test::Clip("ice2", 1)};
    }
    // The marker starts hidden, as it should be before a hit. Its scale of 0.9 differs from both
    // 0.7 and 1, so a weapon that leaves the size alone can be told from one that sets it.
    GameObject* MakeMarker(GameObject& root, const std::string& name) {
        GameObject* m = GameObject::Create(name, &root.transform());
        m->SetActive(false);
        auto* image = m->AddComponent<Image>();
        auto* hair = m->AddComponent<HitHairScript>();
        hair->Cross = image;
        hair->DefaultHair = "x";
        hair->SGCHair = "xSG";
        hair->GLHair = "xGL";
        m->transform().SetLocalScale({0.9f, 0.9f, 0.9f});
        return m;
    }
    // Takes effect at the next activation of the crosshair, so call it while the root is inactive.
    void SelectWeapon(int weapon) {
        Entries e = sm::Load();
        e.WeaponActive = weapon;
        sm::Save(e);
    }
    std::string Sprite(GameObject* marker) { return marker->GetComponent<Image>()->sprite; }

    test::TestWorld world;
    Image* crossImage = nullptr;
    Image* shadow = nullptr;
    GameObject* red = nullptr;
    GameObject* blue = nullptr;
    AudioSource* source = nullptr;
    Crosshair* cross = nullptr;
};

TEST_F(CrosshairTest, ActivationChoosesTheCrosshairAndMarkersForTheSelectedWeapon) {
    struct Case {
        int weapon;
        const char* sprite;
        float crossScale;
        const char* marker;
        float markerScale;
    };
    // Only the shotgun shrinks the crosshair; markers: shotgun 0.7, launcher 1, else unchanged.
    for (const Case c : {Case{0, "mg", 1, "x", 0.9f}, Case{1, "sn", 1, "x", 0.9f},
                         Case{2, "sg", 0.6f, "xSG", 0.7f}, Case{3, "gl", 1, "xGL", 1}}) {
        // Undoes the previous case. Without it the shotgun's 0.6 would still be on the crosshair
        // when the launcher's turn comes, and its 0.7 on the markers.
        crossImage->transform().SetLocalScale(Vector3::one);
        for (GameObject* m : {red, blue})
            m->transform().SetLocalScale({0.9f, 0.9f, 0.9f});
        SelectWeapon(c.weapon);
        cross->gameObject()->SetActive(true);

        EXPECT_EQ(crossImage->sprite, c.sprite) << "weapon " << c.weapon;
        EXPECT_FLOAT_EQ(crossImage->transform().localScale().x, c.crossScale) << "weapon " << c.weapon;
        EXPECT_EQ(shadow->sprite, c.sprite) << "the shadow follows the crosshair";
        // The shadow's scale is not reset between cases, so after the shotgun leaves it at 0.6 the
        // launcher case also shows that it is brought back to 1.
        EXPECT_FLOAT_EQ(shadow->transform().localScale().x, c.crossScale);
        for (GameObject* m : {red, blue}) {
            EXPECT_EQ(Sprite(m), c.marker) << m->name << " weapon " << c.weapon;
            EXPECT_FLOAT_EQ(m->transform().localScale().x, c.markerScale)
                << m->name << " weapon " << c.weapon;
        }
        // Switched off so that the next pass activates it anew and the choice is made again.
        cross->gameObject()->SetActive(false);
    }
}

// Each hit runs its own timer and a new hit doesn't cancel the older ones. Hits at 0 and 0.1 s end
// at 0.2 and 0.3 s. The third hit, at about 0.22 s, should last until 0.42 s, but the second timer
// hides the marker at 0.3 s, before the check at about 0.32 s.
TEST_F(CrosshairTest, AMarkerShowsForAFifthOfASecondAfterTheEarliestRunningHit) {
    cross->gameObject()->SetActive(true);
    cross->HitRedIndicator();
    EXPECT_TRUE(red->activeSelf());
    world.Seconds(0.1f);
    cross->HitRedIndicator();  // a second hit while the first is shown
    world.Seconds(0.1f + 1e-3f);
    EXPECT_FALSE(red->activeSelf()) << "off 0.2 s after the first hit, though the second is running";
    world.Seconds(0.02f);
    cross->HitRedIndicator();
    EXPECT_TRUE(red->activeSelf()) << "back on with the next hit";
    world.Seconds(0.1f);
    EXPECT_FALSE(red->activeSelf()) << "the second hit's timer ends it early";
    world.Seconds(0.3f);  // every timer has run out
    // With no older timer left the marker gets its full time: still on after 0.15 s, off by 0.21
    // s.
    cross->HitRedIndicator();
    world.Seconds(0.15f);
    EXPECT_TRUE(red->activeSelf());
    world.Seconds(0.06f);
    EXPECT_FALSE(red->activeSelf());
    EXPECT_FALSE(blue->activeSelf()) << "the red marker only";
}

TEST_F(CrosshairTest, TheBlueMarkerComesWithAFreezeSound) {
    cross->gameObject()->SetActive(true);
    cross->HitBlueIndicator();
    EXPECT_TRUE(blue->activeSelf());
    EXPECT_FALSE(red->activeSelf());
    EXPECT_TRUE(source->isPlaying());
    // Either clip of the array is accepted, as the test doesn't fix which one is picked.
    EXPECT_TRUE(cross->freezeHit.name == "ice1" || cross->freezeHit.name == "ice2") << cross->freezeHit.name;
    world.Seconds(0.21f);
    EXPECT_FALSE(blue->activeSelf());
}

TEST_F(CrosshairTest, AWeaponNumberOutOfRangeKeepsTheCrosshair) {
    SelectWeapon(0);
    cross->gameObject()->SetActive(true);
    // Empties the log first, so the single entry counted below comes from the call with 7.
    world.TakeLog();
    cross->SetCrosshairFor(7);
    EXPECT_EQ(crossImage->sprite, "mg");
    EXPECT_EQ(world.TakeLog().size(), 1u);
}

}  // namespace
}  // namespace pb
