#pragma once
#include <vector>

#include "platform/math/Vector3.h"

namespace pb {

/// A collider's geometry in its object's local frame, before the object's scale: what the physics
/// world builds a shape from. Colliders hand it out; the world rebuilds the shape whenever it
/// differs from the one it built last.
struct ColliderShape {
    /// Which primitive the fields describe.
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;        ///< the primitive
    Vector3 center;               ///< offset of the shape's middle from the object's origin (local)
    Vector3 size = Vector3::one;  ///< Box: full size along local x, y, z
    float radius = 0.5f;          ///< Sphere, Capsule
    float height = 2.0f;          ///< Capsule: end to end, caps included
    int direction = 1;            ///< Capsule: its long axis, 0 = x, 1 = y, 2 = z
    /// Mesh: local vertices and triangle corner indices (three per triangle); owned by the collider
    /// and valid while it lives. `meshRevision` changes whenever they do.
    const std::vector<Vector3>* vertices = nullptr;
    const std::vector<int>* indices = nullptr;
    unsigned meshRevision = 0;

    /// Same geometry (mesh data compared by revision).
    friend bool operator==(const ColliderShape& a, const ColliderShape& b) {
        return a.kind == b.kind && a.center.x == b.center.x && a.center.y == b.center.y &&
               a.center.z == b.center.z && a.size.x == b.size.x && a.size.y == b.size.y &&
               a.size.z == b.size.z && a.radius == b.radius && a.height == b.height &&
               a.direction == b.direction && a.vertices == b.vertices && a.meshRevision == b.meshRevision;
    }
};

}  // namespace pb
