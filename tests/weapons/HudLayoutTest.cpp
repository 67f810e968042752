// The shipped HUD pieces around the gun, laid out on three screens: the start menu's first-run
// hint stays clear of the heat bar, the FIRE button stays in its corner, clear of both, and the
// sniper rifle's buttons stay on screen and clear of FIRE.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "../platform/ui/UiTestSupport.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

// One screen size to run the layout checks at; the list at the end of the file supplies the
// values.
struct ScreenCase {
    int width, height;
};

class HudLayoutTest : public ::testing::TestWithParam<ScreenCase> {
  protected:
    // A template that fails to load is reported through EXPECT, because gtest's ASSERT macros
    // cannot be used in a function that returns a value. The null result then has to be stopped by
    // the caller's own ASSERT_TRUE.
    static GameObject* Make(const char* name) {
        std::string error;
        auto tpl = Assets::Get<Template>(name, &error);
        EXPECT_TRUE(tpl) << error;
        return tpl ? SceneLoader::Instantiate(*tpl) : nullptr;
    }
    // A null root or a wrong path is reported here, but an object without a RectTransform only
    // gives back a default Rect.
    static Rect ScreenRectAt(GameObject* root, const char* path) {
        Transform* t = root ? root->transform().Find(path) : nullptr;
        EXPECT_NE(t, nullptr) << path;
        auto* rt = t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
        if (!rt) return {};
        return uitest::ScreenRectOf(*rt);
    }
};

TEST_P(HudLayoutTest, TheHintTheHeatBarAndTheFireButtonDoNotOverlap) {
    const ScreenCase sc = GetParam();
    test::TestWorld world;
    // Set before the pieces are made, and kept as a named local so that it lives until the test
    // ends.
    uitest::ScreenSize screen(sc.width, sc.height);
    GameObject* menu = Make("StartMenu");
    GameObject* weapons = Make("WeaponHud");
    GameObject* player = Make("PlayerHud");
    ASSERT_TRUE(menu && weapons && player);

    const Rect hint = ScreenRectAt(menu, "Hint");
    const Rect heat = ScreenRectAt(weapons, "HeatBar");
    const Rect fire = ScreenRectAt(player, "Safe/FireButton");
    // A rect without area could not overlap anything, so the checks below would pass without
    // testing the layout.
    ASSERT_GT(hint.width * hint.height, 0.0f);
    ASSERT_GT(heat.width * heat.height, 0.0f);
    EXPECT_FALSE(hint.Overlaps(heat)) << "hint y " << hint.y << ".." << hint.y + hint.height
                                      << ", heat bar y " << heat.y << ".." << heat.y + heat.height;
    // Screen y grows downwards, so the bar's lower edge may at most touch the hint's top. This is
    // stricter than not overlapping, which two pieces side by side would also satisfy.
    EXPECT_LE(heat.y + heat.height, hint.y) << "the bar sits above the hint line";
    EXPECT_FALSE(fire.Overlaps(heat));
    // On the 1280 wide screen the button's right edge must reach at least 1152, on the 720 wide
    // one 648.
    EXPECT_GE(fire.x + fire.width, sc.width * 0.9f) << "the FIRE button keeps to the right edge";
}

TEST_P(HudLayoutTest, TheRiflesButtonsStayOnScreenAndClearOfFire) {
    const ScreenCase sc = GetParam();
    test::TestWorld world;
    uitest::ScreenSize screen(sc.width, sc.height);
    GameObject* weapons = Make("WeaponHud");
    GameObject* player = Make("PlayerHud");
    ASSERT_TRUE(weapons && player);
    weapons->transform().Find("SniperControls")->gameObject().SetActive(true);
    weapons->transform().Find("SniperControls/ReadyAura")->gameObject().SetActive(true);  // the full meter
    const Rect fire = ScreenRectAt(player, "Safe/FireButton");
    // The order matters: the last check takes the scope button as 0 and the slow-motion button as
    // 1.
    const Rect pieces[] = {ScreenRectAt(weapons, "SniperControls/ScopeButton"),
                           ScreenRectAt(weapons, "SniperControls/SlowMoButton"),
                           ScreenRectAt(weapons, "SniperControls/ReadyAura")};
    for (const Rect& r : pieces) {
        ASSERT_GT(r.width * r.height, 0.0f);
        EXPECT_FALSE(r.Overlaps(fire)) << r.x << "," << r.y << " " << r.width << " × " << r.height;
        EXPECT_GE(r.x, 0.0f);
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.x + r.width, static_cast<float>(sc.width));
    }
    EXPECT_FALSE(pieces[0].Overlaps(pieces[1])) << "SCOPE and SLOW apart";
}

// Both tests run at each size, so a change to one template is checked on a standard, an ultra-wide
// and a tall portrait screen.
INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest,
                         ::testing::Values(ScreenCase{1280, 720}, ScreenCase{2560, 1080},
                                           ScreenCase{720, 1560}));

}  // namespace
}  // namespace pb
