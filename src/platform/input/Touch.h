#pragma once
#include "platform/math/Vector2.h"

namespace pb {

/// Where a finger is in its life, as seen by one frame.
enum class TouchPhase {
    Began,       ///< the finger went down this frame
    Moved,       ///< the finger moved this frame
    Stationary,  ///< the finger is down and did not move this frame
    Ended,       ///< the finger was lifted this frame (the touch is gone next frame)
    Canceled,    ///< the touch was cut off (the window lost focus); gone next frame
};

/// One finger on the screen during this frame. A value copy: read it again each frame.
struct Touch {
    /// Small stable number of this finger while it is down: the lowest index not used by another finger
    /// when it went down (0 for the first finger, 1 for a second one held with it, …).
    int fingerId = 0;
    /// Position in screen pixels, origin at the bottom-left corner, y up.
    Vector2 position;
    /// Movement since the last frame in pixels (y up); zero in the Began frame.
    Vector2 deltaPosition;
    /// Phase in this frame.
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace pb
