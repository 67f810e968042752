#pragma once
#include "platform/math/Vector3.h"

namespace pb {

class Collider;
class GameObject;
class Rigidbody;

/// What OnCollisionEnter reports to one side of a new contact: everything is about the *other*
/// side. The pointers are valid during the callback only; keep Refs if they must outlive it.
struct Collision {
    Collider* collider = nullptr;      ///< the other side's collider that was touched
    Rigidbody* rigidbody = nullptr;    ///< the body that collider belongs to; nullptr for static ones
    GameObject* gameObject = nullptr;  ///< the object of that collider
    Vector3 point;                     ///< a contact point, world
    Vector3 normal;                    ///< unit contact normal, pointing from the other side towards this one
    /// The other side's velocity minus this side's, at the contact, just before the step that made the
    /// contact (metres per second). A ball dropped on the ground reports it pointing up.
    Vector3 relativeVelocity;
};

}  // namespace pb
