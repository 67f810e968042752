#pragma once
#include "platform/math/Vector3.h"

namespace pb {

class Collider;
class Rigidbody;
class Transform;

/// One ray hit. The pointers are valid for the current frame only (hold Refs to keep them longer).
struct RaycastHit {
    Vector3 point;                   ///< where the ray met the surface, world
    Vector3 normal;                  ///< unit surface normal there, world
    float distance = 0;              ///< from the ray's origin to `point`, world units
    Collider* collider = nullptr;    ///< the collider struck
    Rigidbody* rigidbody = nullptr;  ///< the body that collider belongs to; nullptr for static colliders
    Transform* transform = nullptr;  ///< the body's transform, or the collider's when it has no body
};

}  // namespace pb
