#pragma once
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"

namespace pb {

/// An axis-aligned rectangle: corner (x, y) and size (width, height), in whatever 2D units the
/// caller uses (pixels, UI units). +y is up unless the caller's space says otherwise.
struct Rect {
    float x = 0.0f;       ///< Left edge (the corner with the smallest x when width >= 0).
    float y = 0.0f;       ///< Bottom edge (the corner with the smallest y when height >= 0).
    float width = 0.0f;   ///< Extent along x; may be negative.
    float height = 0.0f;  ///< Extent along y; may be negative.

    /// The rectangle spanning [xmin, xmax] x [ymin, ymax].
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    /// x.
    constexpr float xMin() const { return x; }
    /// x + width.
    constexpr float xMax() const { return x + width; }
    /// y.
    constexpr float yMin() const { return y; }
    /// y + height.
    constexpr float yMax() const { return y + height; }
    /// The middle point.
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// (x, y).
    constexpr Vector2 position() const { return {x, y}; }
    /// (width, height).
    constexpr Vector2 size() const { return {width, height}; }

    /// Whether p lies inside. The low edges count as inside and the high edges do not, so
    /// rectangles that share an edge never both contain a point. Negative sizes are handled
    /// (the rectangle is the same as its flipped form).
    constexpr bool Contains(const Vector2& p) const {
        const float x0 = Mathf::Min(xMin(), xMax()), x1 = Mathf::Max(xMin(), xMax());
        const float y0 = Mathf::Min(yMin(), yMax()), y1 = Mathf::Max(yMin(), yMax());
        return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
    }
    /// Whether the two rectangles share some area (touching edges do not count).
    constexpr bool Overlaps(const Rect& o) const {
        const float ax0 = Mathf::Min(xMin(), xMax()), ax1 = Mathf::Max(xMin(), xMax());
        const float ay0 = Mathf::Min(yMin(), yMax()), ay1 = Mathf::Max(yMin(), yMax());
        const float bx0 = Mathf::Min(o.xMin(), o.xMax()), bx1 = Mathf::Max(o.xMin(), o.xMax());
        const float by0 = Mathf::Min(o.yMin(), o.yMax()), by1 = Mathf::Max(o.yMin(), o.yMax());
        return ax0 < bx1 && bx0 < ax1 && ay0 < by1 && by0 < ay1;
    }
};

/// Exactly equal corners and sizes.
constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
/// Not operator==.
constexpr bool operator!=(const Rect& a, const Rect& b) {
    return !(a == b);
}

}  // namespace pb
