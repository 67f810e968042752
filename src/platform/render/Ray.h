#pragma once
#include "platform/math/Vector3.h"

namespace pb {

/// A half line: starts at `origin` and runs along `direction` (unit length when made by a
/// camera). Positions in metres, world space.
struct Ray {
    Vector3 origin;     ///< where it starts
    Vector3 direction;  ///< which way it runs

    /// The point `distance` metres along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace pb
