/*
 * Packs the capsule's current fields, unscaled and unchecked, into a new ColliderShape.
 */
#include "platform/physics/CapsuleCollider.h"

namespace pb {

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    // Needed because kind defaults to Box.
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

}  // namespace pb
