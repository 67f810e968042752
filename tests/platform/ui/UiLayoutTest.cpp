// Layout: canvas scaling with the screen, anchors and pivots, the transform's scale, and the safe area.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/SafeArea.h"
#include "support/TestWorld.h"
#include "UiTestSupport.h"

namespace pb {
namespace {

using uitest::MakeCanvas;
using uitest::MakeRect;
using uitest::ScreenRectOf;

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

struct ScreenCase {
    int width, height;
    float match;
    float scale;  ///< expected pixels per canvas unit for an 800×600 reference
    CanvasScaleMode mode = CanvasScaleMode::ScaleWithScreenSize;
};

class CanvasScaling : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CanvasScaling, AnchorsPivotsAndOffsetsFollowTheScreen) {
    const ScreenCase sc = GetParam();
    test::TestWorld world;
    uitest::ScreenSize screen(sc.width, sc.height);
    Canvas* canvas = MakeCanvas("Canvas", {800, 600}, 0, sc.match);
    canvas->scaleMode = sc.mode;
    Transform& root = canvas->transform();
    const float s = sc.scale;
    const float W = static_cast<float>(sc.width), H = static_cast<float>(sc.height);
    EXPECT_NEAR(canvas->scale(), s, 1e-3f);

    // A coin counter in the top-right corner, 10 units in from both edges.
    RectTransform* corner = MakeRect("Coins", root, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
    ExpectRect(ScreenRectOf(*corner), W - 110 * s, 10 * s, 100 * s, 50 * s);

    // A panel stretched over the canvas with a 20-unit margin.
    RectTransform* panel = MakeRect("Panel", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    ExpectRect(ScreenRectOf(*panel), 20 * s, 20 * s, W - 40 * s, H - 40 * s);

    // A bottom-centred fire button, pivot at its bottom edge, 30 units up.
    RectTransform* fire = MakeRect("Fire", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {80, 80});
    ExpectRect(ScreenRectOf(*fire), W / 2 - 40 * s, H - 110 * s, 80 * s, 80 * s);

    // A child anchored to the right half of the panel: rectangles nest.
    RectTransform* half =
        MakeRect("Half", panel->transform(), {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    const Rect p = ScreenRectOf(*panel);
    ExpectRect(ScreenRectOf(*half), p.x + p.width / 2, p.y, p.width / 2, p.height);
    EXPECT_TRUE(half->hasLayout());
    EXPECT_EQ(half->canvas(), canvas);
}

INSTANTIATE_TEST_SUITE_P(ThreeScreens, CanvasScaling,
                         ::testing::Values(ScreenCase{800, 600, 0.0f, 1.0f},         // the reference itself
                                           ScreenCase{1920, 1080, 0.0f, 2.4f},       // wide, follow width
                                           ScreenCase{1920, 1080, 1.0f, 1.8f},       // wide, follow height
                                           ScreenCase{1080, 1920, 0.5f, 2.078461f},  // portrait, halfway
                                           ScreenCase{400, 300, 0.5f, 0.5f},         // small window
                                           // Expand: the reference fits whatever the shape.
                                           ScreenCase{1920, 1080, 0.5f, 1.8f, CanvasScaleMode::Expand},
                                           ScreenCase{1080, 1920, 0.5f, 1.35f, CanvasScaleMode::Expand},
                                           ScreenCase{400, 300, 0.0f, 0.5f, CanvasScaleMode::Expand}));

TEST(UiLayoutTest, ConstantPixelSizeIgnoresTheScreen) {
    test::TestWorld world;
    uitest::ScreenSize screen(1920, 1080);
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 2.0f;
    RectTransform* box = uitest::MakeBox("Box", canvas->transform(), 10, 20, 30, 40);
    ExpectRect(ScreenRectOf(*box), 20, 1080 - 120, 60, 80);
}

TEST(UiLayoutTest, TransformScaleAndTurnApplyAboutThePivot) {
    test::TestWorld world;
    Canvas* canvas = MakeCanvas("Canvas");  // 1280×720 reference on a 1280×720 screen: units are pixels
    RectTransform* pop =
        MakeRect("Pop", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40});
    pop->transform().SetLocalScale({1.5f, 2.0f, 1.0f});
    ExpectRect(ScreenRectOf(*pop), 640 - 75, 360 - 40, 150, 80);
    pop->transform().SetLocalScale({1, 1, 1});
    pop->transform().SetLocalEulerAngles({0, 0, 90});
    ExpectRect(ScreenRectOf(*pop), 640 - 20, 360 - 50, 40, 100);
    Vector2 corners[4];
    ASSERT_TRUE(pop->GetScreenCorners(corners));
    // Turned a quarter counter-clockwise, the bottom-left corner ends up at the bottom-right.
    EXPECT_NEAR(corners[0].x, 660, 0.01f);
    EXPECT_NEAR(corners[0].y, 410, 0.01f);
    Vector2 local;
    ASSERT_TRUE(pop->ScreenPointToLocal({660, 410}, local));
    EXPECT_NEAR(local.x, -50, 0.01f);
    EXPECT_NEAR(local.y, -20, 0.01f);
}

TEST(UiLayoutTest, SafeAreaKeepsTheHudClearOfTheNotch) {
    test::TestWorld world;
    uitest::ScreenSize screen(2400, 1080);
    // A notch on the left and the home bar at the bottom.
    Screen::SetSafeArea(Rect{132, 0, 2400 - 264, 1080 - 63});
    Canvas* canvas = MakeCanvas("Canvas", {1280, 720}, 0, 1.0f);  // follows the height: 1.5 px per unit
    RectTransform* safe = MakeRect("Safe", canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    safe->gameObject()->AddComponent<SafeArea>();
    RectTransform* pause = MakeRect("Pause", safe->transform(), {0, 1}, {0, 1}, {0, 1}, {10, -10}, {60, 60});
    RectTransform* fire = MakeRect("Fire", safe->transform(), {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100});
    ExpectRect(ScreenRectOf(*safe), 132, 0, 2400 - 264, 1080 - 63);
    ExpectRect(ScreenRectOf(*pause), 132 + 15, 15, 90, 90);
    ExpectRect(ScreenRectOf(*fire), 2400 - 132 - 15 - 150, 1080 - 63 - 15 - 150, 150, 150);

    // A new safe area (the phone turned) is followed on the next layout.
    Screen::SetSafeArea(Rect{0, 0, 2400 - 132, 1080});
    ExpectRect(ScreenRectOf(*pause), 15, 15, 90, 90);
}

TEST(UiLayoutTest, ElementsOutsideAnEnabledCanvasHaveNoLayout) {
    test::TestWorld world;
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* box = uitest::MakeBox("Box", canvas->transform(), 0, 0, 10, 10);
    GameObject* loose = GameObject::Create("Loose");
    RectTransform* outside = loose->AddComponent<RectTransform>();
    uitest::Ui().RefreshLayout();
    EXPECT_TRUE(box->hasLayout());
    EXPECT_FALSE(outside->hasLayout());
    canvas->SetEnabled(false);
    uitest::Ui().RefreshLayout();
    EXPECT_FALSE(box->hasLayout());
    EXPECT_EQ(box->screenRect(), Rect{});
    canvas->SetEnabled(true);
    box->gameObject()->SetActive(false);
    uitest::Ui().RefreshLayout();
    EXPECT_FALSE(box->hasLayout());
}

TEST(UiLayoutTest, LayoutGroupsStackChildrenAndFitTheirContent) {
    test::TestWorld world;
    Canvas* canvas = MakeCanvas("Canvas");
    // A shop list: a 300-wide column at the top-left, growing down with its rows.
    RectTransform* list = MakeRect("List", canvas->transform(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 0});
    LayoutGroup* group = list->gameObject()->AddComponent<LayoutGroup>();
    group->spacing = 10;
    group->paddingTop = 5;
    group->paddingBottom = 5;
    group->paddingLeft = 20;
    group->paddingRight = 20;
    group->controlChildSize = true;
    group->fitContent = true;
    RectTransform* rows[3];
    for (int i = 0; i < 3; ++i)
        rows[i] = uitest::MakeBox("Row" + std::to_string(i), list->transform(), 0, 0, 50, 40.0f + 10 * i);
    rows[1]->pivot = {0.3f, 0.8f};  // a pivot of its own changes nothing
    ExpectRect(ScreenRectOf(*list), 0, 0, 300, 5 + 40 + 10 + 50 + 10 + 60 + 5);
    ExpectRect(rows[0]->screenRect(), 20, 5, 260, 40);
    ExpectRect(rows[1]->screenRect(), 20, 55, 260, 50);
    ExpectRect(rows[2]->screenRect(), 20, 115, 260, 60);
    // Hidden rows leave no gap.
    rows[1]->gameObject()->SetActive(false);
    ExpectRect(ScreenRectOf(*rows[2]), 20, 55, 260, 60);

    // A centred row of icons keeps their sizes.
    group->axis = LayoutAxis::Horizontal;
    group->controlChildSize = false;
    group->fitContent = false;
    group->childAlignment = TextAnchor::MiddleCenter;
    list->sizeDelta = {300, 100};
    for (int i = 0; i < 3; ++i)
        rows[i]->sizeDelta = {50, 40.0f + 10 * i};  // the column stretched their widths
    // Rows 0 and 2 are 50 wide: 20 + 50 + 10 + 50 + 20 = 150 of 300, so the block starts 75 in.
    ExpectRect(ScreenRectOf(*rows[0]), 75 + 20, 30, 50, 40);
    ExpectRect(rows[2]->screenRect(), 75 + 20 + 50 + 10, 20, 50, 60);
}

}  // namespace
}  // namespace pb
