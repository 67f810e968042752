/*
 * Copies the box's current fields into a fresh ColliderShape on each call.
 */
#include "platform/physics/BoxCollider.h"

namespace pb {

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

}  // namespace pb
