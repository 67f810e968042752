// Image geometry in the draw list: fills (bars, radial timers), sliced panels, and the draw list's
// own shape (indices, commands, clip rectangles, texture coordinates, draw order).
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

class UiImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Canvas* canvas = uitest::MakeCanvas("Canvas");
        // A 200×100 image whose bottom-left corner is at canvas (100, 100): screen x 100..300, y 520..620.
        RectTransform* rt = uitest::MakeBox("Bar", canvas->transform(), 100, 100, 200, 100);
        image = rt->gameObject()->AddComponent<Image>();
    }
    const UiDrawList& Draw() {
        uitest::Ui().BuildDrawList();
        return uitest::Ui().drawList();
    }
    /// Area of every triangle in the list, and their area-weighted centre.
    static float Area(const UiDrawList& list, Vector2* centre = nullptr) {
        float total = 0;
        Vector2 weighted;
        for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
            const auto& a = list.vertices[list.indices[i]];
            const auto& b = list.vertices[list.indices[i + 1]];
            const auto& c = list.vertices[list.indices[i + 2]];
            const float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
            total += area;
            weighted += Vector2{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3} * area;
        }
        if (centre && total > 0) *centre = weighted / total;
        return total;
    }
    static Rect Bounds(const UiDrawList& list) {
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const auto& v : list.vertices) {
            lo = Vector2::Min(lo, {v.x, v.y});
            hi = Vector2::Max(hi, {v.x, v.y});
        }
        return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    }

    test::TestWorld world;
    Image* image = nullptr;
};

TEST_F(UiImageTest, BarFillsShrinkFromTheirOrigin) {
    image->imageType = ImageType::Filled;
    image->fillAmount = 0.25f;
    struct Case {
        FillMethod method;
        int origin;
        Rect expected;  // screen pixels
    };
    const Case cases[] = {{FillMethod::Horizontal, 0, {100, 520, 50, 100}},
                          {FillMethod::Horizontal, 1, {250, 520, 50, 100}},
                          {FillMethod::Vertical, 0, {100, 595, 200, 25}},
                          {FillMethod::Vertical, 1, {100, 520, 200, 25}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        const Rect r = Bounds(Draw());
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
    }
    image->fillAmount = 0;
    EXPECT_TRUE(Draw().indices.empty());
    image->fillAmount = 7;  // out of range counts as full
    EXPECT_NEAR(Area(Draw()), 200 * 100, 1e-2f);
}

TEST_F(UiImageTest, RadialFillCoversItsShareOnTheRightSide) {
    image->imageType = ImageType::Filled;
    image->fillMethod = FillMethod::Radial360;
    const Vector2 middle{200, 570};
    struct Case {
        float amount;
        int origin;
        bool clockwise;
        Vector2 side;  ///< which way the filled part lies from the centre (screen, y down)
    };
    // Each eighth of a turn sweeps one corner triangle, so areas are exact at multiples of 1/8.
    const Case cases[] = {{0.5f, 0, true, {-1, 0}},    // from the bottom, clockwise: the left half
                          {0.5f, 0, false, {1, 0}},    // anticlockwise: the right half
                          {0.5f, 2, true, {1, 0}},     // from the top, clockwise: the right half
                          {0.5f, 1, true, {0, 1}},     // from the right, clockwise: the lower half
                          {0.25f, 3, true, {-1, -1}},  // from the left, clockwise: the top-left quarter
                          {0.125f, 0, true, {-1, 1}}, {0.875f, 0, true, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount) + " origin " + std::to_string(c.origin));
        image->fillAmount = c.amount;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        Vector2 centre;
        EXPECT_NEAR(Area(Draw(), &centre), c.amount * 200 * 100, 1.0f);
        const Vector2 off = centre - middle;
        if (c.side.x != 0) {
            EXPECT_GT(off.x * c.side.x, 5.0f) << off.x;
        }
        if (c.side.y != 0) {
            EXPECT_GT(off.y * c.side.y, 5.0f) << off.y;
        }
    }
}

TEST_F(UiImageTest, SlicedPanelsKeepTheirCorners) {
    image->sprite = "rounded";
    image->imageType = ImageType::Sliced;
    const UiDrawList& list = Draw();
    ASSERT_EQ(list.vertices.size(), 9u * 4u);
    // The top-left corner quad is 24×24 units (the sprite's border) whatever the image size.
    const auto& tl = list.vertices[0];
    const auto& br = list.vertices[2];
    EXPECT_NEAR(br.x - tl.x, 24, 1e-3f);
    EXPECT_NEAR(br.y - tl.y, 24, 1e-3f);
    EXPECT_NEAR(tl.x, 100, 1e-3f);
    EXPECT_NEAR(tl.y, 520, 1e-3f);
    EXPECT_NEAR(Area(list), 200 * 100, 1e-2f) << "the nine pieces tile the rectangle";
    // Thinner than two borders: the corners shrink to fit.
    image->GetComponent<RectTransform>()->sizeDelta = {200, 30};
    EXPECT_NEAR(Area(Draw()), 200 * 30, 1e-2f);
}

TEST_F(UiImageTest, TheListIsWellFormedClippedAndInDrawOrder) {
    image->sprite = "circle";
    image->color = Color{1, 0.5f, 0, 1};
    // A masked panel with an icon half outside it, then text-free shapes on top.
    RectTransform* mask =
        uitest::MakeBox("Mask", image->GetComponent<RectTransform>()->transform(), 0, 0, 100, 100);
    mask->gameObject()->AddComponent<RectMask>();
    mask->gameObject()->AddComponent<Image>()->sprite = "ring";
    RectTransform* icon = uitest::MakeBox("Icon", mask->transform(), 50, 50, 100, 100);
    icon->gameObject()->AddComponent<Image>()->sprite = "coin";
    RectTransform* top =
        uitest::MakeBox("Top", image->transform().parent()->gameObject().transform(), 0, 0, 10, 10);
    top->gameObject()->AddComponent<Image>()->sprite = "crosshair";
    world.Frames(1);
    const UiDrawList& list = UiSystem::DrawList();
    ASSERT_EQ(list.vertices.size(), 4u * 4u);
    for (std::uint32_t i : list.indices)
        EXPECT_LT(i, list.vertices.size());
    std::uint32_t next = 0;
    for (const auto& c : list.commands) {
        EXPECT_EQ(c.firstIndex, next) << "commands cover the indices in order";
        next += c.indexCount;
        EXPECT_EQ(c.textureId, list.textures.at(0)->id);
    }
    EXPECT_EQ(next, list.indices.size());
    // Bar, ring: unclipped; icon: clipped to the mask's screen rectangle; crosshair: unclipped again.
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_FALSE(list.commands[0].clip);
    EXPECT_TRUE(list.commands[1].clip);
    EXPECT_EQ(list.commands[1].clipRect, (Rect{100, 520, 100, 100}));
    EXPECT_FALSE(list.commands[2].clip);
    // Vertex colours carry the image colour in bytes.
    EXPECT_EQ(list.vertices[0].r, 255);
    EXPECT_EQ(list.vertices[0].g, 128);
    EXPECT_EQ(list.vertices[0].b, 0);
    for (const auto& v : list.vertices) {
        EXPECT_GE(v.u, 0.0f);
        EXPECT_LE(v.u, 1.0f);
        EXPECT_GE(v.v, 0.0f);
        EXPECT_LE(v.v, 1.0f);
    }
    // Hidden behind a transparent colour: nothing is drawn, but the rest is.
    image->color = Color::clear;
    world.Frames(1);
    EXPECT_EQ(UiSystem::DrawList().vertices.size(), 3u * 4u);
}

TEST_F(UiImageTest, AbsurdValuesNeitherCrashNorHang) {
    // Values a bad scene file, a console `set` or a runaway animation can produce.
    const float nan = std::nanf("");
    Text* text =
        uitest::MakeBox("Label", image->transform(), 0, 0, 100, 100)->gameObject()->AddComponent<Text>();
    text->text = "Wave <size=99999>7</size> <color=#zz>x</color> \xff\xfe";
    const float values[] = {nan, -1e30f, -5, 0, 1e30f};
    for (float v : values) {
        SCOPED_TRACE(v);
        image->imageType = ImageType::Filled;
        image->fillMethod = FillMethod::Radial360;
        image->fillAmount = v;
        image->fillOrigin = static_cast<int>(v == v ? std::fmod(v, 7.0f) : 0);
        image->pixelsPerUnitMultiplier = v;
        image->GetComponent<RectTransform>()->sizeDelta = {v, 100};
        text->fontSize = v;
        text->lineSpacing = v;
        text->bestFit = true;
        text->minSize = v;
        text->maxSize = v;
        text->transform().SetLocalScale({v, 1, 1});
        world.Frames(1);
        image->imageType = ImageType::Tiled;
        world.Frames(1);
        image->imageType = ImageType::Sliced;
        image->sprite = "rounded";
        world.Frames(1);
    }
    SUCCEED();
}

TEST_F(UiImageTest, EveryConfiguredIconIsInTheIconFont) {
    const std::string names[] = {"coin", "key",   "lock", "trophy", "gear",  "pause",     "share",
                                 "bomb", "heart", "star", "play",   "close", "arrow-left"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        image->sprite = name;
        Draw();
    }
    EXPECT_TRUE(world.TakeLog().empty()) << "no icon was missing or unknown";
    image->sprite = "no-such-icon";
    Draw();
    const auto log = world.TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("no-such-icon"), std::string::npos);
    EXPECT_EQ(Draw().vertices.size(), 4u) << "an unknown sprite is drawn as a plain square";
}

TEST_F(UiImageTest, WorldCanvasesAreProjectedUnderTheOverlays) {
    // A health bar over a chicken: a 100×10 canvas whose units are 1/100 of a world unit.
    GameObject* bar = GameObject::Create("HealthBar");
    bar->transform().SetPosition({2, 3, 0});
    bar->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    RectTransform* rt = bar->AddComponent<RectTransform>();
    rt->sizeDelta = {100, 10};
    Canvas* canvas = bar->AddComponent<Canvas>();
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    RectTransform* fill =
        uitest::MakeRect("Fill", bar->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill->gameObject()->AddComponent<Image>()->color = Color::green;
    world.Frames(1);
    EXPECT_EQ(UiSystem::DrawList().vertices.size(), 4u)
        << "without a projection the world canvas is left out";

    // A flat camera: 100 pixels per world unit, world (0, 0) at the screen's top-left, y up on screen.
    uitest::Ui().SetWorldProjection([](const Vector3& w, Vector3& s) {
        s = {w.x * 100, 720 - w.y * 100, 5 - w.z};
        return true;
    });
    world.Frames(1);
    const UiDrawList& list = UiSystem::DrawList();
    ASSERT_EQ(list.vertices.size(), 8u);
    // Drawn first (under the overlay image), centred on the object: 100×10 units = 1×0.1 world = 100×10 px.
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (int i = 0; i < 4; ++i) {
        lo = Vector2::Min(
            lo, {list.vertices[static_cast<std::size_t>(i)].x, list.vertices[static_cast<std::size_t>(i)].y});
        hi = Vector2::Max(
            hi, {list.vertices[static_cast<std::size_t>(i)].x, list.vertices[static_cast<std::size_t>(i)].y});
    }
    EXPECT_NEAR(lo.x, 150, 1e-2f);
    EXPECT_NEAR(hi.x, 250, 1e-2f);
    EXPECT_NEAR(lo.y, 720 - 305, 1e-2f);
    EXPECT_NEAR(hi.y, 720 - 295, 1e-2f);
    EXPECT_EQ(list.vertices[0].g, 255);
    EXPECT_EQ(list.vertices[0].r, 0);
    EXPECT_FALSE(uitest::Ui().Raycast({200, 420})) << "world canvases take no pointers";
    uitest::Ui().SetWorldProjection(nullptr);
}

}  // namespace
}  // namespace pb
