#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"

namespace pb {

class PhysicsWorld;
struct BodyRecord;

/// Puts its object under the physics world's control. A dynamic body is moved by gravity, forces
/// and contacts, and its pose is written back to the transform after each fixed step; a kinematic
/// body follows its transform (set by code, animation or a moving parent) and pushes dynamic bodies
/// out of its way. Every collider on this object and below it (down to the next Rigidbody) is part
/// of the body. Settings may change at any time; they take effect at the next fixed step.
class Rigidbody : public Component {
  public:
    /// Leaves the physics world if still in it.
    ~Rigidbody() override;

    float mass = 1.0f;  ///< kilograms (values below 0.0001 are raised to it, with a log line)
    float drag = 0.0f;  ///< linear damping per second: each step the velocity is divided by (1 + drag × step)
    float angularDrag = 0.05f;     ///< the same for the spin
    bool useGravity = true;        ///< whether world gravity pulls this body
    bool isKinematic = false;      ///< moved by its transform only; forces and contacts do not move it
    bool detectCollisions = true;  ///< false: no contacts and no trigger overlaps (rays still hit it)
    int constraints = RigidbodyConstraints::None;  ///< RigidbodyConstraints bits
    /// Metres per second, world. Written after every step for dynamic bodies; a value set by code is
    /// taken over at the next step. Kinematic bodies leave it alone (it is zeroed when a body turns
    /// kinematic); see kinematicVelocity.
    Vector3 velocity;
    /// Radians per second about each world axis; written and taken over like `velocity`.
    Vector3 angularVelocity;

    /// Pushes the body through its centre of mass (see ForceMode). Ignored while kinematic. Impulse
    /// and VelocityChange change `velocity` at once; Force and Acceleration act over the next step.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// A blast at `explosionPosition`: a push of `explosionForce` along the line from the blast to
    /// the body's centre of mass, fading linearly to 0 at `explosionRadius` (nothing beyond it; a
    /// radius ≤ 0 means no fading). The line starts `upwardsModifier` units below the blast point,
    /// which lifts bodies off the ground; the fading uses the true blast point.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
    /// Moves the body to `position` (world) at the next step; a kinematic body sweeps there, so it
    /// pushes what lies in its way.
    void MovePosition(const Vector3& position);
    /// Turns the body to `rotation` (world) at the next step, like MovePosition.
    void MoveRotation(const Quaternion& rotation);
    /// Puts the body to rest (zero velocity) until something touches or pushes it.
    void Sleep();
    /// Wakes a resting body.
    void WakeUp();
    /// Whether the solver has put this (dynamic) body to rest.
    bool IsSleeping() const;
    /// The speed (metres per second, world) a kinematic body's transform moved it at during the last
    /// step; a dynamic body's `velocity`.
    Vector3 kinematicVelocity() const;
    /// The same for the spin, radians per second.
    Vector3 kinematicAngularVelocity() const;
    /// World position of the centre of mass (the volume-weighted middle of its colliders).
    Vector3 worldCenterOfMass() const;

    /// Enters the physics world.
    void OnEnable() override;
    /// Leaves the physics world (no exit callbacks).
    void OnDisable() override;

    /// Reflected fields and methods.
    static void Fields(Reflect<Rigidbody>& r) {
        r.Field("mass", &Rigidbody::mass)
            .Field("drag", &Rigidbody::drag)
            .Field("angularDrag", &Rigidbody::angularDrag)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("detectCollisions", &Rigidbody::detectCollisions)
            .Field("constraints", &Rigidbody::constraints)
            .Field("velocity", &Rigidbody::velocity)
            .Field("angularVelocity", &Rigidbody::angularVelocity)
            .Method("AddForce", &Rigidbody::AddForce)
            .Method("AddExplosionForce", &Rigidbody::AddExplosionForce)
            .Method("MovePosition", &Rigidbody::MovePosition)
            .Method("MoveRotation", &Rigidbody::MoveRotation)
            .Method("Sleep", &Rigidbody::Sleep)
            .Method("WakeUp", &Rigidbody::WakeUp);
    }

  private:
    friend class PhysicsWorld;
    BodyRecord* record_ = nullptr;  ///< owned by world_ while registered
    PhysicsWorld* world_ = nullptr;
    Vector3 pendingForce_;  ///< newtons for the next step
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;
};

}  // namespace pb
