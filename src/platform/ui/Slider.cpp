/*
 * Turns pointer positions into a value and the value into anchors for the fill and the handle. A
 * press or drag is measured along the track as 0..1 and goes through SetNormalizedValue to
 * SetValue, which clamps it and notifies on a real change. PreLayout goes the other way, from the
 * stored value to the anchors, and notifies nobody.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace pb {

void Slider::Fields(Reflect<Slider>& r) {
    r.Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue);
}

float Slider::Clamp(float v) const {
    // Accepts limits given in either order.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // Infinities and NaN become the lower limit, so they never reach the stored value from here.
    if (!std::isfinite(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    // Rounding can step outside the limits, so it is clamped again to the whole numbers inside: in
    // 0.5..3.5, 3.5 rounds to 4 and comes back to 3.
    if (wholeNumbers) v = Mathf::Clamp(std::round(v), std::ceil(lo), std::floor(hi));
    return v;
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamp(v);
}

void Slider::SetValue(float v) {
    const float next = Clamp(v);
    // Compared after clamping, so dragging within one whole step or beyond the end does not notify
    // again.
    if (next == value) return;
    value = next;
    const Value arg(value);
    InvokeBindings(onValueChanged, &arg, "Slider " + gameObject()->Path(), "onValueChanged");
    // Running over a copy lets a listener add or clear listeners during the loop.
    const auto copy = listeners_;
    for (const auto& fn : copy)
        fn(value);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Works for a falling range as well: from 10 to 0, a value of 4 gives 0.6.
    return Mathf::Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t));
}

void Slider::AddListener(std::function<void(float)> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void Slider::SetFromPointer(const PointerEventData& event) {
    RectTransform* track = nullptr;
    auto parentRect = [](RectTransform* rt) -> RectTransform* {
        if (!rt || !rt->gameObject()->transform().parent()) return nullptr;
        return rt->gameObject()->transform().parent()->gameObject().GetComponent<RectTransform>();
    };
    track = parentRect(handleRect.get());
    if (!track) track = parentRect(fillRect.get());
    if (!track) track = GetComponent<RectTransform>();
    Vector2 local;
    if (!track || !event.LocalPosition(*track, local)) return;
    const Rect& r = track->rect();
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    // On a track from -100 with a width of 200, a pointer at 50 gives 0.75, or 0.25 once a
    // reversed direction flips it. A track without length gives 0 before the flip.
    float t = vertical ? (r.height != 0 ? (local.y - r.y) / r.height : 0)
                       : (r.width != 0 ? (local.x - r.x) / r.width : 0);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& event) {
    // Must run first, because it decides whether this press is taken.
    Selectable::OnPointerDown(event);
    if (PressedBy(event.pointerId)) SetFromPointer(event);
}

void Slider::OnDrag(const PointerEventData& event) {
    // Checked again because the control may be switched off while held.
    if (PressedBy(event.pointerId) && IsInteractable()) SetFromPointer(event);
}

void Slider::PreLayout() {
    // `value` and the limits are public and may have been written directly.
    value = Clamp(value);
    const float t = normalizedValue();
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reverse =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // At 0.3 a reversed fill spans 0.7 to 1, so it grows from the far end.
        if (reverse)
            lo[axis] = 1.0f - t;
        else
            hi[axis] = t;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        lo[axis] = hi[axis] = reverse ? 1.0f - t : t;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

}  // namespace pb
