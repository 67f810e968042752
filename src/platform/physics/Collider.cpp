/*
 * Ties a collider's lifetime to the physics world: enabling registers it with the current engine's
 * PhysicsWorld, and disabling or destroying it takes it out. While world_ is set the world's
 * records answer questions; otherwise the object itself does.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace pb {

Collider::~Collider() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::OnEnable() {
    if (Engine* e = Engine::Current()) e->System<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (world_) return world_->AttachedBody(*this);
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    if (world_) return world_->ColliderBounds(*this);
    return {transform().position(), Vector3::zero};
}

}  // namespace pb
