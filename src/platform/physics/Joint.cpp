/*
 * Registers a joint with the current engine's PhysicsWorld when enabled and withdraws it on
 * disable or destruction.
 */
#include "platform/physics/Joint.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace pb {

Joint::~Joint() {
    if (world_) world_->RemoveJoint(*this);
}

void Joint::OnEnable() {
    if (Engine* e = Engine::Current()) e->System<PhysicsWorld>().AddJoint(*this);
}

void Joint::OnDisable() {
    if (world_) world_->RemoveJoint(*this);
}

}  // namespace pb
