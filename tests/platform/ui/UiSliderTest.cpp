// Sliders: clamping and whole numbers, value-changed only on a change (with the new value), pointer
// presses and drags along the track, and the fill and handle following the value.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

std::vector<float> g_volumes;

class VolumeProbe : public Behaviour {
  public:
    void SetVolume(float v) { g_volumes.push_back(v); }
    void SetLevel(int level) { g_volumes.push_back(static_cast<float>(1000 + level)); }
    static void Fields(Reflect<VolumeProbe>& r) {
        r.Method("SetVolume", &VolumeProbe::SetVolume).Method("SetLevel", &VolumeProbe::SetLevel);
    }
};

class UiSliderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ComponentRegistry::Add<VolumeProbe>("VolumeProbe");
        g_volumes.clear();
        GameObject* game = GameObject::Create("Game");
        game->AddComponent<VolumeProbe>();
        Canvas* canvas = uitest::MakeCanvas("Canvas");
        // A 400×40 track at (100, 100); the fill and the handle live in it.
        RectTransform* track = uitest::MakeBox("Volume", canvas->transform(), 100, 100, 400, 40);
        track->gameObject()->AddComponent<Image>();
        slider = track->gameObject()->AddComponent<Slider>();
        fill = uitest::MakeRect("Fill", track->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        fill->gameObject()->AddComponent<Image>()->raycastTarget = false;
        handle =
            uitest::MakeRect("Handle", track->transform(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0});
        handle->gameObject()->AddComponent<Image>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        UiBinding b;
        b.target = game;
        b.method = "VolumeProbe.SetVolume";
        slider->onValueChanged = {b};
        slider->AddListener([this](float v) { heard.push_back(v); });
    }

    test::TestWorld world;
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> heard;
};

TEST_F(UiSliderTest, ValuesAreClampedRoundedAndReportedOnlyWhenTheyChange) {
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    struct Step {
        float set, value;
        bool reported;
    };
    const Step steps[] = {{3.4f, 3, true},  {3.2f, 3, false}, {3.6f, 4, true},   {-5, 0, true},
                          {0.4f, 0, false}, {99, 10, true},   {9.5f, 10, false}, {7, 7, true}};
    std::vector<float> expected;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.set);
        slider->SetValue(s.set);
        EXPECT_EQ(slider->value, s.value);
        if (s.reported) expected.push_back(s.value);
    }
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(g_volumes, expected) << "the binding got each new value as its argument";

    slider->SetValueWithoutNotify(2);
    EXPECT_EQ(slider->value, 2);
    EXPECT_EQ(heard.size(), expected.size());

    // A whole-number method gets the value converted.
    slider->onValueChanged[0].method = "VolumeProbe.SetLevel";
    g_volumes.clear();
    slider->SetValue(5);
    EXPECT_EQ(g_volumes, std::vector<float>{1005});
}

TEST_F(UiSliderTest, PressingAndDraggingTheTrackSetsTheValue) {
    slider->minValue = 0;
    slider->maxValue = 1;
    world.Frames(1);
    // Screen y of the track's middle: canvas 120 → 600.
    EventSystem::PointerDown(1, {200, 600});  // a quarter along
    world.Frames(1);
    EXPECT_NEAR(slider->value, 0.25f, 1e-4f);
    EventSystem::PointerMove(1, {400, 640});  // the finger may leave the track vertically
    world.Frames(1);
    EXPECT_NEAR(slider->value, 0.75f, 1e-4f);
    EventSystem::PointerMove(1, {900, 600});  // past the end
    world.Frames(1);
    EXPECT_NEAR(slider->value, 1.0f, 1e-4f);
    EventSystem::PointerUp(1, {900, 600});
    world.Frames(1);
    ASSERT_EQ(heard.size(), 3u);

    // The fill covers the track up to the value; the handle sits at the value.
    slider->SetValue(0.5f);
    uitest::Ui().RefreshLayout();
    const Rect f = fill->screenRect();
    EXPECT_NEAR(f.x, 100, 1e-3f);
    EXPECT_NEAR(f.width, 200, 1e-3f);
    EXPECT_NEAR(handle->screenRect().center().x, 300, 1e-3f);

    // Not interactable: presses do nothing.
    slider->interactable = false;
    EventSystem::PointerDown(1, {120, 600});
    EventSystem::PointerUp(1, {120, 600});
    world.Frames(1);
    EXPECT_NEAR(slider->value, 0.5f, 1e-4f);
}

TEST_F(UiSliderTest, ReversedAndVerticalDirections) {
    struct Case {
        SliderDirection direction;
        Vector2 press;  // screen pixels
        float value;
    };
    // The track spans x 100..500 and screen y 580..620.
    const Case cases[] = {{SliderDirection::RightToLeft, {200, 600}, 0.75f},
                          {SliderDirection::BottomToTop, {300, 610}, 0.25f},
                          {SliderDirection::TopToBottom, {300, 610}, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        slider->direction = c.direction;
        slider->SetValueWithoutNotify(0);
        EventSystem::PointerDown(1, c.press);
        EventSystem::PointerUp(1, c.press);
        world.Frames(1);
        EXPECT_NEAR(slider->value, c.value, 1e-4f);
    }
}

}  // namespace
}  // namespace pb
