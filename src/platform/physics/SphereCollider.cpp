/*
 * Packs the local centre and unscaled radius into a sphere shape.
 */
#include "platform/physics/SphereCollider.h"

namespace pb {

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

}  // namespace pb
