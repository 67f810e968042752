#pragma once
// The physics world's inner records. This header includes the solver library and is private to
// src/platform/physics/*.cpp: no public header includes it.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/ObjectId.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/PhysicsWorld.h"

namespace pb {

class Collider;
class Joint;
class Rigidbody;
class Transform;
class Engine;

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

/// What one solver object stands for; its user pointer points here.
struct ObjectInfo {
    BodyRecord* body = nullptr;        ///< the body it belongs to (a body's own object: that body)
    ColliderRecord* single = nullptr;  ///< the collider with an object of its own; nullptr for a body
    bool trigger = false;
};

/// One registered collider.
struct ColliderRecord {
    enum class Placement {
        None,   ///< waiting to be placed (or its collider is being taken out)
        Child,  ///< a part of its body's compound shape
        Own,    ///< an object of its own: static scenery, a trigger, or a mesh on a kinematic body
    };

    Collider* collider = nullptr;
    Transform* transform = nullptr;
    PhysicsWorld::State* world = nullptr;
    std::size_t slot = 0;  ///< index in State::colliders
    bool pending = false;  ///< listed in State::pending, to be (re)placed at the next flush
    BodyRecord* body = nullptr;
    Placement placement = Placement::None;

    // The shape as last built (the shape's user pointer is this record).
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    ColliderShape built;
    Vector3 builtScale;
    bool builtAsBox = false;  ///< a mesh collider standing in as its box
    bool hasShape = false;
    float volume = 0;  ///< cubic metres, weights the centre of mass

    // Own placement.
    std::unique_ptr<btCollisionObject> own;
    bool ownMoves = false;  ///< moves with a body or has been seen moving: a kinematic object
    ObjectInfo info;

    // Child placement: the collider's pose (centre included) in its body object's unscaled frame.
    btTransform objLocal = btTransform::getIdentity();

    unsigned seenChange = 0;              ///< transform changeCount as last taken over
    std::vector<const Transform*> chain;  ///< transforms from this one up to the body's (or the root)
    int layer = 0;
    bool trigger = false;
    bool warnedShape = false;
};

/// One registered Rigidbody.
struct BodyRecord {
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;
    std::size_t slot = 0;  ///< index in State::bodies
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    ObjectInfo info;
    std::vector<ColliderRecord*> children;    ///< compound members, in the compound's child order
    std::vector<ColliderRecord*> satellites;  ///< own-object colliders that belong to this body
    std::vector<JointRecord*> joints;
    btTransform com = btTransform::getIdentity();  ///< centre-of-mass frame in the object frame

    bool inWorld = false;
    bool massDirty = true;
    // Settings as applied to the solver object.
    bool kinematic = false;
    bool detect = true;
    float mass = -1;
    float drag = -1;
    float angularDrag = -1;
    bool gravity = true;
    int constraints = -1;
    std::uint32_t layers = 0;  ///< union of the children's layers

    unsigned seenChange = 0;
    Vector3 lastVelocity;  ///< what was last written to / taken from rb->velocity
    Vector3 lastAngular;
    btVector3 preLinear{0, 0, 0};  ///< velocities when the last step began
    btVector3 preAngular{0, 0, 0};
};

/// One registered joint.
struct JointRecord {
    Joint* joint = nullptr;
    std::size_t slot = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr;
    bool added = false;  ///< the constraint is in the solver world
    bool warned = false;
};

/// A pair of colliders that touch, ordered by collider slot index (a < b).
struct ContactPair {
    std::uint64_t key = 0;  ///< object index of a << 32 | object index of b
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    // Contact details (collisions only), seen from a: normal points from b towards a.
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
    btVector3 velocityA{0, 0, 0};
    btVector3 velocityB{0, 0, 0};
};

/// Decides which solver objects may touch at all: the layer table, trigger and kinematic rules.
struct PairFilter : public btOverlapFilterCallback {
    const PhysicsWorld::State* state = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

/// The solver's pair dispatcher, knowing its world (pairs with a trigger are tested by the world
/// itself: it needs only yes or no, not contact points).
struct PairDispatcher : public btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    PhysicsWorld::State* state = nullptr;
};

/// A queued physics callback.
struct PhysicsEvent {
    enum class Kind { TriggerExit, TriggerEnter, CollisionEnter };
    Kind kind = Kind::TriggerEnter;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    Vector3 point, normal, velocityA, velocityB;
};

struct PhysicsWorld::State {
    explicit State(PhysicsWorld& owner);
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    PhysicsWorld& owner;
    Engine* engine = nullptr;

    btDefaultCollisionConfiguration config;
    PairDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btGhostPairCallback ghostPairs;
    PairFilter filter;

    CollisionMatrix matrix;
    Vector3 gravity{0, -9.81f, 0};

    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<JointRecord>> joints;
    std::vector<ColliderRecord*> pending;
    bool flushNeeded = false;    ///< something waits for Flush
    bool jointsWaiting = false;  ///< a joint has no constraint yet

    /// Solver objects that may overlap, one of them a trigger; gathered during a step.
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> triggerCandidates;
    std::vector<ContactPair> triggerPairs;    ///< overlapping after the last step, sorted by key
    std::vector<ContactPair> collisionPairs;  ///< touching after the last step, sorted by key
    std::vector<PhysicsEvent> events;

    bool needSync = true;
    std::uint64_t lastSyncFrame = ~0ull;

    // --- Pair rules ----------------------------------------------------------------------------
    bool ShouldPair(const ObjectInfo& a, const ObjectInfo& b) const;

    // --- Registration and placement (PhysicsWorld.cpp) -----------------------------------------
    void MarkPending(ColliderRecord& rec);
    void Flush();
    /// Whether a body may wait outside the solver world (see Flush).
    bool Parkable(const BodyRecord& b) const;
    void Attach(ColliderRecord& rec);
    void Detach(ColliderRecord& rec);
    void PlaceOwn(ColliderRecord& rec);
    void PlaceChild(ColliderRecord& rec);
    void BuildShape(ColliderRecord& rec, const ColliderShape& shape, bool meshAllowed);
    BodyRecord* FindBody(const Transform& t) const;
    void PurgePairs(const ColliderRecord* rec);
    void AddObject(btCollisionObject& object, bool moves);
    void RemoveObject(btCollisionObject& object);
    void ReAddOwn(ColliderRecord& rec);
    void PromoteToMoving(ColliderRecord& rec);

    // --- Bodies (PhysicsWorld.cpp) -----------------------------------------------------------------
    void RefreshChildren(BodyRecord& body);
    void UpdateMass(BodyRecord& body);
    /// Gives the solver the body's only part itself when it sits at the body's centre unturned
    /// (no compound to walk for every pair), else the compound.
    void ChooseShape(BodyRecord& body);
    void ApplySettings(BodyRecord& body);
    void ApplyGravity(BodyRecord& body);
    void SetActivation(BodyRecord& body);
    void AddToWorld(BodyRecord& body);
    void RemoveFromWorld(BodyRecord& body);
    /// Wakes the resting bodies in contact with `body`, before it stops being solid under them.
    void WakeTouching(const BodyRecord& body);
    void ReAdd(BodyRecord& body);
    void SwitchMode(BodyRecord& body);
    void DropJoints(BodyRecord& body);
    void RemoveConstraint(JointRecord& joint);
    void BuildJoints();
    void BuildJoint(JointRecord& joint);

    // --- Each step (PhysicsWorldSync.cpp) ----------------------------------------------------------
    void ApplyMoves();
    void SyncPoses(bool forQuery);
    void MoveCollider(ColliderRecord& rec, bool forQuery);
    void SyncDynamics();
    void WriteBack();
    void EnsureSynced();

    // --- Callbacks (PhysicsWorldEvents.cpp) --------------------------------------------------------
    void CollectContacts();
    void TestTriggerPair(const btCollisionObject* a, const btCollisionObject* b,
                         std::vector<ContactPair>& out);
    void DeliverEvents();
    btVector3 VelocityAt(const ColliderRecord& rec, const btVector3& point) const;
};

/// The solver-side pose of a collider (its centre included, no scale).
btTransform ColliderPose(const ColliderRecord& rec);
/// The pose of a transform without its scale.
btTransform ObjectPose(const Transform& t);

/// The collider a contact or hit on `object` refers to; `childIndex` picks a compound's part.
ColliderRecord* ColliderAt(const btCollisionObject* object, int childIndex);

}  // namespace pb
