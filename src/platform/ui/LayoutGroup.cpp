/*
 * Measures a group's children and places them along one axis. ContentSize gives the length they
 * need; FitSize turns it into the group's own sizeDelta, and Arrange uses it again to align the
 * block. FitSize has to run before the rectangle passed to Arrange is computed, or the children
 * are placed in the old size. Nothing is cached: each call gathers the children again.
 */
#include "platform/ui/LayoutGroup.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiParts.h"

namespace pb {

void LayoutGroup::Fields(Reflect<LayoutGroup>& r) {
    r.Field("axis", &LayoutGroup::axis)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("paddingLeft", &LayoutGroup::paddingLeft)
        .Field("paddingRight", &LayoutGroup::paddingRight)
        .Field("paddingTop", &LayoutGroup::paddingTop)
        .Field("paddingBottom", &LayoutGroup::paddingBottom)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("controlChildSize", &LayoutGroup::controlChildSize)
        .Field("fitContent", &LayoutGroup::fitContent);
}

namespace {
// The order of the transform's child list is the stacking order. Skipped children take neither
// room nor spacing.
std::vector<RectTransform*> Children(const GameObject& go) {
    std::vector<RectTransform*> out;
    for (Transform* t : go.transform().children())
        if (t->gameObject().activeInHierarchy())
            if (RectTransform* rt = UiParts::RectOf(t->gameObject())) out.push_back(rt);
    return out;
}
}  // namespace

float LayoutGroup::ContentSize() const {
    const bool vertical = axis == LayoutAxis::Vertical;
    const auto children = Children(*gameObject());
    float total = vertical ? paddingTop + paddingBottom : paddingLeft + paddingRight;
    for (const RectTransform* c : children)
        total += vertical ? c->sizeDelta.y : c->sizeDelta.x;
    // The check matters because size() is unsigned, and subtracting 1 from zero would wrap to a
    // huge count. Three children of 20 with spacing 5 and padding 10 at both ends need 90.
    if (!children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    return total;
}

void LayoutGroup::FitSize(RectTransform& own, Vector2 parentSize) const {
    if (!fitContent) return;
    const float total = ContentSize();
    // The rectangle's size is the anchor span plus sizeDelta, so the span is taken off. With
    // anchors at 0 and 1 in a parent 300 high, a total of 90 gives -210.
    if (axis == LayoutAxis::Vertical)
        own.sizeDelta.y = total - (own.anchorMax.y - own.anchorMin.y) * parentSize.y;
    else
        own.sizeDelta.x = total - (own.anchorMax.x - own.anchorMin.x) * parentSize.x;
}

void LayoutGroup::Arrange(const Rect& rect) const {
    const bool vertical = axis == LayoutAxis::Vertical;
    const auto children = Children(*gameObject());
    const float total = ContentSize();
    // These fractions share out the free space before the block. With height 200, total 90, top
    // padding 10 and vy 0.5, the cursor starts at -10 - 55 = -65; it is negative because y runs up
    // from the top edge.
    const float hx = AnchorX(childAlignment), vy = AnchorFromTop(childAlignment);
    const float availW = rect.width - paddingLeft - paddingRight;
    const float availH = rect.height - paddingTop - paddingBottom;
    // Children are anchored at the group's top-left corner (or stretched across).
    float cursor =
        vertical ? -paddingTop - (rect.height - total) * vy : paddingLeft + (rect.width - total) * hx;
    for (RectTransform* c : children) {
        const Vector2 size = c->sizeDelta;
        if (vertical) {
            // With both anchors on one edge the span is zero, so sizeDelta is the real height, as
            // ContentSize assumes.
            c->anchorMin.y = c->anchorMax.y = 1.0f;
            // Puts the child's top at the cursor, while anchoredPosition moves its pivot: at
            // cursor -65, a height of 20 and a centred pivot give -75.
            c->anchoredPosition.y = cursor - (1.0f - c->pivot.y) * size.y;
            if (controlChildSize) {
                c->anchorMin.x = 0.0f;
                c->anchorMax.x = 1.0f;
                c->sizeDelta.x = -(paddingLeft + paddingRight);
                // The pivot's rest point is already its fraction of the full width, so only the
                // uneven padding has to be offset. Padding 10 left and 30 right with pivot 0.5
                // gives -10.
                c->anchoredPosition.x = paddingLeft - c->pivot.x * (paddingLeft + paddingRight);
            } else {
                c->anchorMin.x = c->anchorMax.x = 0.0f;
                c->anchoredPosition.x = paddingLeft + (availW - size.x) * hx + c->pivot.x * size.x;
            }
            cursor -= size.y + spacing;
        } else {
            c->anchorMin.x = c->anchorMax.x = 0.0f;
            c->anchoredPosition.x = cursor + c->pivot.x * size.x;
            if (controlChildSize) {
                c->anchorMin.y = 0.0f;
                c->anchorMax.y = 1.0f;
                c->sizeDelta.y = -(paddingTop + paddingBottom);
                // The offset starts from the bottom padding because y runs up.
                c->anchoredPosition.y = paddingBottom - c->pivot.y * (paddingTop + paddingBottom);
            } else {
                c->anchorMin.y = c->anchorMax.y = 1.0f;
                c->anchoredPosition.y = -paddingTop - (availH - size.y) * vy - (1.0f - c->pivot.y) * size.y;
            }
            cursor += size.x + spacing;
        }
    }
}

}  // namespace pb
