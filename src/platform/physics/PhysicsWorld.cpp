// The physics world: registration of colliders, bodies and joints, and how they are placed in the
// solver world. Per-step work is in PhysicsWorldSync.cpp, callbacks in PhysicsWorldEvents.cpp and
// queries in PhysicsWorldQueries.cpp.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody.h"

namespace pb {

namespace {

/// Removes the record at `slot` by moving the last one into its place (records know their slot).
template <class R>
void EraseSlot(std::vector<std::unique_ptr<R>>& records, std::size_t slot) {
    // Order does not survive a removal. With slots 0 to 4 and slot 1 going, record 4 moves to slot
    // 1 and is told so, then the old record is destroyed at the back. Removing the last slot swaps
    // it with itself first.
    std::swap(records[slot], records.back());
    records[slot]->slot = slot;
    records.pop_back();
}

// The step length, in seconds, that DampingFromDrag converts for. Step takes its own length from
// the caller.
constexpr float kStep = 0.02f;
constexpr float kFriction = 0.6f;
// Resistance to rolling and spinning in place (metres of lever arm). Without it a lying capsule or
// ball keeps rolling for ever, and the solver's small errors even speed it up.
constexpr float kRollingFriction = 0.05f;
constexpr float kMinMass = 1e-4f;
constexpr float kMinSize = 1e-4f;
constexpr float kSleepLinear = 0.1f;    // metres per second
constexpr float kSleepAngular = 0.15f;  // radians per second
// Every solver object gets the same broadphase group and mask; PairFilter decides instead.
constexpr int kGroup = 1;
constexpr int kMask = -1;

// Counts the living State objects. The compound callbacks are global function pointers shared by
// them, so the last State to go is the one that clears them.
int g_states = 0;

// PlaceOwn and AddBody point the user pointer at an ObjectInfo inside the heap-allocated record,
// so it holds while that record lives, even when slots move.
const ObjectInfo* InfoOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
}

// Compound parts are filtered by the layer table one pair of parts at a time.
bool PartsMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
    // ShouldPair compares the combined layers of a whole body, so the exact check falls here. If a
    // body has parts on layers 3 and 5 and its neighbour collides with 5 alone, the pair is formed
    // and the part on layer 3 is turned away. A shape without a record is let through.
    auto* ra = static_cast<const ColliderRecord*>(a->getUserPointer());
    auto* rb = static_cast<const ColliderRecord*>(b->getUserPointer());
    if (!ra || !rb || ra->world != rb->world) return true;
    return ra->world->matrix.Collides(ra->layer, rb->layer);
}

// Pairs with a trigger are only noted here and tested after the step (PhysicsWorldEvents.cpp);
// every other pair goes through the solver's usual contact generation.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const ObjectInfo* ia = InfoOf(a);
    const ObjectInfo* ib = InfoOf(b);
    if (ia && ib && (ia->trigger || ib->trigger)) {
        // needsCollision still applies Bullet's own rules, such as skipping a pair in which
        // neither object is active. The cast holds because State installs this callback on its own
        // PairDispatcher.
        if (dispatcher.needsCollision(a, b))
            static_cast<PairDispatcher&>(dispatcher).state->triggerCandidates.emplace_back(a, b);
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Damping per second as the solver wants it, from "divide by (1 + drag × step) each step".
float DampingFromDrag(float drag) {
    // Bullet multiplies velocity by (1 - damping) to the power of the step length. For drag 0.5
    // one step keeps 1 / 1.01 = 0.990, fifty steps keep 0.608, and the damping is 0.392. Zero,
    // negative and NaN drag give no damping.
    if (!(drag > 0)) return 0;
    const float perStep = 1.0f / (1.0f + drag * kStep);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / kStep), 0.0f, 1.0f);
}

std::string Where(const Component& c) {
    std::string name = c.TypeName().empty() ? std::string("component") : c.TypeName();
    return name + " on " + c.gameObject()->Path();
}

// Orthonormal right-handed basis with the given first axis (and a hint for the second).
btMatrix3x3 BasisFromAxes(btVector3 x, btVector3 yHint) {
    // The hint loses its part along x and is then normalized. If nothing is left because it runs
    // parallel to x, a world axis well away from x replaces it: for x = (1, 0, 0) that is (0, 1,
    // 0), which gives z = (0, 0, 1). The matrix is filled row by row, so x, y and z end up as its
    // columns.
    if (x.length2() < 1e-12f) x = btVector3(1, 0, 0);
    x.normalize();
    btVector3 y = yHint - x * x.dot(yHint);
    if (y.length2() < 1e-8f) {
        y = std::fabs(x.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
        y = y - x * x.dot(y);
    }
    y.normalize();
    const btVector3 z = x.cross(y);
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

}  // namespace

// Bullet transforms are rigid, so the scale is left out here; BuildShape works it into the shapes
// instead.
btTransform ObjectPose(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

btTransform ColliderPose(const ColliderRecord& rec) {
    // Mesh vertices are already relative to the object's origin, so a mesh gets no centre offset.
    // For the other shapes TransformPoint carries the object's scale into the offset.
    const Transform& t = *rec.transform;
    const bool mesh = rec.built.kind == ColliderShape::Kind::Mesh && !rec.builtAsBox;
    const Vector3 center = mesh ? Vector3::zero : rec.built.center;
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(center)));
}

ColliderRecord* ColliderAt(const btCollisionObject* object, int childIndex) {
    // Finds the collider behind a solver object, given the part index that came with a hit or
    // contact. An index out of range is accepted when the compound has one part; with several
    // parts the choice would be ambiguous and the result is nullptr.
    const ObjectInfo* info = InfoOf(object);
    if (!info) return nullptr;
    if (info->single) return info->single;
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape) return nullptr;
    // A body with one part may hand the solver that part itself (ChooseShape).
    if (!shape->isCompound()) return static_cast<ColliderRecord*>(shape->getUserPointer());
    auto* compound = static_cast<const btCompoundShape*>(shape);
    const int n = compound->getNumChildShapes();
    if (childIndex < 0 || childIndex >= n) childIndex = n == 1 ? 0 : -1;
    if (childIndex < 0) return nullptr;
    return static_cast<ColliderRecord*>(compound->getChildShape(childIndex)->getUserPointer());
}

// Bullet asks when two bounding boxes start to overlap and then keeps the pair. A change in what
// ShouldPair looks at therefore needs ReAdd or ReAddOwn before it reaches neighbours that already
// overlap. Objects without an ObjectInfo pair with nothing.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const ObjectInfo* a = InfoOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const ObjectInfo* b = InfoOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    return a && b && state->ShouldPair(*a, *b);
}

bool PhysicsWorld::State::ShouldPair(const ObjectInfo& a, const ObjectInfo& b) const {
    // Parts, triggers and meshes of the same body do not meet one another. The test needs a
    // non-null body, as two static objects both have none.
    const BodyRecord* ba = a.body;
    const BodyRecord* bb = b.body;
    if (ba && ba == bb) return false;
    if ((ba && !ba->detect) || (bb && !bb->detect)) return false;
    // An object of its own has one exact layer, while a body stands for the layers of its parts
    // combined. A body without parts has mask 0 and so pairs with nothing.
    const std::uint32_t la = a.single ? Layers::Bit(a.single->layer) : (ba ? ba->layers : 0u);
    const std::uint32_t lb = b.single ? Layers::Bit(b.single->layer) : (bb ? bb->layers : 0u);
    if (!matrix.AnyCollide(la, lb)) return false;
    // A trigger reports overlaps when at least one side has a body.
    if (a.trigger || b.trigger) return ba || bb;
    // Solid pairs touch when at least one side is moved by the solver.
    const bool dynA = !a.single && ba && !ba->kinematic;
    // A satellite has a body but is itself driven kinematically, so it does not count as moved by
    // the solver.
    const bool dynB = !b.single && bb && !bb->kinematic;
    return dynA || dynB;
}

// --- State ------------------------------------------------------------------------------------

PhysicsWorld::State::State(PhysicsWorld& o) : owner(o), engine(Engine::Current()) {
    // The settings are read once here and again in OnSceneUnloaded; in between, code may change
    // gravity and layers.
    const PhysicsSettings settings = PhysicsSettings::Load();
    matrix = settings.matrix;
    gravity = settings.gravity;
    world.setGravity(ToBt(gravity));
    // Bounding boxes of resting objects are not refreshed on each step, so code that moves such an
    // object has to update its box itself.
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_numIterations = settings.solverIterations;
    filter.state = this;
    dispatcher.state = this;
    dispatcher.setNearCallback(&NearCallback);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Without this callback ghost objects would not keep their own lists of overlapping objects.
    world.getPairCache()->setInternalGhostPairCallback(&ghostPairs);
    gCompoundChildShapePairCallback = &PartsMayTouch;
    gCompoundCompoundChildShapePairCallback = &PartsMayTouch;
    ++g_states;
}

PhysicsWorld::State::~State() {
    // Constraints leave before the bodies they refer to. The back pointers are cleared so that a
    // collider, joint or body destroyed later sees no world and does not call back into this one.
    for (auto& j : joints) {
        if (j->added) world.removeConstraint(j->constraint.get());
        j->joint->record_ = nullptr;
        j->joint->world_ = nullptr;
    }
    for (auto& c : colliders) {
        if (c->own) RemoveObject(*c->own);
        c->collider->record_ = nullptr;
        c->collider->world_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->rb->record_ = nullptr;
        b->rb->world_ = nullptr;
    }
    joints.clear();
    colliders.clear();
    bodies.clear();
    // The callbacks are detached while the filter and ghost callback objects still exist.
    world.getPairCache()->setInternalGhostPairCallback(nullptr);
    world.getPairCache()->setOverlapFilterCallback(nullptr);
    if (--g_states == 0) {
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
    }
}

void PhysicsWorld::State::MarkPending(ColliderRecord& rec) {
    // The flag keeps a record from being queued twice; RemoveCollider relies on it to know whether
    // the list must be searched.
    if (!rec.pending) {
        rec.pending = true;
        pending.push_back(&rec);
    }
    flushNeeded = true;
}

void PhysicsWorld::State::Flush() {
    if (!flushNeeded) return;
    // Cleared up front, because the work below can set it again, as PlaceChild does, and that
    // request must survive for the next call.
    flushNeeded = false;
    // Placing may mark more records (a body switching mode re-places its meshes); a few rounds
    // settle it.
    for (int round = 0; round < 4 && !pending.empty(); ++round) {
        // The list is moved out first, since Attach may lead to new entries in pending while this
        // loop runs. Clearing the flag before Attach lets a record queue itself again.
        auto list = std::move(pending);
        pending.clear();
        for (ColliderRecord* rec : list) {
            rec->pending = false;
            Attach(*rec);
        }
    }
    // Bodies come after colliders, because Parkable looks at the parts just placed, and before
    // joints, because BuildJoint needs its bodies in the world. AddToWorld computes the mass
    // itself, so the dirty flag matters only for bodies already there.
    for (auto& b : bodies) {
        const bool park = Parkable(*b);
        if (!b->inWorld && !park) {
            AddToWorld(*b);
        } else if (b->inWorld && park) {
            RemoveFromWorld(*b);
        } else if (b->inWorld && b->massDirty) {
            UpdateMass(*b);
        }
    }
    BuildJoints();
}

bool PhysicsWorld::State::Parkable(const BodyRecord& b) const {
    // A kinematic body without a collider of its own touches nothing and moves nothing (a ragdoll
    // bone while the animation drives it): it waits outside the solver world until it gets a
    // collider or is simulated, unless a joint ties it to a simulated body.
    if (!b.rb->isKinematic || !b.children.empty() || !b.satellites.empty()) return false;
    // A simulated body at the other end would lose its support if this one stayed outside, since a
    // constraint needs both ends in the world.
    for (const JointRecord* j : b.joints) {
        const BodyRecord* other = j->a == &b ? j->b : j->a;
        if (other && !other->rb->isKinematic) return false;
    }
    return true;
}

BodyRecord* PhysicsWorld::State::FindBody(const Transform& t) const {
    // The search starts at the object itself. A Rigidbody that is not registered with this world
    // is passed over, and the walk goes on to its ancestors.
    for (const Transform* x = &t; x; x = x->parent())
        if (Rigidbody* rb = x->gameObject().GetComponent<Rigidbody>())
            if (rb->record_ && rb->world_ == &owner) return rb->record_;
    return nullptr;
}

void PhysicsWorld::State::Attach(ColliderRecord& rec) {
    // A placed record is taken out first, so Attach also serves to move a collider to another body
    // or to change its kind of placement.
    if (rec.placement != ColliderRecord::Placement::None) Detach(rec);
    Collider& c = *rec.collider;
    rec.body = FindBody(*rec.transform);
    rec.trigger = c.isTrigger;
    rec.layer = c.gameObject()->layer;
    const ColliderShape shape = c.shape();
    // A trigger may keep its mesh even on a simulated body, because it gets a ghost object of its
    // own and does not become part of that body.
    const bool meshAllowed = !rec.body || rec.body->rb->isKinematic || rec.trigger;
    BuildShape(rec, shape, meshAllowed);
    // The chain runs from the collider's transform up to and including that of its body, or up to
    // the root when there is no body.
    rec.chain.clear();
    for (const Transform* x = rec.transform; x; x = x->parent()) {
        rec.chain.push_back(x);
        if (rec.body && x == rec.body->transform) break;
    }
    rec.seenChange = rec.transform->changeCount();
    const bool mesh = rec.built.kind == ColliderShape::Kind::Mesh && !rec.builtAsBox;
    // Three cases need a separate solver object: triggers, static colliders and real meshes. What
    // remains is a solid primitive on a body, which becomes a part of the body's compound.
    if (rec.trigger || !rec.body || mesh)
        PlaceOwn(rec);
    else
        PlaceChild(rec);
}

void PhysicsWorld::State::AddObject(btCollisionObject& object, bool moves) {
    // Ghost objects are not rigid bodies, so upcast returns null for them and they take the
    // general route. The activation state is forced after adding, because Bullet puts a static
    // body to sleep on entry.
    if (btRigidBody* rb = btRigidBody::upcast(&object))
        world.addRigidBody(rb, kGroup, kMask);
    else
        world.addCollisionObject(&object, kGroup, kMask);
    // Moving objects and triggers stay awake; still scenery rests.
    if (moves || (object.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
        object.forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::State::RemoveObject(btCollisionObject& object) {
    if (btRigidBody* rb = btRigidBody::upcast(&object))
        world.removeRigidBody(rb);
    else
        world.removeCollisionObject(&object);
}

void PhysicsWorld::State::PlaceOwn(ColliderRecord& rec) {
    const btTransform pose = ColliderPose(rec);
    // The object's user pointer refers to this field, so the record must outlive the object.
    rec.info = ObjectInfo{rec.body, &rec, rec.trigger};
    rec.ownMoves = rec.body != nullptr;
    // The ghost is flagged as having no contact response, so it detects without pushing. It counts
    // as kinematic when it follows a body and as static otherwise.
    if (rec.trigger) {
        auto ghost = std::make_unique<btGhostObject>();
        ghost->setCollisionShape(rec.shape.get());
        ghost->setCollisionFlags(
            btCollisionObject::CF_NO_CONTACT_RESPONSE |
            (rec.ownMoves ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
        rec.own = std::move(ghost);
    } else {
        // Zero mass makes Bullet treat the body as static. A mesh that follows a body adds the
        // kinematic flag to that, so it is moved by its transform and not by forces.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, rec.shape.get(), btVector3(0, 0, 0));
        info.m_friction = kFriction;
        auto solid = std::make_unique<btRigidBody>(info);
        if (rec.ownMoves)
            solid->setCollisionFlags(solid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rec.own = std::move(solid);
    }
    // Both transforms are set, so the object starts at rest here without an apparent jump from the
    // origin.
    rec.own->setWorldTransform(pose);
    rec.own->setInterpolationWorldTransform(pose);
    rec.own->setUserPointer(&rec.info);
    AddObject(*rec.own, rec.ownMoves);
    if (rec.body) rec.body->satellites.push_back(&rec);
    rec.placement = ColliderRecord::Placement::Own;
}

void PhysicsWorld::State::PlaceChild(ColliderRecord& rec) {
    BodyRecord& b = *rec.body;
    // objLocal is the part's pose relative to the object. The compound's origin is the centre of
    // mass, so the child transform has that offset removed. The centre itself may shift with the
    // new part, which is why the mass is marked dirty and settled by the next Flush.
    rec.objLocal = ObjectPose(*b.transform).inverse() * ColliderPose(rec);
    b.compound->addChildShape(b.com.inverse() * rec.objLocal, rec.shape.get());
    RefreshChildren(b);
    ChooseShape(b);
    b.massDirty = true;
    flushNeeded = true;
    rec.placement = ColliderRecord::Placement::Child;
}

void PhysicsWorld::State::Detach(ColliderRecord& rec) {
    if (rec.placement == ColliderRecord::Placement::Child && rec.body) {
        BodyRecord& b = *rec.body;
        // ChooseShape may have given the solver this part in place of the compound. Left that way,
        // the body would point at a shape that no longer belongs to it.
        if (b.body->getCollisionShape() == rec.shape.get()) {
            // The part is about to go: the solver gets the compound back first.
            b.body->setCollisionShape(b.compound.get());
            if (b.inWorld) ReAdd(b);
        }
        // Bullet fills the gap with the last child, so the indices change and the list of records
        // has to be read again.
        b.compound->removeChildShape(rec.shape.get());
        RefreshChildren(b);
        ChooseShape(b);
        b.massDirty = true;
        flushNeeded = true;
    } else if (rec.placement == ColliderRecord::Placement::Own) {
        // The solver must let go of the object before it is destroyed. The shape stays in the
        // record, and BuildShape can reuse it if nothing has changed.
        RemoveObject(*rec.own);
        rec.own.reset();
        if (rec.body) std::erase(rec.body->satellites, &rec);
    }
    rec.placement = ColliderRecord::Placement::None;
    rec.body = nullptr;
}

void PhysicsWorld::State::ReAddOwn(ColliderRecord& rec) {
    if (!rec.own) return;
    // Leaving and re-entering drops the cached pairs, so the filter is asked again under the
    // current layer rules.
    RemoveObject(*rec.own);
    AddObject(*rec.own, rec.ownMoves);
}

void PhysicsWorld::State::PromoteToMoving(ColliderRecord& rec) {
    // Still scenery that moves becomes a kinematic object, so the solver knows its speed and
    // carries or pushes what rests on it.
    RemoveObject(*rec.own);
    // The flags are changed while the object is outside the world, which reads them on entry. A
    // ghost swaps static for kinematic; a rigid body ends up with both, as PlaceOwn sets it for a
    // moving mesh.
    rec.own->setCollisionFlags((rec.own->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    if (btRigidBody::upcast(rec.own.get()))
        rec.own->setCollisionFlags(rec.own->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    rec.ownMoves = true;
    AddObject(*rec.own, true);
}

void PhysicsWorld::State::PurgePairs(const ColliderRecord* rec) {
    // The pair lists hold plain pointers to records. Entries for a record about to go are dropped
    // without an event, so no exit callback follows.
    auto involves = [rec](const ContactPair& p) { return p.a == rec || p.b == rec; };
    std::erase_if(triggerPairs, involves);
    std::erase_if(collisionPairs, involves);
}

// --- Shapes -----------------------------------------------------------------------------------

void PhysicsWorld::State::BuildShape(ColliderRecord& rec, const ColliderShape& shape, bool meshAllowed) {
    // The absolute value lets mirrored objects, with a scale such as (-1, 1, 1), keep shapes of
    // positive size.
    Vector3 scale = Abs(rec.transform->lossyScale());
    const bool meshUsable = shape.vertices && shape.indices && !shape.indices->empty();
    const bool asBox = shape.kind == ColliderShape::Kind::Mesh && (!meshAllowed || !meshUsable);
    // A record whose geometry, scale and box fallback are unchanged keeps its shape, which spares
    // a mesh from having its tree built again when it merely moves to another body.
    if (rec.hasShape && rec.built == shape && Same(rec.builtScale, scale) && rec.builtAsBox == asBox) return;

    auto complain = [&](const std::string& what) {
        // One flag covers the messages about a record's shape, so after the first one the later
        // ones stay silent.
        if (rec.warnedShape) return;
        rec.warnedShape = true;
        Log::Error(Where(*rec.collider) + ": " + what);
    };
    if (!Finite(scale)) {
        complain("the object's scale is not a finite number; using 1");
        scale = Vector3::one;
    }
    auto positive = [&](float v, const char* name) {
        // A size of -2 is logged and used as 2, zero becomes 0.0001 without a message, and NaN or
        // infinity is logged and becomes 0.0001.
        if (!std::isfinite(v)) {
            complain(std::string(name) + " is not a finite number; using the smallest size");
            return kMinSize;
        }
        if (v < 0) complain(std::string(name) + " is negative; using its size");
        return std::max(std::fabs(v), kMinSize);
    };

    rec.mesh.reset();
    std::unique_ptr<btCollisionShape> made;
    ColliderShape::Kind kind = asBox ? ColliderShape::Kind::Box : shape.kind;
    switch (kind) {
        case ColliderShape::Kind::Box: {
            const btVector3 half(positive(shape.size.x, "size.x") * scale.x * 0.5f,
                                 positive(shape.size.y, "size.y") * scale.y * 0.5f,
                                 positive(shape.size.z, "size.z") * scale.z * 0.5f);
            auto box = std::make_unique<btBoxShape>(half);
            // Bullet counts the margin as part of the box, so a thin box needs a thin margin. A
            // half size of 0.5 keeps 0.04, while a half size of 0.05 gets 0.0125.
            const float smallest = std::max(half[half.minAxis()], kMinSize);
            box->setMargin(std::min(0.04f, smallest * 0.25f));
            // The volume is the weight UpdateMass gives this part when it finds the centre of
            // mass.
            rec.volume = 8.0f * half.x() * half.y() * half.z();
            made = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest of the three scales applies to the
            // whole of it. The factor 4.18879 below is 4/3 of pi.
            const float r = positive(shape.radius, "radius") * std::max({scale.x, scale.y, scale.z});
            made = std::make_unique<btSphereShape>(std::max(r, kMinSize));
            rec.volume = 4.18879f * r * r * r;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            int dir = shape.direction;
            if (dir < 0 || dir > 2) {
                complain("direction must be 0, 1 or 2; using 1 (local y)");
                dir = 1;
            }
            // The radius follows the larger of the two scales across the long axis, while the
            // height follows the scale along it.
            const float across = dir == 0   ? std::max(scale.y, scale.z)
                                 : dir == 1 ? std::max(scale.x, scale.z)
                                            : std::max(scale.x, scale.y);
            const float r = std::max(positive(shape.radius, "radius") * across, kMinSize);
            const float h = positive(shape.height, "height") * scale[dir];
            // Bullet wants the length between the cap centres, not the full height. Height 2 with
            // radius 0.5 leaves 1; height 0.8 with radius 0.5 would leave -0.2 and is held at 0,
            // which makes a sphere.
            const float cylinder = std::max(0.0f, h - 2.0f * r);
            if (dir == 0)
                made = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (dir == 1)
                made = std::make_unique<btCapsuleShape>(r, cylinder);
            else
                made = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            rec.volume = 3.14159265f * r * r * cylinder + 4.18879f * r * r * r;
            break;
        }
        case ColliderShape::Kind::Mesh: {
            auto mesh = std::make_unique<btTriangleMesh>();
            const auto& v = *shape.vertices;
            const auto& ix = *shape.indices;
            btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
            // The scale is worked into the corners, and btTriangleMesh keeps its own copy of them.
            // Later edits to the collider's vertices therefore have no effect until the shape is
            // built again. The indices were checked by SetTriangles.
            for (std::size_t i = 0; i + 2 < ix.size(); i += 3) {
                btVector3 corner[3];
                for (int k = 0; k < 3; ++k) {
                    corner[k] = ToBt(Vector3::Scale(
                        v[static_cast<std::size_t>(ix[i + static_cast<std::size_t>(k)])], scale));
                    lo.setMin(corner[k]);
                    hi.setMax(corner[k]);
                }
                mesh->addTriangle(corner[0], corner[1], corner[2]);
            }
            // The shape refers to the triangle mesh without owning it, so the record holds on to
            // both.
            made = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
            const btVector3 ext = hi - lo;
            // The bounding box stands in for the volume. The floor on each side keeps flat scenery
            // above zero: a 10 by 10 plane gives 0.01.
            rec.volume =
                std::max(ext.x(), kMinSize) * std::max(ext.y(), kMinSize) * std::max(ext.z(), kMinSize);
            rec.mesh = std::move(mesh);
            break;
        }
    }
    // This is for a mesh with good triangles on a simulated body. A mesh that has no triangles yet
    // becomes a box without a message here.
    if (asBox && shape.kind == ColliderShape::Kind::Mesh && meshUsable && !meshAllowed && !rec.warnedShape) {
        rec.warnedShape = true;
        Log::Warning(
            Where(*rec.collider) +
            ": a triangle mesh cannot be moved by the solver; it stands in as its box while its body "
            "is not kinematic");
    }
    // ColliderAt, PartsMayTouch and RefreshChildren find their way back from a shape to its record
    // through this pointer.
    made->setUserPointer(&rec);
    rec.shape = std::move(made);
    rec.built = shape;
    rec.builtScale = scale;
    rec.builtAsBox = asBox;
    rec.hasShape = true;
}

// --- Bodies -----------------------------------------------------------------------------------

void PhysicsWorld::State::RefreshChildren(BodyRecord& b) {
    // b.children mirrors the compound's order, so index i means the same part in both. UpdateMass
    // depends on that when it writes child transforms.
    const int n = b.compound->getNumChildShapes();
    b.children.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        b.children[static_cast<std::size_t>(i)] =
            static_cast<ColliderRecord*>(b.compound->getChildShape(i)->getUserPointer());
}

void PhysicsWorld::State::UpdateMass(BodyRecord& b) {
    b.massDirty = false;
    RefreshChildren(b);
    std::uint32_t layers = 0;
    btVector3 sum(0, 0, 0);
    float weight = 0;
    // Parts are weighted by volume, as if made of one material. Volumes 1 at x = 0 and 3 at x = 4
    // put the centre at 12 / 4 = 3. The body's layer mask is gathered in the same pass.
    for (ColliderRecord* c : b.children) {
        layers |= Layers::Bit(c->layer);
        const float w = std::max(c->volume, 1e-9f);
        sum += c->objLocal.getOrigin() * w;
        weight += w;
    }
    btTransform com = btTransform::getIdentity();
    if (b.children.size() == 1)
        com.setOrigin(b.children[0]->objLocal.getOrigin());  // exactly, so the part sits at the centre
    else if (weight > 0)
        com.setOrigin(sum / weight);
    if (!(com.getOrigin() == b.com.getOrigin())) {
        // The object's pose has to be worked out while b.com still holds the old centre, because
        // the solver's transform is that of the centre of mass. With the new centre applied
        // afterwards, the object stays where it was although the body's origin moves.
        const btTransform objPose =
            b.inWorld ? b.body->getWorldTransform() * b.com.inverse() : ObjectPose(*b.transform);
        b.com = com;
        for (std::size_t i = 0; i < b.children.size(); ++i)
            b.compound->updateChildTransform(static_cast<int>(i), com.inverse() * b.children[i]->objLocal,
                                             false);
        b.compound->recalculateLocalAabb();
        const btTransform pose = objPose * b.com;
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        // Constraint frames are stored relative to the centre of mass and no longer fit, so the
        // joints are dropped here and made anew by BuildJoints.
        if (!b.joints.empty()) DropJoints(b);
    }
    if (b.kinematic) {
        b.body->setMassProps(0, btVector3(0, 0, 0));
    } else {
        const float m = b.mass;
        // A body without parts gets the inertia of a solid cube with sides of one metre, which is
        // m / 6 about each axis.
        btVector3 inertia(m / 6.0f, m / 6.0f, m / 6.0f);
        if (!b.children.empty()) b.compound->calculateLocalInertia(m, inertia);
        // The floor grows with the mass and keeps tiny or very thin bodies from having almost no
        // resistance to turning.
        inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f) * m);
        b.body->setMassProps(m, inertia);
    }
    b.body->updateInertiaTensor();
    // This runs after the centre has moved, since a lone part can replace the compound only once
    // it sits exactly at the centre.
    ChooseShape(b);
    // Fast small bodies sweep through their step instead of tunnelling through thin walls.
    if (!b.kinematic && !b.children.empty()) {
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        // For a unit cube the smallest half size is 0.5: sweeping starts when one step covers more
        // than 0.5 metres, using a sphere of radius 0.4 that fits inside the shape.
        const float smallest = half[half.minAxis()];
        b.body->setCcdMotionThreshold(smallest);
        b.body->setCcdSweptSphereRadius(smallest * 0.8f);
    } else {
        b.body->setCcdMotionThreshold(0);
    }
    if (b.inWorld) {
        world.updateSingleAabb(b.body.get());
        if (!b.kinematic) b.body->activate(true);
    }
    // The filter judged the existing pairs by the old mask, so the body has to enter the
    // broadphase again.
    if (layers != b.layers) {
        b.layers = layers;
        if (b.inWorld) ReAdd(b);
    }
}

void PhysicsWorld::State::ChooseShape(BodyRecord& b) {
    // A lone part that is neither turned nor shifted against the body is handed to the solver
    // directly, without the compound around it. Otherwise, including when there are no parts, the
    // compound is used.
    btCollisionShape* want = b.compound.get();
    if (b.compound->getNumChildShapes() == 1) {
        const btTransform& t = b.compound->getChildTransform(0);
        const btMatrix3x3& m = t.getBasis();
        bool unturned = true;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                unturned = unturned && std::fabs(m[r][c] - (r == c ? 1.0f : 0.0f)) < 1e-5f;
        if (unturned && t.getOrigin().length2() < 1e-12f) want = b.compound->getChildShape(0);
    }
    if (b.body->getCollisionShape() == want) return;
    b.body->setCollisionShape(want);
    // Pairs keep the collision algorithm made for the old shape: the body enters the broadphase anew.
    if (b.inWorld) ReAdd(b);
}

void PhysicsWorld::State::ApplySettings(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    float m = rb.mass;
    // A mass of 0 or -5 becomes 0.0001, while NaN or infinity becomes 1. The warning is skipped
    // when the substitute is already in use, so repeated calls do not fill the log. Replacing NaN
    // also matters for the comparison below, where it would differ from itself each time.
    if (!std::isfinite(m) || m < kMinMass) {
        if (b.mass != (std::isfinite(m) ? kMinMass : 1.0f))
            Log::Warning(Where(rb) + ": mass " + std::to_string(m) + " is not usable; using " +
                         (std::isfinite(m) ? "0.0001" : "1"));
        m = std::isfinite(m) ? kMinMass : 1.0f;
    }
    if (m != b.mass) {
        b.mass = m;
        b.massDirty = true;
    }
    // The record keeps the values last handed over, so Bullet is called only for settings that
    // changed.
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        b.body->setDamping(DampingFromDrag(rb.drag), DampingFromDrag(rb.angularDrag));
    }
    if (rb.constraints != b.constraints) {
        b.constraints = rb.constraints;
        const int c = rb.constraints;
        using RC = RigidbodyConstraints;
        // A factor of 0 cancels movement along a frozen world axis, and 1 leaves it free.
        b.body->setLinearFactor(btVector3(c & RC::FreezePositionX ? 0.0f : 1.0f,
                                          c & RC::FreezePositionY ? 0.0f : 1.0f,
                                          c & RC::FreezePositionZ ? 0.0f : 1.0f));
        b.body->setAngularFactor(btVector3(c & RC::FreezeRotationX ? 0.0f : 1.0f,
                                           c & RC::FreezeRotationY ? 0.0f : 1.0f,
                                           c & RC::FreezeRotationZ ? 0.0f : 1.0f));
    }
    if (rb.useGravity != b.gravity) {
        b.gravity = rb.useGravity;
        ApplyGravity(b);
    }
}

void PhysicsWorld::State::ApplyGravity(BodyRecord& b) {
    // The flag is needed besides the zero vector: Bullet otherwise gives a body the world's
    // gravity when it is added or when the world's gravity changes.
    if (b.gravity && !b.kinematic) {
        b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(ToBt(gravity));
    } else {
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::State::SetActivation(BodyRecord& b) {
    // A plain state change is ignored by Bullet once deactivation is disabled, so leaving the
    // kinematic state has to be forced.
    if (b.kinematic) {
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->activate(true);
    }
}

void PhysicsWorld::State::AddToWorld(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    // Mode and settings are copied into the record first, because UpdateMass and ApplyGravity read
    // them from there and Bullet reads the flags when the body is added.
    b.kinematic = rb.isKinematic;
    b.detect = rb.detectCollisions;
    int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    ApplySettings(b);
    UpdateMass(b);
    // UpdateMass may just have moved the centre of mass, so the pose is composed after it. The
    // transform is the source here, not an earlier solver pose.
    const btTransform pose = ObjectPose(*b.transform) * b.com;
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    if (!b.kinematic && Finite(rb.velocity) && Finite(rb.angularVelocity)) {
        // The factors zero the parts of the starting velocity that lie on frozen axes.
        b.body->setLinearVelocity(ToBt(rb.velocity) * b.body->getLinearFactor());
        b.body->setAngularVelocity(ToBt(rb.angularVelocity) * b.body->getAngularFactor());
    } else {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    b.lastVelocity = rb.velocity;
    b.lastAngular = rb.angularVelocity;
    world.addRigidBody(b.body.get(), kGroup, kMask);
    b.inWorld = true;
    SetActivation(b);
    // Repeated after adding, because entry into the world can overwrite the body's own gravity.
    ApplyGravity(b);
    b.seenChange = b.transform->changeCount();
    // Constraints that RemoveFromWorld set aside return with their old frames, and so with their
    // old rest pose. Each one waits until both of its ends are in the world.
    for (JointRecord* j : b.joints)
        if (j->constraint && !j->added && (!j->a || j->a->inWorld) && (!j->b || j->b->inWorld)) {
            world.addConstraint(j->constraint.get(), !j->joint->enableCollision);
            j->added = true;
        }
}

void PhysicsWorld::State::RemoveFromWorld(BodyRecord& b) {
    if (!b.inWorld) return;
    // This has to come first, because removing the body also destroys the contact records that
    // show who was resting on it.
    WakeTouching(b);
    for (JointRecord* j : b.joints)
        if (j->added) {
            // The constraint is taken out but kept, unlike in RemoveConstraint, so that AddToWorld
            // can put it back.
            world.removeConstraint(j->constraint.get());
            j->added = false;
        }
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
}

void PhysicsWorld::State::WakeTouching(const BodyRecord& b) {
    // A body resting on another is not woken by the solver when that one goes away: it would hang
    // in the air.
    btDispatcher& d = *world.getDispatcher();
    const btCollisionObject* self = b.body.get();
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        // A manifold without contacts means that the bounding boxes overlap but nothing touches.
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* other =
            m->getBody0() == self ? m->getBody1() : (m->getBody1() == self ? m->getBody0() : nullptr);
        if (other && !other->isStaticOrKinematicObject() && !other->isActive())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

void PhysicsWorld::State::ReAdd(BodyRecord& b) {
    // A fresh broadphase entry makes the pair rules look at every neighbour again.
    WakeTouching(b);
    // A simulated body that was asleep is asleep again after re-entry. A kinematic one needs its
    // state forced, since Bullet puts bodies without mass to sleep when they are added.
    const int state = b.body->getActivationState();
    world.removeRigidBody(b.body.get());
    world.addRigidBody(b.body.get(), kGroup, kMask);
    b.body->forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : state);
    ApplyGravity(b);
}

void PhysicsWorld::State::SwitchMode(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    // The kinematic flag, mass and pair rules all depend on the mode, so the body leaves fully and
    // comes back through AddToWorld.
    RemoveFromWorld(b);
    // A body turning kinematic stops; one turning dynamic starts with whatever velocity code gave it.
    if (rb.isKinematic) rb.velocity = rb.angularVelocity = Vector3::zero;
    AddToWorld(b);  // takes the pose from the transform
    // Meshes are placed differently on kinematic and simulated bodies.
    for (ColliderRecord* c : b.children)
        if (c->built.kind == ColliderShape::Kind::Mesh) MarkPending(*c);
    for (ColliderRecord* c : b.satellites)
        if (c->built.kind == ColliderShape::Kind::Mesh) MarkPending(*c);
}

// --- Joints -----------------------------------------------------------------------------------

void PhysicsWorld::State::RemoveConstraint(JointRecord& j) {
    // The constraint leaves the world before it is destroyed, and both bodies forget it. The
    // record stays and is marked as waiting, so BuildJoints makes a new constraint from the poses
    // of that moment unless RemoveJoint erases the record.
    if (j.added) world.removeConstraint(j.constraint.get());
    j.added = false;
    j.constraint.reset();
    if (j.a) std::erase(j.a->joints, &j);
    if (j.b) std::erase(j.b->joints, &j);
    j.a = j.b = nullptr;
    jointsWaiting = true;
    flushNeeded = true;
}

void PhysicsWorld::State::DropJoints(BodyRecord& b) {
    // A copy is walked, because RemoveConstraint erases entries from b.joints.
    auto list = b.joints;
    for (JointRecord* j : list)
        RemoveConstraint(*j);
}

void PhysicsWorld::State::BuildJoints() {
    if (!jointsWaiting) return;
    // Reset before the loop, since BuildJoint sets it again for a joint whose bodies are not
    // ready. That joint is tried again in a later Flush that has work to do.
    jointsWaiting = false;
    for (auto& j : joints)
        if (!j->constraint) BuildJoint(*j);
}

void PhysicsWorld::State::BuildJoint(JointRecord& j) {
    Joint& joint = *j.joint;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    BodyRecord* a = own && own->world_ == &owner ? own->record_ : nullptr;
    Rigidbody* other = joint.connectedBody.get();
    BodyRecord* b = other && other->world_ == &owner ? other->record_ : nullptr;
    // Such a joint cannot be built, so it is reported once and left without a constraint. It does
    // not set jointsWaiting itself.
    if (!own || own == other) {
        if (!j.warned)
            Log::Error(Where(joint) +
                       (own ? ": connected to its own body" : ": needs a Rigidbody on its object"));
        j.warned = true;
        return;
    }
    // A connected body that is set but not yet in the world makes the joint wait; it is not
    // treated as a joint to the world.
    if (!a || !a->inWorld || (other && (!b || !b->inWorld))) {
        jointsWaiting = true;  // a body is not in the world yet
        return;
    }
    const Transform& t = joint.transform();
    const btMatrix3x3 rot(ToBt(t.rotation()));
    const Vector3 anchor = t.TransformPoint(joint.anchor);
    btTransform frame;
    frame.setOrigin(ToBt(anchor));
    // These are poses of the centres of mass, not of the objects. The one world frame is expressed
    // relative to each body, so both sides agree at the start and the present pose becomes the
    // rest pose.
    const btTransform aPose = a->body->getWorldTransform();
    const btTransform bPose = b ? b->body->getWorldTransform() : btTransform::getIdentity();
    // Bullet's shared fixed body stands for the world, and the identity pose above leaves its
    // frame in world coordinates.
    btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
    const float toRad = 3.14159265f / 180.0f;
    if (auto* cj = dynamic_cast<CharacterJoint*>(&joint)) {
        frame.setBasis(rot * BasisFromAxes(ToBt(cj->axis), ToBt(cj->swingAxis)));
        auto cone = std::make_unique<btConeTwistConstraint>(*a->body, bodyB, aPose.inverse() * frame,
                                                            bPose.inverse() * frame);
        // The sign is dropped and the angle kept between 0.5 and 179 degrees: -40 counts as 40,
        // and 0 becomes 0.5.
        auto limit = [&](float deg) { return std::clamp(std::fabs(deg), 0.5f, 179.0f) * toRad; };
        // Twist is about the frame's x axis, swing span 1 about its z axis, span 2 about its y axis.
        cone->setLimit(limit(cj->swing2Limit), limit(cj->swing1Limit), limit(cj->twistLimit));
        j.constraint = std::move(cone);
    } else {
        // A hinge turns about its frame's z axis.
        const btMatrix3x3 basis = BasisFromAxes(ToBt(joint.axis), btVector3(0, 1, 0));
        // The columns are put in the order y, z, x, which brings the joint's axis to the frame's
        // z. Shifting them round in a circle keeps the basis right-handed, as y cross z is x.
        const btVector3 x = basis.getColumn(0), y = basis.getColumn(1), z = basis.getColumn(2);
        const btMatrix3x3 hingeBasis(y.x(), z.x(), x.x(), y.y(), z.y(), x.y(), y.z(), z.z(), x.z());
        frame.setBasis(rot * hingeBasis);
        auto hinge = std::make_unique<btHingeConstraint>(*a->body, bodyB, aPose.inverse() * frame,
                                                         bPose.inverse() * frame, false);
        if (auto* hj = dynamic_cast<HingeJoint*>(&joint); hj && hj->useLimits) {
            float lo = hj->minAngle, hi = hj->maxAngle;
            if (lo > hi) {
                Log::Warning(Where(joint) + ": minAngle is above maxAngle; swapping them");
                std::swap(lo, hi);
            }
            hinge->setLimit(lo * toRad, hi * toRad);
        }
        j.constraint = std::move(hinge);
    }
    j.a = a;
    j.b = b;
    a->joints.push_back(&j);
    if (b) b->joints.push_back(&j);
    // Bullet's second argument switches collisions between the linked bodies off, hence the
    // negation.
    world.addConstraint(j.constraint.get(), !joint.enableCollision);
    j.added = true;
}

// --- PhysicsWorld -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : s_(std::make_unique<State>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

bool PhysicsWorld::RunsIn(SystemPhase phase) const {
    return phase == SystemPhase::FixedStep || phase == SystemPhase::PreUpdate ||
           phase == SystemPhase::Animate;
}

void PhysicsWorld::Run(SystemPhase phase, float dt) {
    if (phase == SystemPhase::FixedStep)
        Step(dt);
    else
        s_->needSync = true;  // transforms may move from here on; the next query takes them over
}

void PhysicsWorld::Step(float dt) {
    State& s = *s_;
    // Written this way round, the test turns away NaN as well as zero and negative lengths.
    if (!(dt > 0)) return;
    s.ApplyMoves();
    // Colliders, bodies and joints added since the last step are placed here, so they take part in
    // this one.
    s.Flush();
    s.SyncPoses(false);
    s.SyncDynamics();
    // NearCallback refills this list during the step, so what an earlier step left has to go
    // first.
    s.triggerCandidates.clear();
    // With zero substeps Bullet advances by exactly dt in one go, without collecting or
    // interpolating leftover time.
    s.world.stepSimulation(dt, 0, dt);
    s.WriteBack();
    s.CollectContacts();
    // The marks are set before the events go out, so a sync requested by a callback is not wiped
    // by this step.
    s.needSync = false;
    s.lastSyncFrame = s.engine ? s.engine->clock().frameCount : 0;
    s.DeliverEvents();
}

void PhysicsWorld::OnSceneUnloaded() {
    State& s = *s_;
    // The old scene's objects are gone and took their records with them; what remains belongs to
    // objects that survive the load. A new scene starts from the project's settings.
    s.events.clear();
    const PhysicsSettings settings = PhysicsSettings::Load();
    // SetGravity wakes the simulated bodies that use gravity, so it is skipped when the value is
    // the same.
    if (!(settings.gravity.x == s.gravity.x && settings.gravity.y == s.gravity.y &&
          settings.gravity.z == s.gravity.z))
        SetGravity(settings.gravity);
    s.world.getSolverInfo().m_numIterations = settings.solverIterations;
    bool matrixChanged = false;
    for (int a = 0; a < 32; ++a)
        if (settings.matrix.Row(a) != s.matrix.Row(a)) matrixChanged = true;
    // Re-adding wakes sleeping neighbours and rebuilds pairs, so it is done only when some row of
    // the table really differs.
    if (matrixChanged) {
        s.matrix = settings.matrix;
        for (auto& b : s.bodies)
            if (b->inWorld) s.ReAdd(*b);
        for (auto& c : s.colliders)
            if (c->own) s.ReAddOwn(*c);
    }
    s.needSync = true;
}

Vector3 PhysicsWorld::gravity() const {
    return s_->gravity;
}

int PhysicsWorld::solverIterations() const {
    return s_->world.getSolverInfo().m_numIterations;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    State& s = *s_;
    // One NaN here would spread to the velocity of each falling body, so the old value is kept.
    if (!Finite(g)) {
        Log::Error("Physics: gravity must be finite numbers; unchanged");
        return;
    }
    s.gravity = g;
    s.world.setGravity(ToBt(g));
    for (auto& b : s.bodies)
        if (b->inWorld) {
            s.ApplyGravity(*b);
            // A sleeping body would not notice the new gravity until something else woke it.
            if (!b->kinematic && b->gravity) b->body->activate(true);
        }
}

const CollisionMatrix& PhysicsWorld::collisionMatrix() const {
    return s_->matrix;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    State& s = *s_;
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics: layer numbers must be 0..31 (got " + std::to_string(a) + ", " +
                   std::to_string(b) + ")");
        return;
    }
    // An unchanged setting returns early, which avoids re-adding the bodies and separate colliders
    // below.
    if (s.matrix.Collides(a, b) == collide) return;
    s.matrix.Set(a, b, collide);
    for (auto& body : s.bodies)
        if (body->inWorld) s.ReAdd(*body);
    for (auto& c : s.colliders)
        if (c->own) s.ReAddOwn(*c);
}

std::size_t PhysicsWorld::colliderCount() const {
    return s_->colliders.size();
}

std::size_t PhysicsWorld::bodyCount() const {
    return s_->bodies.size();
}

void PhysicsWorld::AddCollider(Collider& c) {
    // Adding twice has no effect. The collider is merely recorded and queued here; Flush places it
    // later, so a Rigidbody enabled after its colliders still receives them.
    if (c.record_) return;
    State& s = *s_;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &c;
    rec->transform = &c.transform();
    rec->world = &s;
    rec->slot = s.colliders.size();
    c.record_ = rec.get();
    c.world_ = this;
    ColliderRecord& r = *rec;
    s.colliders.push_back(std::move(rec));
    s.MarkPending(r);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderRecord* rec = c.record_;
    if (!rec) return;
    State& s = *s_;
    // The record has to be out of the solver, the pair lists and the pending list before EraseSlot
    // destroys it, because those hold plain pointers to it.
    s.Detach(*rec);
    s.PurgePairs(rec);
    if (rec->pending) std::erase(s.pending, rec);
    EraseSlot(s.colliders, rec->slot);
    c.record_ = nullptr;
    c.world_ = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.record_) return;
    State& s = *s_;
    auto rec = std::make_unique<BodyRecord>();
    rec->rb = &rb;
    rec->transform = &rb.transform();
    rec->slot = s.bodies.size();
    rec->compound = std::make_unique<btCompoundShape>(true, 2);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, rec->compound.get(), btVector3(1, 1, 1));
    info.m_friction = kFriction;
    info.m_rollingFriction = kRollingFriction;
    info.m_spinningFriction = kRollingFriction;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    rec->body = std::make_unique<btRigidBody>(info);
    rec->info.body = rec.get();
    rec->body->setUserPointer(&rec->info);
    rb.record_ = rec.get();
    rb.world_ = this;
    rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    s.bodies.push_back(std::move(rec));
    s.flushNeeded = true;
    s.jointsWaiting = true;
    // Colliders at and below this object may now belong to it.
    for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>())
        if (c->record_ && c->world_ == this) s.MarkPending(*c->record_);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyRecord* rec = rb.record_;
    if (!rec) return;
    State& s = *s_;
    // The joints are released first and wait for a body to return. A joint whose own Rigidbody is
    // gone for good is reported by BuildJoint.
    s.DropJoints(*rec);
    // The members are copied, as Detach changes both lists. Each one is queued again, so the next
    // Flush gives it to a body further up or makes it static.
    std::vector<ColliderRecord*> members = rec->children;
    members.insert(members.end(), rec->satellites.begin(), rec->satellites.end());
    for (ColliderRecord* c : members) {
        s.Detach(*c);
        s.MarkPending(*c);
    }
    // No collider record may keep a pointer to the body record destroyed below.
    for (auto& c : s.colliders)
        if (c->body == rec) c->body = nullptr;
    s.RemoveFromWorld(*rec);
    EraseSlot(s.bodies, rec->slot);
    rb.record_ = nullptr;
    rb.world_ = nullptr;
}

void PhysicsWorld::AddJoint(Joint& j) {
    if (j.record_) return;
    State& s = *s_;
    auto rec = std::make_unique<JointRecord>();
    rec->joint = &j;
    rec->slot = s.joints.size();
    j.record_ = rec.get();
    j.world_ = this;
    s.joints.push_back(std::move(rec));
    // The constraint is built later in Flush, when both bodies are in place, so the order in which
    // components are enabled does not matter.
    s.jointsWaiting = true;
    s.flushNeeded = true;
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    JointRecord* rec = j.record_;
    if (!rec) return;
    State& s = *s_;
    // This also detaches the record from both bodies' joint lists before it is destroyed.
    s.RemoveConstraint(*rec);
    EraseSlot(s.joints, rec->slot);
    j.record_ = nullptr;
    j.world_ = nullptr;
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider& c) {
    // Pending colliders are placed first, so the answer is right even for one enabled a moment
    // ago.
    s_->Flush();
    if (c.record_ && c.record_->body) return c.record_->body->rb;
    return nullptr;
}

void PhysicsWorld::SleepBody(Rigidbody& rb) {
    s_->Flush();
    BodyRecord* b = rb.record_;
    if (!b || !b->inWorld || b->kinematic) return;
    // The solver, the component and the record's last known values are zeroed together, so the
    // three agree while the body sleeps.
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
    rb.velocity = rb.angularVelocity = Vector3::zero;
    b->lastVelocity = b->lastAngular = Vector3::zero;
}

void PhysicsWorld::WakeBody(Rigidbody& rb) {
    s_->Flush();
    BodyRecord* b = rb.record_;
    if (b && b->inWorld && !b->kinematic) b->body->activate(true);
}

bool PhysicsWorld::IsBodySleeping(const Rigidbody& rb) const {
    const BodyRecord* b = rb.record_;
    // Kinematic and parked bodies count as awake, as does a body not yet placed; nothing is
    // flushed here.
    return b && b->inWorld && !b->kinematic && b->body->getActivationState() == ISLAND_SLEEPING;
}

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& rb, bool angular) const {
    const BodyRecord* b = rb.record_;
    // For a simulated or parked body the component's own fields are the answer. A kinematic body
    // in the world is asked through the solver, which derives its speed from how it was moved.
    if (!b || !b->inWorld || !b->kinematic) return angular ? rb.angularVelocity : rb.velocity;
    return FromBt(angular ? b->body->getAngularVelocity() : b->body->getLinearVelocity());
}

Vector3 PhysicsWorld::BodyCenterOfMass(const Rigidbody& rb) const {
    const BodyRecord* b = rb.record_;
    const Transform& t = rb.transform();
    if (!b) return t.position();
    // com is an offset in the object's unscaled frame, so it goes through ObjectPose and not
    // TransformPoint, which would apply the scale a second time. It is the centre as UpdateMass
    // last set it.
    return FromBt(ObjectPose(t) * b->com.getOrigin());
}

}  // namespace pb
