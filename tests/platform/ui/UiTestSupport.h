#pragma once
// Small builders shared by the UI tests: canvases and rectangles made in code, and pointer helpers.
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace pb::uitest {

/// Sets the screen for one test and puts the headless default (1280×720, no notch) back after.
struct ScreenSize {
    ScreenSize(int w, int h) { Screen::SetSize(w, h); }
    ~ScreenSize() { Screen::SetSize(1280, 720); }
};

/// An overlay canvas that scales with the screen from `reference`.
inline Canvas* MakeCanvas(const std::string& name, Vector2 reference = {1280, 720}, int order = 0,
                          float match = 0.0f) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    Canvas* c = go->AddComponent<Canvas>();
    c->referenceResolution = reference;
    c->sortingOrder = order;
    c->matchWidthOrHeight = match;
    return c;
}

/// A rectangle with full control over its placement.
inline RectTransform* MakeRect(const std::string& name, Transform& parent, Vector2 anchorMin,
                               Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name, &parent);
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

/// A rectangle placed by its bottom-left corner in the parent's units (+y up).
inline RectTransform* MakeBox(const std::string& name, Transform& parent, float x, float y, float w,
                              float h) {
    return MakeRect(name, parent, {0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h});
}

inline UiSystem& Ui() {
    return Engine::Current()->System<UiSystem>();
}

/// Screen rectangle after a fresh layout.
inline Rect ScreenRectOf(RectTransform& rt) {
    Ui().RefreshLayout();
    return rt.screenRect();
}

/// A press and lift at one screen point, handled by the next frame's PreUpdate.
inline void Tap(Engine& engine, Vector2 at, int pointer = 1) {
    EventSystem::PointerDown(pointer, at);
    EventSystem::PointerUp(pointer, at);
    engine.Step();
}

}  // namespace pb::uitest
