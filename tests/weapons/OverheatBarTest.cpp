// The heat bar on its own: cooling, the fill, the red glow's alpha band and its flashing, and
// the cool-down read from the save record.
#include <gtest/gtest.h>

#include "GunRig.h"
#include "platform/anim/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace pb {
namespace {

class OverheatBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The second number is the cool-down rate. It is saved before the bar exists, so the bar
        // finds 0.3 when it starts.
        test::SaveGunRecord(5.5f, 0.3f);
        OverheatBar::heat = 0.7f;                  // left over from an earlier scene …
        world.engine().ReplaceScene("Range", {});  // … which the scene load forgets
        GameObject* glowObj = GameObject::Create("Glow");
        glowObj->AddComponent<CanvasGroup>();
        animator = glowObj->AddComponent<Animator>();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a glow
        // that cannot flash.
        ASSERT_TRUE(animator->controller.Set("HeatGlow"));
        glow = GameObject::Create("Edge", &glowObj->transform())->AddComponent<Image>();
        corner = GameObject::Create("Corner", &glowObj->transform())->AddComponent<Image>();
        // Red with zero alpha, so a test can tell a changed alpha from a changed colour.
        for (Image* i : {glow, corner})
            i->color = Color{1, 0, 0, 0};
        fill = GameObject::Create("Fill")->AddComponent<Image>();
        bar = GameObject::Create("Bar")->AddComponent<OverheatBar>();
        bar->redBlur = glow;
        bar->redBlurParts = {corner};
        bar->redBlurAnimator = animator;
        bar->FullBar2 = fill;
        // The first frame comes after the wiring, so the bar starts with its references in place.
        world.Frames(1);
    }
    /// Sets the heat and runs one frame; returns the heat the bar worked with.
    float Step(float heat) {
        OverheatBar::heat = heat;
        world.Frames(1);
        // The bar cools by one frame, 1/60 s, before it uses the heat: at rate 0.3, a heat of 0.5
        // counts as 0.495.
        return heat - bar->heatRate / 60.0f;
    }

    test::TestWorld world;
    Animator* animator = nullptr;
    Image* glow = nullptr;
    Image* corner = nullptr;
    Image* fill = nullptr;
    OverheatBar* bar = nullptr;
};

TEST_F(OverheatBarTest, StartsColdAndCoolsAtTheSavedRate) {
    EXPECT_FLOAT_EQ(bar->heatRate, 0.3f);
    EXPECT_LT(OverheatBar::heat, 0.01f) << "every scene starts cold";
    OverheatBar::heat = 0.5f;
    world.Seconds(1.0f);
    // One second at 0.3 per second takes 0.5 down to 0.2.
    EXPECT_NEAR(OverheatBar::heat, 0.2f, 0.01f);
    EXPECT_NEAR(fill->fillAmount, OverheatBar::heat, 1e-5f) << "the bar shows the heat";
    // Two more seconds would cool by another 0.6, well past zero, so this reaches the clamp and
    // the exact comparisons hold.
    world.Seconds(2.0f);
    EXPECT_EQ(OverheatBar::heat, 0.0f) << "never below cold";
    EXPECT_EQ(fill->fillAmount, 0.0f);
}

TEST_F(OverheatBarTest, TheGlowFollowsTheHeatAndFlashesNearTheTop) {
    const float h = Step(0.5f);
    // In the steady band the alpha is the heat less 0.3, so 0.495 gives 0.195.
    EXPECT_NEAR(glow->color.a, h - 0.3f, 1e-5f);
    EXPECT_NEAR(bar->colorChange, h - 0.3f, 1e-5f);
    EXPECT_EQ(corner->color.a, glow->color.a) << "every piece of the glow takes the alpha";
    EXPECT_EQ(glow->color.r, 1.0f) << "only the alpha changes";
    EXPECT_FALSE(animator->enabled());

    Step(0.8f);
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(animator->GetBool("FlashingBool"));
    // Six frames in all since 0.8 was set cool it by 0.03, to 0.77.
    world.Frames(5);  // still above 0.75
    auto* group = animator->GetComponent<CanvasGroup>();
    EXPECT_LT(group->alpha, 1.0f) << "the flash pulses the glow";

    const float h2 = Step(0.6f);
    EXPECT_FALSE(animator->GetBool("FlashingBool"));
    EXPECT_FALSE(animator->enabled());
    EXPECT_NEAR(glow->color.a, h2 - 0.3f, 1e-5f);
    // Leaving the flash must put the group's alpha back to 1; a value left from mid-pulse would go
    // on dimming the glow.
    EXPECT_EQ(group->alpha, 1.0f) << "back in the steady band only the heat shows";

    const float kept = glow->color.a;
    // The steady formula would give a negative alpha here, 0.195 - 0.3, but the glow keeps its
    // last value of about 0.295.
    Step(0.2f);
    EXPECT_EQ(glow->color.a, kept) << "below 0.3 the glow is left as it was";
}

// The gun locks close to full heat and is released only close to cold; in between, the previous
// state holds, which is why 0.5 appears twice with different results. After one frame's cooling,
// 0.999 locks at 0.994 while 0.98 does not at 0.975, and a locked bar stays locked at 0.055 but
// opens at 0.046.
TEST_F(OverheatBarTest, TheLockOutHasHysteresis) {
    struct Case {
        float heat;
        bool wasLocked;
        bool locked;
    };
    for (const Case c : {Case{0.999f, false, true}, Case{0.5f, true, true}, Case{0.5f, false, false},
                         Case{0.06f, true, true}, Case{0.051f, true, false}, Case{0.98f, false, false}}) {
        // Set by hand, so no case depends on the one before it.
        bar->activeP = c.wasLocked;
        Step(c.heat);
        EXPECT_EQ(bar->activeP, c.locked) << "heat " << c.heat << (c.wasLocked ? " while locked" : "");
    }
}

TEST_F(OverheatBarTest, AMissingCoolDownFallsBackToTheBaseRate) {
    test::SaveGunRecord(5.5f, 0.0f);
    // Empties the log, so the count below covers just the next call.
    world.TakeLog();
    bar->UpdateOverheatBar();
    EXPECT_FLOAT_EQ(bar->heatRate, 0.24f);
    auto log = world.TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("ohNew"), std::string::npos) << log[0];
    // A later valid record replaces the fallback, as each call reads the save record again.
    test::SaveGunRecord(5.5f, 0.39f);
    bar->UpdateOverheatBar();
    EXPECT_FLOAT_EQ(bar->heatRate, 0.39f);
}

}  // namespace
}  // namespace pb
