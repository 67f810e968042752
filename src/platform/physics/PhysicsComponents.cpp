/*
 * Adds the physics components to the ComponentRegistry, each under its own class name. The base
 * classes Collider and Joint are left out; Collider could not be created anyway, because its
 * shape() is pure virtual. A new component type needs its own line here.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace pb {

void RegisterPhysicsComponents() {
    ComponentRegistry::Add<Rigidbody>("Rigidbody");
    ComponentRegistry::Add<BoxCollider>("BoxCollider");
    ComponentRegistry::Add<SphereCollider>("SphereCollider");
    ComponentRegistry::Add<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::Add<MeshCollider>("MeshCollider");
    ComponentRegistry::Add<CharacterJoint>("CharacterJoint");
    ComponentRegistry::Add<HingeJoint>("HingeJoint");
    ComponentRegistry::Add<Ragdoll>("Ragdoll");
}

}  // namespace pb
