/*
 * Converts pointer positions from window units to drawable pixels, multiplying each axis by its
 * own drawable-to-window ratio.
 */
#include "platform/input/PointerMapping.h"

namespace pb {

Vector2 PointerMapping::Scale(Vector2 windowSize, Vector2 drawableSize) {
    // The negated comparisons also catch NaN, and a zero window size never reaches the divisions.
    if (!(windowSize.x > 0) || !(windowSize.y > 0) || !(drawableSize.x > 0) || !(drawableSize.y > 0))
        return {1, 1};
    return {drawableSize.x / windowSize.x, drawableSize.y / windowSize.y};
}

Vector2 PointerMapping::WindowToDrawable(Vector2 windowPoint, Vector2 windowSize, Vector2 drawableSize) {
    const Vector2 s = Scale(windowSize, drawableSize);
    return {windowPoint.x * s.x, windowPoint.y * s.y};
}

}  // namespace pb
