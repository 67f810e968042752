/*
 * Moves a content rectangle beneath a viewport by drag, wheel, glide and spring-back. Offset
 * compares the rectangles from Bounds and says how far a planned move overshoots, and MoveContent
 * applies the result to the content's anchoredPosition. Bounds works from the last layout plus
 * whatever the content has moved since, so PreLayout must record the position each layout starts
 * from. LateUpdate gathers velocity during a drag and spends it afterwards.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace pb {

void ScrollRect::Fields(Reflect<ScrollRect>& r) {
    r.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

void ScrollRect::OnEnable() {
    if (Engine* e = Engine::Current()) e->System<UiSystem>().AddScrollRect(this);
}

void ScrollRect::OnDisable() {
    // With the drag dropped, further OnDrag calls do nothing until a new OnBeginDrag succeeds.
    dragging_ = false;
    velocity_ = {};
    if (Engine* e = Engine::Current())
        if (UiSystem* ui = e->FindSystem<UiSystem>()) ui->RemoveScrollRect(this);
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

// Takes the content's corners through canvas space into the viewport's frame and boxes them there,
// so scaled or rotated content still gets upright bounds. The outputs count only when this returns
// true; it fails before the first layout and when the viewport's transform has no inverse.
bool ScrollRect::Bounds(Vector2& cmin, Vector2& cmax, Vector2& vmin, Vector2& vmax) const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v || !c->hasLayout() || !v->hasLayout()) return false;
    UiAffine toView;
    if (!v->localToCanvas().Inverse(toView)) return false;
    const UiAffine map = toView * c->localToCanvas();
    const Rect& r = c->rect();
    const Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    cmin = cmax = map.Apply(corners[0]);
    for (const Vector2& p : corners) {
        cmin = Vector2::Min(cmin, map.Apply(p));
        cmax = Vector2::Max(cmax, map.Apply(p));
    }
    // The content may have moved since that layout.
    const Vector2 moved = c->anchoredPosition - laidContentPos_;
    // anchoredPosition is in the parent's units, and the content is a direct child of the
    // viewport, so the difference can be added as it is.
    cmin += moved;
    cmax += moved;
    vmin = v->rect().position();
    vmax = vmin + v->rect().size();
    // Content smaller than the view counts as view-sized, around its pivot (a short list stays at the top).
    for (int axis = 0; axis < 2; ++axis) {
        const float size = cmax[axis] - cmin[axis], view = vmax[axis] - vmin[axis];
        if (size < view) {
            // With a view of 300, content of 100 and a pivot of 1, the minimum drops by 200 and
            // the maximum stays put.
            const float grow = view - size;
            cmin[axis] -= grow * c->pivot[axis];
            cmax[axis] += grow * (1.0f - c->pivot[axis]);
        }
    }
    return true;
}

// Tests the content as if already moved by `delta`. Content at -50..350 over a view of 0..300,
// moved by 80, would start at 30, so the answer is -30. Bounds makes the content at least
// view-sized, so only one edge can be short per axis.
Vector2 ScrollRect::Offset(Vector2 delta) const {
    Vector2 cmin, cmax, vmin, vmax, off;
    if (movementType == ScrollMovement::Unrestricted || !Bounds(cmin, cmax, vmin, vmax)) return off;
    const bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) continue;
        const float lo = cmin[axis] + delta[axis], hi = cmax[axis] + delta[axis];
        if (lo > vmin[axis])
            off[axis] = vmin[axis] - lo;
        else if (hi < vmax[axis])
            off[axis] = vmax[axis] - hi;
    }
    return off;
}

void ScrollRect::MoveContent(Vector2 delta) {
    if (RectTransform* c = content.get()) {
        if (!horizontal) delta.x = 0;
        if (!vertical) delta.y = 0;
        c->anchoredPosition += delta;
    }
}

void ScrollRect::PreLayout() {
    RectTransform* c = content.get();
    if (!c) return;
    // Clamped content never leaves its limits (the wheel and code included); elastic content is
    // pulled back in LateUpdate.
    if (movementType == ScrollMovement::Clamped) {
        const Vector2 off = Offset({0, 0});
        if (off.x != 0 || off.y != 0) {
            MoveContent(off);
            // Only the axis that hit its limit loses speed; a glide along the other goes on.
            if (off.x != 0) velocity_.x = 0;
            if (off.y != 0) velocity_.y = 0;
        }
    }
    // Must come after the clamp: the coming layout uses the corrected position, and an older one
    // here would make Bounds add the correction twice.
    laidContentPos_ = c->anchoredPosition;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    // Also keeps the drag speed below from dividing by zero.
    if (dt <= 0) return;
    if (dragging_) {
        if (inertia) {
            const Vector2 now = (c->anchoredPosition - prevPosition_) / dt;
            // Blends towards the latest speed, by 0.2 for a 0.02 s frame, so one uneven frame does
            // not decide the throw.
            velocity_ = Vector2::Lerp(velocity_, now, dt * 10.0f);
        }
        prevPosition_ = c->anchoredPosition;
        return;
    }
    const Vector2 off = Offset({0, 0});
    Vector2 pos = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        if (movementType == ScrollMovement::Elastic && off[axis] != 0) {
            // Spring back to the edge.
            float speed = velocity_[axis];
            // The target is the edge itself, `off` away from here. This branch runs with inertia
            // off too, since springing back does not depend on it.
            pos[axis] =
                Mathf::SmoothDamp(pos[axis], pos[axis] + off[axis], speed, std::max(0.01f, elasticity),
                                  std::numeric_limits<float>::infinity(), dt);
            velocity_[axis] = std::fabs(speed) < 1.0f ? 0.0f : speed;
        } else if (inertia) {
            // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a speed
            // of 1000 is down to 135 after one second. Speeds under 1 are cut to zero so that the
            // glide ends.
            velocity_[axis] *= std::pow(Mathf::Clamp01(decelerationRate), dt);
            if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0;
            pos[axis] += velocity_[axis] * dt;
        } else {
            velocity_[axis] = 0;
        }
    }
    if (!horizontal) velocity_.x = 0;
    if (!vertical) velocity_.y = 0;
    MoveContent(pos - c->anchoredPosition);
    prevPosition_ = c->anchoredPosition;
}

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 cmin, cmax, vmin, vmax, out;
    if (!Bounds(cmin, cmax, vmin, vmax)) return out;
    for (int axis = 0; axis < 2; ++axis) {
        // `room` is the distance the content can travel. Content of 1000 in a view of 300 has 700,
        // and a minimum 350 below the view's gives 0.5.
        const float room = (cmax[axis] - cmin[axis]) - (vmax[axis] - vmin[axis]);
        out[axis] = room > 1e-4f ? Mathf::Clamp01((vmin[axis] - cmin[axis]) / room) : 0.0f;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    Vector2 cmin, cmax, vmin, vmax, delta;
    if (!Bounds(cmin, cmax, vmin, vmax)) return;
    for (int axis = 0; axis < 2; ++axis) {
        const float room = (cmax[axis] - cmin[axis]) - (vmax[axis] - vmin[axis]);
        // Inverse of normalizedPosition: 1 with a room of 700 puts the content's minimum 700 below
        // the view's, so the top edges meet. An axis without room stays where it is.
        if (room > 1e-4f) delta[axis] = (vmin[axis] - Mathf::Clamp01(p[axis]) * room) - cmin[axis];
    }
    MoveContent(delta);
    velocity_ = {};
}

namespace {
/// How far content dragged `over` units past its edge actually goes: less the farther it is pulled.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result approaches viewSize but never reaches it. In a view of 300, a pull of 100 past
    // the edge shows as about 46.
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(over);
}
}  // namespace

void ScrollRect::OnPointerDown(const PointerEventData&) {
    // Stops a glide at once, but an elastic spring-back carries on until OnBeginDrag sets
    // dragging_.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
    RectTransform* v = viewRect();
    RectTransform* c = content.get();
    // Measured from where the finger went down, so the content keeps up with it exactly.
    if (!v || !c || !v->ScreenPointToLocal(event.pressPosition, pointerStart_)) return;
    dragging_ = true;
    velocity_ = {};
    contentStart_ = c->anchoredPosition;
    prevPosition_ = c->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    RectTransform* v = viewRect();
    RectTransform* c = content.get();
    Vector2 local;
    if (!dragging_ || !v || !c || !event.LocalPosition(*v, local)) return;
    // Worked out from the start of the drag rather than the previous event, so the rubber
    // resistance applied below does not pile up.
    Vector2 pos = contentStart_ + (local - pointerStart_);
    if (!horizontal) pos.x = c->anchoredPosition.x;
    if (!vertical) pos.y = c->anchoredPosition.y;
    const Vector2 off = Offset(pos - c->anchoredPosition);
    if (movementType != ScrollMovement::Unrestricted) {
        // First puts the content on the edge. `off` points back inside, so subtracting its rubber
        // part moves outwards again: an overshoot of 100 in a view of 300 ends about 46 past the
        // edge.
        pos += off;
        if (movementType == ScrollMovement::Elastic) {
            const Vector2 view = v->rect().size();
            if (off.x != 0) pos.x -= RubberDelta(off.x, std::fabs(view.x));
            if (off.y != 0) pos.y -= RubberDelta(off.y, std::fabs(view.y));
        }
    }
    MoveContent(pos - c->anchoredPosition);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    // velocity_ is kept, and LateUpdate glides on with it.
    dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEventData& event) {
    Vector2 d = event.scrollDelta;
    // Only one axis scrolls: the wheel's vertical turn drives a horizontal-only view.
    if (horizontal && !vertical && d.x == 0) d.x = d.y;
    // A positive vertical turn lowers the content, which brings what lies above into view.
    Vector2 move{d.x * scrollSensitivity, -d.y * scrollSensitivity};
    if (horizontal && !vertical) move = {d.x * scrollSensitivity, 0};
    // Elastic content stops at the edge here too: a move of 40 with 15 left gets -25 back and ends
    // as 15.
    if (movementType != ScrollMovement::Unrestricted) move += Offset(move);
    MoveContent(move);
    velocity_ = {};
}

}  // namespace pb
