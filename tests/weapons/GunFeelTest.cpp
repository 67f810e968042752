// How the gun reads at a glance: the model's kick per shot and the FIRE button's three looks,
// both driven by the gun's real state.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "GunRig.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "weapons/FireButtonLook.h"
#include "weapons/GunKick.h"

namespace pb {
namespace {

using test::GunRig;

class GunKickTest : public GunRig, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        GunRig::SetUp();
        gunObj->transform().SetLocalPosition(kRest);
        gunObj->transform().SetLocalRotation(Quaternion::Euler(1.5f, -6, 0));
        kick = gunObj->AddComponent<GunKick>();
        gun->kick = kick;
        gun->heatValue = 0;  // a long burst without a lock-out
        AimAt({0, 0.5f, 10});
    }
    /// Metres the model sits behind its rest point, along its own z.
    float Back() const {
        const Vector3 d = gunObj->transform().localPosition() - kRest;
        return -Vector3::Dot(d, kick->restRotation() * Vector3::forward);
    }
    /// Degrees the muzzle is tipped away from its rest rotation.
    float Tilt() const {
        return Quaternion::Angle(kick->restRotation(), gunObj->transform().localRotation());
    }

    static constexpr Vector3 kRest{0.25f, -0.25f, 0.46f};
    GunKick* kick = nullptr;
};

TEST_P(GunKickTest, EachShotKicksBackAndUpAndTheBurstEndsExactlyAtRest) {
    const int shots = GetParam();
    const Quaternion rest = gunObj->transform().localRotation();
    gun->OnPointerDownDupe();
    int fired = 0;
    float furthest = 0, steepest = 0;
    while (fired < shots) {
        const int before = Hits();
        world.Frames(1);
        if (Hits() > before) {
            ++fired;
            // The frame of a shot shows the full kick less one frame's ease.
            EXPECT_GT(Back(), 0.6f * kick->kickBack) << "shot " << fired;
            EXPECT_GT(Tilt(), 0.6f * kick->kickPitch) << "shot " << fired;
            // Muzzle up: the model's forward turns towards its up.
            const Vector3 fwd = gunObj->transform().localRotation() * Vector3::forward;
            EXPECT_GT(Vector3::Dot(fwd, rest * Vector3::up), 0.0f);
        }
        furthest = std::max(furthest, Back());
        steepest = std::max(steepest, Tilt());
    }
    gun->OnPointerUpDupe();
    EXPECT_LE(furthest, kick->kickBack + 1e-5f) << "kicks never add up";
    EXPECT_LE(steepest, kick->kickPitch + 1e-3f);

    world.Seconds(kick->returnSeconds + 0.05f);
    EXPECT_FALSE(kick->kicking());
    EXPECT_EQ(gunObj->transform().localPosition(), kRest) << "back exactly at rest: no drift";
    EXPECT_NEAR(Quaternion::Angle(gunObj->transform().localRotation(), rest), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(ShotCounts, GunKickTest, ::testing::Values(1, 2, 6, 40));

TEST_F(GunKickTest, TheReturnRunsInGameTime) {
    Time::SetTimeScale(0.5f);
    kick->Kick();
    world.Seconds(kick->returnSeconds * 0.9f);  // real seconds: only half as much game time
    EXPECT_TRUE(kick->kicking());
    EXPECT_GT(Back(), 0.0f);
    world.Seconds(kick->returnSeconds * 1.2f);
    EXPECT_FALSE(kick->kicking());
    EXPECT_EQ(gunObj->transform().localPosition(), kRest);
}

class FireButtonTest : public GunRig {
  protected:
    void SetUp() override {
        GunRig::SetUp();
        GameObject* button = GameObject::Create("FireButton");
        face = button->AddComponent<Image>();
        face->color = Color{1, 0.54f, 0.12f, 1};
        label = GameObject::Create("Label", &button->transform())->AddComponent<Text>();
        label->text = "FIRE";
        look = button->AddComponent<FireButtonLook>();
        look->gun = gun;
        look->parts = {face};
        look->label = label;
        look->Awake();  // take the built look again now that the parts are linked
        fill = GameObject::Create("Fill", &barObj->transform())->AddComponent<Image>();
        fill->color = Color{1, 0.42f, 0.16f, 1};
        bar->FullBar2 = fill;
        bar->LoadSceneStart();
        AimAt({0, 0.5f, 10});
        world.Frames(1);
    }
    void Expect(FireButtonState state, const char* text, float scale) {
        EXPECT_EQ(look->shown(), state);
        EXPECT_EQ(label->text, text);
        EXPECT_NEAR(look->transform().localScale().x, scale, 1e-5f);
    }

    Image* face = nullptr;
    Image* fill = nullptr;
    Text* label = nullptr;
    FireButtonLook* look = nullptr;
};

TEST_F(FireButtonTest, IdlePressedAndOverheatedFollowTheGun) {
    const Color built = face->color;
    Expect(FireButtonState::Idle, "FIRE", 1);

    // Held (the on-screen button, the mouse and the Fire key all set the gun's buttonPressed).
    gun->OnPointerDownDupe();
    world.Frames(1);
    Expect(FireButtonState::Pressed, "FIRE", look->pressedScale);
    EXPECT_LT(face->color.r, built.r);
    EXPECT_LT(face->color.g, built.g) << "darker, same hue";

    // Held until the bar locks out: greyed, OVERHEAT, the heat bar flashing red.
    OverheatBar::heat = 1.0f;
    world.Frames(1);
    ASSERT_TRUE(bar->activeP);
    Expect(FireButtonState::Overheated, "OVERHEAT", 1);
    EXPECT_NEAR(face->color.r, face->color.g, 1e-5f) << "grey";
    std::set<std::string> fills;
    for (int i = 0; i < 40; ++i) {
        world.Frames(1);
        EXPECT_GT(fill->color.r, 2 * fill->color.g) << "red";
        fills.insert(std::to_string(fill->color.g));
    }
    EXPECT_EQ(fills.size(), 2u) << "the red flashes between two shades";

    // Released while still hot: still overheated; cooled down: idle again, as built.
    gun->OnPointerUpDupe();
    world.Frames(1);
    Expect(FireButtonState::Overheated, "OVERHEAT", 1);
    OverheatBar::heat = 0;
    world.Frames(1);
    Expect(FireButtonState::Idle, "FIRE", 1);
    EXPECT_EQ(face->color, built);
    EXPECT_EQ(fill->color, (Color{1, 0.42f, 0.16f, 1})) << "the fill's own colour is back";
}

}  // namespace
}  // namespace pb
