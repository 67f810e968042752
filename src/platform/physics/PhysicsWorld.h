#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/QueryTriggers.h"
#include "platform/physics/RaycastHit.h"

namespace pb {

class Collider;
class Joint;
class Rigidbody;
struct BodyRecord;
struct ColliderRecord;
struct JointRecord;

/// The engine's rigid-body world (one per engine, made on first use through
/// Engine::Current()->System<PhysicsWorld>()). Each fixed step (0.02 s, one solver step, so runs
/// repeat exactly) it:
///  1. takes over what changed since the last step: colliders and bodies that were enabled, settings,
///     shapes, layers, and the poses of kinematic bodies and static colliders whose transforms moved
///     (a moving parent counts);
///  2. advances the simulation;
///  3. writes the poses and velocities of dynamic bodies back to their transforms and components;
///  4. sends OnTriggerEnter / OnTriggerExit and OnCollisionEnter (see docs/physics.md).
/// Game code uses the Physics facade and the components; this class is the plumbing behind them.
class PhysicsWorld : public EngineSystem {
  public:
    /// Reads assets/settings/physics.json and sets up an empty world.
    PhysicsWorld();
    /// Takes every remaining collider, body and joint out (they are normally gone already).
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// FixedStep (the simulation), PreUpdate and Animate (noting that transforms may move).
    bool RunsIn(SystemPhase phase) const override;
    /// Called by the engine; `dt` is the fixed step in FixedStep.
    void Run(SystemPhase phase, float dt) override;
    /// Drops what is left of the old scene; gravity and the layer table go back to the settings file.
    void OnSceneUnloaded() override;

    /// One fixed step of `dt` seconds (the engine calls it through Run; benchmarks call it directly).
    void Step(float dt);

    /// World gravity, metres per second².
    Vector3 gravity() const;
    /// The solver's passes over contacts and joints each step (from the settings file).
    int solverIterations() const;
    /// Changes gravity for every body (resting bodies wake); non-finite values are logged and ignored.
    void SetGravity(const Vector3& g);
    /// Which layer pairs touch.
    const CollisionMatrix& collisionMatrix() const;
    /// Changes the layer table; pairs already touching are re-examined at once.
    void SetLayersCollide(int a, int b, bool collide);

    // --- Queries (see Physics for the rules) -----------------------------------------------
    /// Closest hit along a ray.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 std::uint32_t layerMask, QueryTriggers triggers);
    /// Every collider along a ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       std::uint32_t layerMask, QueryTriggers triggers);
    /// Every collider touching a sphere, ordered by object id.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                                         QueryTriggers triggers);
    /// Takes over every pending change and moved transform now.
    void SyncTransforms();

    /// Number of colliders currently registered (enabled on active objects).
    std::size_t colliderCount() const;
    /// Number of bodies currently registered.
    std::size_t bodyCount() const;

    // --- Component plumbing (called by the physics components only) -------------------------
    /// A collider was enabled; it is placed before the next step or query.
    void AddCollider(Collider& c);
    /// A collider was disabled or destroyed; it leaves at once, with no exit callbacks.
    void RemoveCollider(Collider& c);
    /// A body was enabled; colliders at and below its object join it.
    void AddBody(Rigidbody& rb);
    /// A body was disabled or destroyed; its colliders fall back to the next body up or to static.
    void RemoveBody(Rigidbody& rb);
    /// A joint was enabled; it is built once both its bodies are in the world.
    void AddJoint(Joint& j);
    /// A joint was disabled or destroyed.
    void RemoveJoint(Joint& j);
    /// The body a registered collider belongs to (nullptr when static).
    Rigidbody* AttachedBody(const Collider& c);
    /// World box of a registered collider's shape.
    Bounds ColliderBounds(const Collider& c);
    /// Puts a dynamic body to rest (zero velocity).
    void SleepBody(Rigidbody& rb);
    /// Wakes a resting body.
    void WakeBody(Rigidbody& rb);
    /// Whether a dynamic body is resting.
    bool IsBodySleeping(const Rigidbody& rb) const;
    /// World centre of mass of a body.
    Vector3 BodyCenterOfMass(const Rigidbody& rb) const;
    /// A kinematic body's speed over the last step (`angular`: its spin); otherwise its velocity fields.
    Vector3 BodyVelocity(const Rigidbody& rb, bool angular) const;

    /// The world's inner workings (platform/physics/PhysicsWorldInternal.h); not for game code.
    struct State;

  private:
    std::unique_ptr<State> s_;
};

}  // namespace pb
