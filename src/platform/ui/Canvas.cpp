/*
 * Converts between canvas units and screen pixels, and derives a canvas's scale, size and depth.
 * Screen canvases base their conversions and size on scale(), which is worked out again on each
 * call, so a screen resize takes effect at once. World-space canvases go the other way: they
 * project points through the UI system's callback and measure their scale from the result.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace pb {

void Canvas::Fields(Reflect<Canvas>& r) {
    r.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor);
}

void Canvas::OnEnable() {
    if (Engine* e = Engine::Current()) e->System<UiSystem>().AddCanvas(this);
}

void Canvas::OnDisable() {
    if (Engine* e = Engine::Current())
        if (UiSystem* ui = e->FindSystem<UiSystem>()) ui->RemoveCanvas(this);
}

// An ancestor canvas that is not live is skipped, so a canvas beneath it can still count as a
// root.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isLive()) return false;
    return true;
}

namespace {
const UiSystem::WorldProjection* Projection() {
    UiSystem* ui = Engine::CurrentSystem<UiSystem>();
    if (!ui || !ui->worldProjection()) return nullptr;
    return &ui->worldProjection();
}
}  // namespace

float Canvas::scale() const {
    if (renderMode == CanvasRenderMode::WorldSpace) {
        Vector2 a, b;
        // Measures the pixels covered by one canvas unit along x at the origin; 0 means a point
        // could not be projected.
        if (!CanvasToScreen({0, 0}, a) || !CanvasToScreen({1, 0}, b)) return 0.0f;
        return Vector2::Distance(a, b);
    }
    // The floor keeps size() and ScreenToCanvas from dividing by zero.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 1e-4f ? scaleFactor : 1e-4f;
    const Vector2 ref = referenceResolution;
    if (!(ref.x > 0) || !(ref.y > 0)) return 1.0f;
    const float byWidth = static_cast<float>(Screen::width()) / ref.x;
    const float byHeight = static_cast<float>(Screen::height()) / ref.y;
    if (scaleMode == CanvasScaleMode::Expand) return Mathf::Min(byWidth, byHeight);
    // Blends in log space so that doubling and halving weigh the same: factors 2 and 0.5 at a
    // match of 0.5 give 1, where a plain average would give 1.25.
    return std::exp2(Mathf::Lerp(std::log2(byWidth), std::log2(byHeight), matchWidthOrHeight));
}

Vector2 Canvas::size() const {
    if (renderMode == CanvasRenderMode::WorldSpace) {
        const RectTransform* rt = GetComponent<RectTransform>();
        return rt ? rt->sizeDelta : referenceResolution;
    }
    const float s = scale();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

bool Canvas::CanvasToScreen(Vector2 p, Vector2& screen) const {
    if (renderMode == CanvasRenderMode::WorldSpace) {
        const UiSystem::WorldProjection* project = Projection();
        if (!project) return false;
        Vector3 s;
        if (!(*project)(transform().TransformPoint({p.x, p.y, 0.0f}), s)) return false;
        screen = {s.x, s.y};
        return true;
    }
    const float s = scale();
    // Canvas y runs up and screen y runs down: at scale 2 on a screen 1080 pixels high, (100, 50)
    // becomes (200, 980).
    screen = {p.x * s, static_cast<float>(Screen::height()) - p.y * s};
    return true;
}

bool Canvas::ScreenToCanvas(Vector2 screen, Vector2& p) const {
    if (renderMode == CanvasRenderMode::WorldSpace) return false;
    const float s = scale();
    p = {screen.x / s, (static_cast<float>(Screen::height()) - screen.y) / s};
    return true;
}

// A world-space canvas that cannot be projected also gives 0, so 0 alone does not tell it from a
// screen canvas.
float Canvas::depth() const {
    if (renderMode != CanvasRenderMode::WorldSpace) return 0.0f;
    const UiSystem::WorldProjection* project = Projection();
    Vector3 s;
    if (!project || !(*project)(transform().position(), s)) return 0.0f;
    return s.z;
}

}  // namespace pb
