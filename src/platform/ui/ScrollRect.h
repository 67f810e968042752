#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"
#include "platform/math/Vector2.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IScrollHandler.h"

namespace pb {

class RectTransform;

/// How far a scroll view's content may move.
enum class ScrollMovement : int {
    Unrestricted = 0,  ///< anywhere
    Elastic = 1,       ///< past the edges while dragged, springing back after
    Clamped = 2,       ///< never past the edges
};

/// A scroll view: dragging (or the mouse wheel) over it moves `content` (a child of `viewport`)
/// along the enabled axes; what falls outside the viewport is clipped and takes no pointers.
/// `viewport` defaults to the scroll view's own object. A press on a button inside that turns
/// into a drag scrolls instead of clicking. Positions are applied before each layout pass, so
/// they show on screen in the same frame.
class ScrollRect : public Behaviour,
                   public IPointerDownHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    Ref<RectTransform> content;                             ///< what moves (a direct child of the viewport)
    Ref<RectTransform> viewport;                            ///< what clips (empty: this object)
    bool horizontal = false;                                ///< scrolls sideways
    bool vertical = true;                                   ///< scrolls up and down
    ScrollMovement movementType = ScrollMovement::Elastic;  ///< limits at the edges
    float elasticity = 0.1f;                                ///< seconds to spring back (Elastic)
    bool inertia = true;                                    ///< keep gliding after a drag
    float decelerationRate = 0.135f;                        ///< velocity kept after one second of gliding
    float scrollSensitivity = 40.0f;                        ///< canvas units per wheel notch

    /// Reflection: every field above.
    static void Fields(Reflect<ScrollRect>& r);

    /// Joins the UI system (clipping, positions before layout).
    void OnEnable() override;
    /// Leaves it and stops moving.
    void OnDisable() override;
    /// Glides (inertia) and springs back (elastic), in real time.
    void LateUpdate() override;

    /// Scroll position: 0 = left/bottom edge, 1 = right/top edge (per axis; 0 when the content fits).
    Vector2 normalizedPosition() const;
    /// Scrolls to a normalized position (see normalizedPosition).
    void SetNormalizedPosition(Vector2 p);
    /// Content speed in canvas units per second (inertia).
    Vector2 velocity() const { return velocity_; }
    /// Stops the glide.
    void StopMovement() { velocity_ = {}; }
    /// Whether a pointer is dragging it.
    bool isDragging() const { return dragging_; }
    /// The object whose rectangle clips the content.
    RectTransform* viewRect() const;

    /// Called by the UI system before each layout pass: keeps the content inside its limits.
    void PreLayout();

    /// Pointer handling (called by the event system).
    void OnPointerDown(const PointerEventData& event) override;
    /// See OnPointerDown.
    void OnBeginDrag(const PointerEventData& event) override;
    /// See OnPointerDown.
    void OnDrag(const PointerEventData& event) override;
    /// See OnPointerDown.
    void OnEndDrag(const PointerEventData& event) override;
    /// See OnPointerDown.
    void OnScroll(const PointerEventData& event) override;

  private:
    /// Content bounds and view bounds in the viewport's frame, from the last layout.
    bool Bounds(Vector2& contentMin, Vector2& contentMax, Vector2& viewMin, Vector2& viewMax) const;
    /// How far the content must move to be back inside its limits.
    Vector2 Offset(Vector2 delta) const;
    void MoveContent(Vector2 delta);

    Vector2 velocity_;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 prevPosition_;
    Vector2 laidContentPos_;
    bool dragging_ = false;
};

}  // namespace pb
