#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"
#include "platform/math/Rect.h"
#include "platform/ui/TextAnchor.h"

namespace pb {

class RectTransform;

/// Which way a layout group stacks its children.
enum class LayoutAxis : int {
    Horizontal = 0,  ///< left to right
    Vertical = 1,    ///< top to bottom
};

/// Stacks the active children that have RectTransforms in a row or a column (shop lists, option
/// rows), each keeping its own sizeDelta along the stacking axis, `spacing` apart, inside the
/// padding, with the block placed by `childAlignment`. On every layout pass it overwrites the
/// children's anchors and anchoredPosition (and their cross-axis size when `controlChildSize`,
/// which stretches them across the group). With `fitContent` the group's own sizeDelta along the
/// stacking axis follows the children (a scroll view's content).
class LayoutGroup : public Behaviour {
  public:
    LayoutAxis axis = LayoutAxis::Vertical;             ///< row or column
    float spacing = 0.0f;                               ///< canvas units between children
    float paddingLeft = 0.0f;                           ///< canvas units inside the left edge
    float paddingRight = 0.0f;                          ///< canvas units inside the right edge
    float paddingTop = 0.0f;                            ///< canvas units inside the top edge
    float paddingBottom = 0.0f;                         ///< canvas units inside the bottom edge
    TextAnchor childAlignment = TextAnchor::UpperLeft;  ///< where the block of children sits
    bool controlChildSize = false;                      ///< stretch children across the cross axis
    bool fitContent = false;                            ///< resize the group along the stacking axis to fit

    /// Reflection: every field above.
    static void Fields(Reflect<LayoutGroup>& r);

    /// Total size the children need along the stacking axis, padding included (canvas units).
    float ContentSize() const;
    /// Fits the group's own RectTransform (fitContent) given its parent's size.
    void FitSize(RectTransform& own, Vector2 parentSize) const;
    /// Places the children inside `rect` (the group's own frame).
    void Arrange(const Rect& rect) const;
};

}  // namespace pb
