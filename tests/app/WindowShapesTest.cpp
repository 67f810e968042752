// A level scene in windows of every shape: the start menus' (first-run and full) and the HUD's visible pieces
// stay on screen and clear of each other at 16:9, 21:9, 4:3 and tall sizes, and after PLAY the virtual
// gyroscope keeps the horizon level (a tall window is not a rotated phone).
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "persist/sm.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

struct WindowCase {
    const char* name;
    int width, height;
};

const WindowCase kWindows[] = {
    {"16x9", 1280, 720}, {"16x9_full_hd", 1920, 1080}, {"21x9", 2560, 1080},
    {"4x3", 1024, 768},  {"tall", 720, 1560},
};

/// Whether `g` shows anything: active, enabled, not transparent (its own colour and every canvas group
/// above it), and for a text, some text.
bool Shows(const Graphic& g) {
    if (!g.isActiveAndEnabled() || g.color.a * g.tint().a < 0.01f) return false;
    if (const auto* text = dynamic_cast<const Text*>(&g); text && text->text.empty()) return false;
    for (const Transform* t = &g.transform(); t; t = t->parent())
        if (const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
            group && group->isActiveAndEnabled() && group->alpha < 0.01f)
            return false;
    return true;
}

/// The screen rectangle (pixels, y down) that the piece at `path` shows: the bounds of its visible
/// graphics; empty when it shows nothing.
Rect VisibleRect(const std::string& path) {
    GameObject* piece = GameObject::Find(path);
    if (!piece) {
        ADD_FAILURE() << "no " << path;
        return {};
    }
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Graphic* g : piece->GetComponentsInChildren<Graphic>()) {
        const RectTransform* rt = g->rectTransform();
        if (!Shows(*g) || !rt || !rt->hasLayout()) continue;
        const Rect r = rt->screenRect();
        x0 = any ? std::min(x0, r.xMin()) : r.xMin();
        y0 = any ? std::min(y0, r.yMin()) : r.yMin();
        x1 = any ? std::max(x1, r.xMax()) : r.xMax();
        y1 = any ? std::max(y1, r.yMax()) : r.yMax();
        any = true;
    }
    return any ? Rect::MinMaxRect(x0, y0, x1, y1) : Rect{};
}

/// Every piece is shown, lies on the screen and clears every other piece (touching edges is fine).
void ExpectLaidOut(const std::vector<std::string>& pieces, const WindowCase& w, const char* when) {
    Engine::Current()->System<UiSystem>().RefreshLayout();
    std::vector<Rect> rects;
    for (const std::string& path : pieces) {
        const Rect r = VisibleRect(path);
        rects.push_back(r);
        EXPECT_GT(r.width * r.height, 0) << when << ": " << path << " shows nothing";
        EXPECT_TRUE(r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= w.width + 0.5f &&
                    r.yMax() <= w.height + 0.5f)
            << when << ": " << path << " leaves the screen: " << r.x << ", " << r.y << ", " << r.width
            << " x " << r.height;
    }
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const Rect& a = rects[i];
            const Rect& b = rects[j];
            const float dx = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
            const float dy = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
            EXPECT_FALSE(dx > 0.5f && dy > 0.5f) << when << ": " << pieces[i] << " overlaps " << pieces[j];
        }
}

class WindowShapesTest : public ::testing::TestWithParam<WindowCase> {
  protected:
    WindowShapesTest() {
        Input::ResetForTests();
        Screen::SetSize(GetParam().width, GetParam().height);
    }
    ~WindowShapesTest() override {
        Screen::SetSize(1280, 720);
        Input::ResetForTests();
    }
    test::TestWorld world{3};
};

TEST_P(WindowShapesTest, MenuAndHudFitTheScreenAndTheHorizonStaysLevel) {
    const WindowCase& w = GetParam();
    ASSERT_TRUE(world.LoadScene("SampleScene"));
    world.Frames(2);
    ExpectLaidOut({"/StartMenu/Title", "/StartMenu/Tagline", "/StartMenu/PlayButton", "/StartMenu/Hint"}, w,
                  "first-run menu");

    // A returning player who aims with the (virtual) gyroscope: the full menu, endless on.
    Entries e = sm::Load();
    e.update3 = 4;
    e.Joy = 0;
    e.screenTut = 1;
    sm::Save(e);
    ASSERT_TRUE(world.LoadScene("SampleScene"));
    world.Frames(2);
    AutomationConsole console(world.engine());
    GameSetup::AddConsoleCommands(console);
    ASSERT_TRUE(nlohmann::json::parse(console.Execute("click /StartMenu/Main/EndlessGroup/Switch"))
                    .value("ok", false));
    world.Frames(40);
    ExpectLaidOut({"/StartMenu/Title", "/StartMenu/Tagline", "/StartMenu/PlayButton", "/StartMenu/Hint",
                   "/StartMenu/Main/KeyTotal", "/StartMenu/Main/TrophyButton", "/StartMenu/Main/EndlessGroup",
                   "/StartMenu/Main/EndlessIndicator"},
                  w, "full menu");

    const auto answer = nlohmann::json::parse(console.Execute("click /StartMenu/PlayButton"));
    ASSERT_TRUE(answer.value("ok", false)) << answer.dump();
    Input::gyro.Turn(25, 8);  // the player looks around with the mouse
    world.Seconds(1.5f);
    ExpectLaidOut({"/LevelHud/Safe/LevelName", "/LevelHud/Safe/WaveText", "/CoinCounter/Safe/Counter",
                   "/PlayerRig/PlayerHud/Safe/Health", "/PlayerRig/PlayerHud/Safe/FireButton",
                   "/AimHud/Safe/CalibrateButton", "/WeaponHud/HeatBar", "/WeaponHud/Crosshair",
                   "/WeaponHud/BombControls/ChickenBombButton", "/WeaponHud/BombControls/FreezeBombButton"},
                  w, "round");

    GameObject* camera = GameObject::FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->transform().right().y, 0, 1e-3f) << "the horizon is level";
    EXPECT_GT(camera->transform().up().y, 0.5f) << "and the sky is up";
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapesTest, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pb
