/*
 * Turns a held pointer into a per-frame movement: a press stores the starting point, and each
 * Update takes the difference from the last point and moves that point on.
 */
#include "weapons/TouchField.h"

#include "persist/sm.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"

namespace pb {

void TouchField::Awake() {
    sensitiveJoy = sm::Load().Sensitive == 1;
}

void TouchField::Update() {
    if (!Pressed) {
        TouchDist = Vector2::zero;
        return;
    }
    // A mouse press has id -1, fails the range test and reads the mouse position.
    const Vector2 now = PointerId >= 0 && PointerId < Input::touchCount()
                            ? Input::GetTouch(PointerId).position
                            : Input::mousePosition();
    TouchDist = now - PointerOld;
    // Without this step the distance would be counted from the press again each frame.
    PointerOld = now;
}

void TouchField::OnDisable() {
    Pressed = false;
    TouchDist = Vector2::zero;
}

void TouchField::PointerPress(const PointerEventData& event) {
    Pressed = true;
    PointerId = event.pointerId;
    // Pointer events run y down; touches and the mouse y up.
    PointerOld = {event.position.x, static_cast<float>(Screen::height()) - event.position.y};
}

void TouchField::PointerRelease(const PointerEventData& /*event*/) {
    // TouchDist keeps its last value until the next Update zeroes it.
    Pressed = false;
}

void TouchField::Fields(Reflect<TouchField>& r) {
    r.Field("TouchDist", &TouchField::TouchDist)
        .Field("PointerOld", &TouchField::PointerOld)
        .Field("PointerId", &TouchField::PointerId)
        .Field("Pressed", &TouchField::Pressed)
        .Field("xRot", &TouchField::xRot)
        .Field("yRot", &TouchField::yRot)
        .Field("sensitiveJoy", &TouchField::sensitiveJoy);
}

}  // namespace pb
