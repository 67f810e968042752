#pragma once
#include "platform/math/Vector2.h"

namespace pb {

/// Pointer coordinates from the windowing system to screen pixels. The platform reports mouse positions in
/// window units, while the screen (Screen, the UI, the renderer) counts pixels of the drawable back buffer;
/// on a high-density display one window unit is two (or 1.5, …) pixels.
class PointerMapping {
  public:
    /// `windowPoint` (window units, y down) in drawable pixels (y down), given the window's size in window
    /// units and its drawable size in pixels. A size that is not positive maps one to one.
    static Vector2 WindowToDrawable(Vector2 windowPoint, Vector2 windowSize, Vector2 drawableSize);
    /// Drawable pixels per window unit along x and y; (1, 1) when either size is not positive.
    static Vector2 Scale(Vector2 windowSize, Vector2 drawableSize);
};

}  // namespace pb
