#pragma once
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace pb {

class GameObject;
class RectTransform;

/// What a pointer handler is told: one pointer (a finger, the mouse, or the automation console),
/// in screen pixels with the origin at the top-left and y down. Valid during the call only.
struct PointerEventData {
    int pointerId = 0;            ///< which pointer (EventSystem::kMousePointer, a finger id, the console)
    Vector2 position;             ///< where the pointer is now
    Vector2 delta;                ///< movement since this pointer's previous event
    Vector2 pressPosition;        ///< where it went down
    Vector2 scrollDelta;          ///< wheel notches for OnScroll (+y: away from the user)
    Ref<GameObject> hit;          ///< the object under the pointer (its topmost raycast target), if any
    Ref<GameObject> pressTarget;  ///< the object that took the press (down or click handler), if any
    bool dragging = false;        ///< a drag has begun (the pointer moved past the drag threshold)

    /// `position` in the frame of `rect` (canvas units, +y up); false when it has no layout.
    bool LocalPosition(const RectTransform& rect, Vector2& local) const;
    /// `delta` in the frame of `rect` (canvas units, +y up); zero when it has no layout.
    Vector2 LocalDelta(const RectTransform& rect) const;
};

}  // namespace pb
