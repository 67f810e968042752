#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Rigidbody.h"

namespace pb {

class PhysicsWorld;
struct JointRecord;

/// Base of the joints: ties the Rigidbody on this object to `connectedBody` (or to a fixed point in
/// the world when that is empty) at `anchor`. The joint is made from the bodies' poses at the moment
/// both are in the world, so whatever pose they have then is the joint's rest pose. It is rebuilt
/// when either body's colliders change.
class Joint : public Component {
  public:
    /// Leaves the physics world if still in it.
    ~Joint() override;

    Ref<Rigidbody> connectedBody;   ///< the other body; empty = the world
    Vector3 anchor;                 ///< the joint point, in this object's local space
    Vector3 axis = Vector3::right;  ///< the main axis, local (hinge axis, or the twist axis)
    bool enableCollision = false;   ///< whether the two bodies still collide with each other

    /// Enters the physics world.
    void OnEnable() override;
    /// Leaves the physics world (no exit callbacks).
    void OnDisable() override;

    /// Reflected fields and methods.
    static void Fields(Reflect<Joint>& r) {
        r.Field("connectedBody", &Joint::connectedBody)
            .Field("anchor", &Joint::anchor)
            .Field("axis", &Joint::axis)
            .Field("enableCollision", &Joint::enableCollision);
    }

  private:
    friend class PhysicsWorld;
    JointRecord* record_ = nullptr;  ///< owned by world_ while registered
    PhysicsWorld* world_ = nullptr;
};

}  // namespace pb
