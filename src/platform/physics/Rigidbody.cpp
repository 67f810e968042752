/*
 * Collects what code asks of a body and leaves the motion itself to the PhysicsWorld. Forces and
 * pose targets are stored for the world's next step, while impulses and velocity changes alter
 * `velocity` at once. Blasts end in AddForce, so its checks cover them too. Sleep state, measured
 * speeds and the centre of mass are asked of the world; outside one, each query falls back to the
 * body's own fields or transform.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace pb {

namespace {
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Zeroes the parts of a velocity change along frozen axes.
Vector3 Unfrozen(Vector3 v, int constraints) {
    if (constraints & RigidbodyConstraints::FreezePositionX) v.x = 0;
    if (constraints & RigidbodyConstraints::FreezePositionY) v.y = 0;
    if (constraints & RigidbodyConstraints::FreezePositionZ) v.z = 0;
    return v;
}
}  // namespace

Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    if (Engine* e = Engine::Current()) e->System<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic) return;
    if (!Finite(force)) {
        Log::Error("Rigidbody on " + gameObject()->Path() +
                   ": AddForce with a value that is not a number; ignored");
        return;
    }
    // A mass that is zero, negative or NaN fails the comparison and becomes 1e-4, so the division
    // below stays finite.
    const float m = mass >= 1e-4f ? mass : 1e-4f;
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            // Turned into newtons to share the sum with Force: 3 m/s² on 2 kg adds 6.
            pendingForce_ += force * m;
            break;
        case ForceMode::Impulse:
            velocity += Unfrozen(force / m, constraints);
            break;
        case ForceMode::VelocityChange:
            velocity += Unfrozen(force, constraints);
            break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    if (isKinematic) return;
    const Vector3 at = worldCenterOfMass();
    const float distance = Vector3::Distance(at, explosionPosition);
    float scale = 1.0f;
    if (explosionRadius > 0) {
        if (distance > explosionRadius) return;
        // At distance 3 in a radius of 4, a quarter of the force is left.
        scale = 1.0f - distance / explosionRadius;
    }
    Vector3 dir = (at - (explosionPosition - Vector3::up * upwardsModifier)).normalized();
    // A body centred exactly on the lowered blast point has no direction to fly in, so it goes up.
    if (dir.sqrMagnitude() == 0) dir = Vector3::up;
    AddForce(dir * (explosionForce * scale), mode);
}

void Rigidbody::MovePosition(const Vector3& position) {
    hasMovePosition_ = true;
    movePosition_ = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    hasMoveRotation_ = true;
    moveRotation_ = rotation.normalized();
}

void Rigidbody::Sleep() {
    if (world_) world_->SleepBody(*this);
}

void Rigidbody::WakeUp() {
    if (world_) world_->WakeBody(*this);
}

bool Rigidbody::IsSleeping() const {
    return world_ && world_->IsBodySleeping(*this);
}

Vector3 Rigidbody::kinematicVelocity() const {
    // The flag picks the linear speed (false) or the spin (true).
    return world_ ? world_->BodyVelocity(*this, false) : velocity;
}

Vector3 Rigidbody::kinematicAngularVelocity() const {
    return world_ ? world_->BodyVelocity(*this, true) : angularVelocity;
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (world_) return world_->BodyCenterOfMass(*this);
    return transform().position();
}

}  // namespace pb
