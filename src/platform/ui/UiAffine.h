#pragma once
#include <cmath>

#include "platform/math/Vector2.h"

namespace pb {

/// A 2D affine map (rotation, scale, shear, translation) used by the UI to place rectangles:
/// p' = (a·x + c·y + tx, b·x + d·y + ty). A plain value; the default is the identity.
struct UiAffine {
    float a = 1, b = 0, c = 0, d = 1;  ///< the linear part, column-major (a, b) is the image of x
    float tx = 0, ty = 0;              ///< translation

    /// Moves by `t`.
    static UiAffine Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    /// Scales by `s` then turns counter-clockwise by `degrees` (about the origin).
    static UiAffine RotateScale(float degrees, Vector2 s) {
        const float r = degrees * Mathf::Deg2Rad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, 0, 0};
    }
    /// Scales x and y independently and then moves by `t`.
    static UiAffine ScaleTranslate(Vector2 s, Vector2 t) { return {s.x, 0, 0, s.y, t.x, t.y}; }

    /// Maps a point.
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Maps a direction (no translation).
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    /// Area scale of the linear part (negative when it mirrors).
    float Determinant() const { return a * d - b * c; }
    /// The average length scale (sqrt of |determinant|): how many output units one input unit spans.
    float UniformScale() const { return std::sqrt(std::fabs(Determinant())); }
    /// True when rectangles stay axis-aligned (no rotation or shear).
    bool IsAxisAligned() const { return std::fabs(b) < 1e-6f && std::fabs(c) < 1e-6f; }
    /// The inverse map; a degenerate map (determinant ~0) gives false and leaves `out` alone.
    bool Inverse(UiAffine& out) const {
        const float det = Determinant();
        if (std::fabs(det) < 1e-12f) return false;
        const float id = 1.0f / det;
        out.a = d * id;
        out.b = -b * id;
        out.c = -c * id;
        out.d = a * id;
        out.tx = -(out.a * tx + out.c * ty);
        out.ty = -(out.b * tx + out.d * ty);
        return true;
    }
};

/// Composition: (x * y).Apply(p) == x.Apply(y.Apply(p)).
inline UiAffine operator*(const UiAffine& x, const UiAffine& y) {
    return {x.a * y.a + x.c * y.b, x.b * y.a + x.d * y.b,          x.a * y.c + x.c * y.d,
            x.b * y.c + x.d * y.d, x.a * y.tx + x.c * y.ty + x.tx, x.b * y.tx + x.d * y.ty + x.ty};
}

}  // namespace pb
