#pragma once
#include "platform/math/Vector3.h"

namespace pb {

/// An axis-aligned box in world units: a centre and the half size along each world axis.
struct Bounds {
    Vector3 center;   ///< middle of the box (world)
    Vector3 extents;  ///< half the size along x, y, z (never negative)

    /// The whole size along each axis.
    Vector3 size() const { return extents * 2.0f; }
    /// The corner with the smallest coordinates.
    Vector3 min() const { return center - extents; }
    /// The corner with the largest coordinates.
    Vector3 max() const { return center + extents; }
    /// Whether `p` lies inside or on the box.
    bool Contains(const Vector3& p) const {
        return Mathf::Abs(p.x - center.x) <= extents.x && Mathf::Abs(p.y - center.y) <= extents.y &&
               Mathf::Abs(p.z - center.z) <= extents.z;
    }
    /// The box spanned by two corners (in any order).
    static Bounds FromMinMax(const Vector3& a, const Vector3& b) {
        const Vector3 lo = Vector3::Min(a, b);
        const Vector3 hi = Vector3::Max(a, b);
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
};

}  // namespace pb
