// The UI's costs: a frame of a full HUD with a shop list (layout twice, routing, the draw list), text
// set from scratch, a pointer raycast, and the first frame of new CJK glyphs.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"

namespace pb {
namespace {

RectTransform* Box(Transform& parent, float x, float y, float w, float h) {
    GameObject* go = GameObject::Create("e", &parent);
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    return rt;
}

Text* Label(Transform& parent, const std::string& s, float x, float y, float w, float h, float size) {
    Text* t = Box(parent, x, y, w, h)->gameObject()->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->outlineWidth = 2;
    return t;
}

/// The in-round HUD plus a 40-row shop list: about 230 graphics and 100 labels.
void BuildHud(Transform*& canvasOut) {
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->referenceResolution = {1280, 720};
    Transform& c = root->transform();
    Box(c, 630, 350, 20, 20)->gameObject()->AddComponent<Image>()->sprite = "crosshair";
    Image* heat = Box(c, 40, 40, 300, 24)->gameObject()->AddComponent<Image>();
    heat->imageType = ImageType::Filled;
    heat->fillAmount = 0.6f;
    Box(c, 1080, 660, 40, 40)->gameObject()->AddComponent<Image>()->sprite = "coin";
    Label(c, "12,345", 1130, 660, 140, 40, 32);
    for (int i = 0; i < 5; ++i)
        Box(c, 40 + 44.0f * i, 660, 40, 40)->gameObject()->AddComponent<Image>()->sprite = "heart";
    Label(c, "Wave 7", 540, 600, 200, 60, 48)->alignment = TextAnchor::MiddleCenter;
    RectTransform* fire = Box(c, 1100, 60, 140, 140);
    fire->gameObject()->AddComponent<Image>()->sprite = "circle";
    fire->gameObject()->AddComponent<Button>();
    RectTransform* view = Box(c, 400, 100, 480, 400);
    view->gameObject()->AddComponent<Image>()->sprite = "rounded";
    ScrollRect* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Box(view->transform(), 0, -3600, 480, 4000);
    scroll->content = content;
    for (int i = 0; i < 40; ++i) {
        RectTransform* row = Box(content->transform(), 0, 4000 - 100.0f * (i + 1), 480, 96);
        Image* bg = row->gameObject()->AddComponent<Image>();
        bg->sprite = "rounded";
        bg->imageType = ImageType::Sliced;
        row->gameObject()->AddComponent<Button>();
        Box(row->transform(), 8, 8, 80, 80)->gameObject()->AddComponent<Image>()->sprite = "star";
        Label(row->transform(), "Golden egg launcher " + std::to_string(i), 100, 48, 360, 40, 28);
        Label(row->transform(), "1,500", 100, 8, 200, 36, 24);
    }
    canvasOut = &c;
}

// One frame of the HUD: layout before Update, layout and draw list after (goal ≤ 0.5 ms).
void BM_HudFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    Transform* canvas = nullptr;
    BuildHud(canvas);
    engine.StepFrames(3);
    for (auto _ : state)
        engine.Step(Engine::kHeadlessFrame);
    state.counters["vertices"] = static_cast<double>(UiSystem::DrawList().vertices.size());
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

// Setting a 60-word paragraph into lines from scratch (goal ≤ 100 µs; a Text only does it when it changes).
void BM_TextLayoutParagraph(benchmark::State& state) {
    Log::SetEcho(false);
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += (i % 7 == 0 ? "<color=#ffcc00>chicken</color> " : "feathers ");
    TextSettings s;
    s.fontSize = 28;
    for (auto _ : state) {
        TextLayout t = TextLayout::Build(text, s, Rect{0, 0, 600, 800});
        benchmark::DoNotOptimize(t.lines.size());
    }
}
BENCHMARK(BM_TextLayoutParagraph)->Unit(benchmark::kMicrosecond);

// Which element is under the pointer, on the HUD (goal ≤ 10 µs).
void BM_Raycast(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    Transform* canvas = nullptr;
    BuildHud(canvas);
    engine.StepFrames(2);
    UiSystem& ui = engine.System<UiSystem>();
    for (auto _ : state)
        benchmark::DoNotOptimize(ui.Raycast({640, 360}).graphic);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

// The first frame of a Japanese menu: 120 new glyphs rasterised into a fresh atlas (goal ≤ 5 ms).
void BM_FirstFrameCjkGlyphs(benchmark::State& state) {
    Log::SetEcho(false);
    std::u32string chars;
    for (char32_t cp = 0x4E00; chars.size() < 120; cp += 7)
        chars += cp;
    std::string utf8;
    for (char32_t cp : chars) {
        utf8 += static_cast<char>(0xE0 | (cp >> 12));
        utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    }
    for (auto _ : state) {
        state.PauseTiming();
        {
            Engine engine;
            Transform* canvas = nullptr;
            GameObject* root = GameObject::Create("Canvas");
            root->AddComponent<RectTransform>();
            root->AddComponent<Canvas>()->referenceResolution = {1280, 720};
            canvas = &root->transform();
            Label(*canvas, utf8, 0, 0, 1280, 720, 36);
            state.ResumeTiming();
            engine.Step(Engine::kHeadlessFrame);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFrameCjkGlyphs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pb

BENCHMARK_MAIN();
