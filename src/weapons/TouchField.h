#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace pb {

/// The screen-sized touch area of touch aiming: while a pointer that went down on it is held, `TouchDist`
/// is how far it moved this frame. Positions are screen pixels with y up from the bottom-left corner (the
/// same frame as Input's touches and mouse). Put it on a UI element that is a raycast target (an invisible
/// Image); the event system calls OnPointerDown/OnPointerUp, which are PointerPress/PointerRelease.
class TouchField : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  public:
    Vector2 TouchDist;          ///< pixels moved this frame (0 while not pressed), y up
    Vector2 PointerOld;         ///< last pointer position, pixels, y up
    int PointerId = 0;          ///< the pressing pointer's id (a finger id; -1 the mouse)
    bool Pressed = false;       ///< a pointer is held on the touch area
    float xRot = 0, yRot = 0;   ///< not used
    bool sensitiveJoy = false;  ///< sensitive mode (touchControl turns 1.6 times as far)

    /// Takes the saved sensitivity ("Sensitive" = 1) until the options set `sensitiveJoy`.
    void Awake() override;
    /// Measures this frame's movement. A PointerId that is a valid index into Input's touches reads that
    /// touch, anything else the mouse (so the desktop drags with the mouse).
    void Update() override;
    /// A hidden touch area lets go (it would get no pointer-up).
    void OnDisable() override;

    /// Pointer down: pressed, remembers the pointer's id and position.
    void PointerPress(const PointerEventData& event);
    /// Pointer up: no longer pressed.
    void PointerRelease(const PointerEventData& event);
    /// The event system's pointer-down: PointerPress.
    void OnPointerDown(const PointerEventData& event) override { PointerPress(event); }
    /// The event system's pointer-up: PointerRelease.
    void OnPointerUp(const PointerEventData& event) override { PointerRelease(event); }

    static void Fields(Reflect<TouchField>& r);
};

}  // namespace pb
