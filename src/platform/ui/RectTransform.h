#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/ui/UiAffine.h"

namespace pb {

class Canvas;

/// Where a UI element sits inside its parent's rectangle, in canvas units (+y up):
/// the anchors are fractions of the parent rectangle (0,0 bottom-left, 1,1 top-right); the
/// element's pivot is placed at the point between the anchors given by `pivot`, moved by
/// `anchoredPosition`; its size is the anchor span plus `sizeDelta`. The object's Transform adds
/// its local scale (x, y) and its z rotation about the pivot; its position is not used.
/// An object under a Canvas without a RectTransform fills its parent.
/// The layout results (rect, screen rect, corners) are filled by the UI system on each layout
/// pass (every frame before Update and before the draw list is built; UiSystem::RefreshLayout
/// does it on demand) and read as "no layout" while the element is inactive or outside any
/// enabled canvas.
class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};      ///< parent fractions, bottom-left anchor
    Vector2 anchorMax{0.5f, 0.5f};      ///< parent fractions, top-right anchor
    Vector2 pivot{0.5f, 0.5f};          ///< fractions of this rectangle
    Vector2 anchoredPosition{0, 0};     ///< canvas units, pivot offset from the anchor point
    Vector2 sizeDelta{100.0f, 100.0f};  ///< canvas units added to the anchor span

    /// Reflection: the five placement fields.
    static void Fields(Reflect<RectTransform>& r);

    /// Anchors at the parent's corners and no offsets: the element fills its parent (minus `inset`
    /// canvas units on every side).
    void Stretch(float inset = 0);
    /// Changes sizeDelta so the rectangle gets `size` canvas units with the current anchors (uses the
    /// parent size of the last layout pass).
    void SetSize(Vector2 size);

    /// True when the latest layout pass placed this element (active, under an enabled canvas).
    bool hasLayout() const;
    /// The rectangle in its own frame (canvas units, origin at the pivot, +y up).
    const Rect& rect() const { return rect_; }
    /// Size of rect().
    Vector2 size() const { return rect_.size(); }
    /// Maps this element's own frame to its root canvas's frame (canvas units).
    const UiAffine& localToCanvas() const { return toCanvas_; }
    /// The root canvas that put this element on screen; nullptr without a layout.
    Canvas* canvas() const;
    /// The four corners in screen pixels (origin top-left, y down), in the order bottom-left,
    /// top-left, top-right, bottom-right of the element. False without a layout (or when a world
    /// canvas corner cannot be projected).
    bool GetScreenCorners(Vector2 out[4]) const;
    /// The screen-pixel bounds of the corners (x, y = top-left corner; y down); empty without a layout.
    Rect screenRect() const;
    /// A point of this element's own frame in screen pixels.
    Vector2 LocalToScreen(Vector2 local) const;
    /// Maps a screen point (pixels, y down) into this element's frame; false without a layout or
    /// on a world-space canvas.
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    /// Whether the screen point falls inside the rectangle.
    bool ContainsScreenPoint(Vector2 screen) const;
    /// Size of the parent rectangle at the last layout pass (canvas units).
    Vector2 parentSize() const { return parentSize_; }

    /// Called by the layout pass: records the placement of this pass.
    void SetLayout(const UiAffine& toCanvas, const Rect& rect, Vector2 parentSize, Canvas* canvas,
                   unsigned pass);

  private:
    UiAffine toCanvas_;
    Rect rect_;
    Vector2 parentSize_;
    Ref<Canvas> canvas_;
    unsigned pass_ = 0;
};

}  // namespace pb
