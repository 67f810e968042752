/*
 * Keeps an element's placement fields and answers queries from its last layout. SetLayout stores
 * the results with the number of their pass, and hasLayout compares that with the current pass, so
 * old results lapse without being cleared. Screen queries go through canvas() for this check, then
 * map from the element's frame to the canvas and on to the screen, or back through the inverse.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace pb {

void RectTransform::Fields(Reflect<RectTransform>& r) {
    r.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {-2 * inset, -2 * inset};
}

void RectTransform::SetSize(Vector2 size) {
    // With anchors at 0 and 1 in a parent 300 wide, a size of 100 gives -200. When the anchors
    // coincide the parent size drops out, so no earlier layout pass is needed.
    sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * parentSize_.x,
                 size.y - (anchorMax.y - anchorMin.y) * parentSize_.y};
}

bool RectTransform::hasLayout() const {
    const UiSystem* ui = Engine::CurrentSystem<UiSystem>();
    // Pass 0 marks an element that was never laid out, so it is ruled out before the comparison.
    return ui && pass_ != 0 && pass_ == ui->layoutPass() && canvas_.get() != nullptr;
}

Canvas* RectTransform::canvas() const {
    return hasLayout() ? canvas_.get() : nullptr;
}

void RectTransform::SetLayout(const UiAffine& toCanvas, const Rect& rect, Vector2 parentSize, Canvas* canvas,
                              unsigned pass) {
    toCanvas_ = toCanvas;
    rect_ = rect;
    parentSize_ = parentSize;
    canvas_ = canvas;
    pass_ = pass;
}

bool RectTransform::GetScreenCorners(Vector2 out[4]) const {
    const Canvas* c = canvas();
    if (!c) return false;
    const Vector2 local[4] = {{rect_.xMin(), rect_.yMin()},
                              {rect_.xMin(), rect_.yMax()},
                              {rect_.xMax(), rect_.yMax()},
                              {rect_.xMax(), rect_.yMin()}};
    for (int i = 0; i < 4; ++i)
        if (!c->CanvasToScreen(toCanvas_.Apply(local[i]), out[i])) return false;
    return true;
}

Rect RectTransform::screenRect() const {
    Vector2 corners[4];
    if (!GetScreenCorners(corners)) return {};
    // Rotation and the flip to y down can make any corner the extreme one, so all are compared.
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& p : corners) {
        lo = Vector2::Min(lo, p);
        hi = Vector2::Max(hi, p);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
    Vector2 out;
    // Failure isn't reported here; check hasLayout() first where it matters.
    if (const Canvas* c = canvas()) c->CanvasToScreen(toCanvas_.Apply(local), out);
    return out;
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    const Canvas* c = canvas();
    Vector2 p;
    UiAffine inverse;
    // The inverse can fail when the mapping has collapsed, as with a zero scale. The output is
    // written only on success.
    if (!c || !c->ScreenToCanvas(screen, p) || !toCanvas_.Inverse(inverse)) return false;
    local = inverse.Apply(p);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenPointToLocal(screen, local) && rect_.Contains(local);
}

}  // namespace pb
