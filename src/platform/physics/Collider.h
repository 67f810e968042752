#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderShape.h"

namespace pb {

class PhysicsWorld;
class Rigidbody;
struct ColliderRecord;

/// Base of every collider: a shape on a game object that rays, overlaps, contacts and triggers
/// meet. A collider belongs to the nearest Rigidbody on its object or an ancestor (all of that
/// body's colliders move as one); without one it is static. The object's world scale (lossyScale)
/// scales the shape. A collider takes part only while it is enabled on an active object: it
/// enters the physics world in OnEnable and leaves it in OnDisable.
class Collider : public Behaviour {
  public:
    /// Leaves the physics world if still in it.
    ~Collider() override;

    /// A trigger detects overlaps (OnTriggerEnter / OnTriggerExit) but never pushes anything.
    bool isTrigger = false;

    /// The body this collider belongs to (nearest Rigidbody on this object or above); nullptr when static.
    Rigidbody* attachedRigidbody() const;
    /// The world-space box around the shape as the physics world holds it; a zero box at the
    /// object's position while the collider is not in the world.
    Bounds bounds() const;
    /// This collider's geometry in local space (see ColliderShape).
    virtual ColliderShape shape() const = 0;

    /// Enters the physics world.
    void OnEnable() override;
    /// Leaves the physics world (no exit callbacks).
    void OnDisable() override;

    /// Reflected fields and methods.
    static void Fields(Reflect<Collider>& r) { r.Field("isTrigger", &Collider::isTrigger); }

  private:
    friend class PhysicsWorld;
    ColliderRecord* record_ = nullptr;  ///< owned by world_ while registered
    PhysicsWorld* world_ = nullptr;
};

}  // namespace pb
