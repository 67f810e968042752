// Each fixed step: take over transform and setting changes before the solver runs, and write the
// solver's results back afterwards.
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody.h"

namespace pb {

namespace {

// Carries changes between the game's transforms and rigidbodies and the solver's objects, in both
// directions. ApplyMoves, SyncPoses and SyncDynamics push poses, settings, velocities and forces
// in; WriteBack brings the solver's results out. Changes are found by comparing with remembered
// values, such as seenChange and lastVelocity, which WriteBack refreshes so that its own writes
// are not mistaken for changes made by code. Queries reach the same pose sync through
// EnsureSynced. Requested moves must be applied before SyncPoses if that sync is to include them.
bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
// Two poses equal up to rounding (recomputing a child's place relative to its moving body gives
// slightly different numbers each time).
bool Near(const btTransform& a, const btTransform& b) {
    // The squared limit allows an offset of about 0.00001 units.
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    // A quaternion and its negative describe the same rotation, hence the absolute value. The
    // limit allows a turn of roughly a thousandth of a radian.
    return std::fabs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
}
// Whether the transforms from `rec` up to its body (or the root) are still the ones it was placed
// under.
bool ChainUnchanged(const ColliderRecord& rec) {
    const Transform* stop = rec.body ? rec.body->transform : nullptr;
    std::size_t i = 0;
    for (const Transform* t = rec.transform; t; t = t->parent(), ++i) {
        // The length check guards the index, and a transform inserted or swapped anywhere along
        // the way fails the comparison.
        if (i >= rec.chain.size() || rec.chain[i] != t) return false;
        if (t == stop) return i + 1 == rec.chain.size();
    }
    // Reaching the root is right only for a collider without a body. If a body was expected, its
    // transform is no longer among the parents.
    return !stop && i == rec.chain.size();
}

}  // namespace

// Turns requested moves into ordinary transform writes, so SyncPoses needs no separate path for
// them. Each request is used once.
void PhysicsWorld::State::ApplyMoves() {
    for (auto& b : bodies) {
        Rigidbody& rb = *b->rb;
        if (rb.hasMovePosition_) b->transform->SetPosition(rb.movePosition_);
        if (rb.hasMoveRotation_) b->transform->SetRotation(rb.moveRotation_);
        rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    }
}

void PhysicsWorld::State::SyncPoses(bool forQuery) {
    Flush();
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderRecord& rec = *colliders[i];
        if (rec.placement == ColliderRecord::Placement::None) continue;
        Collider& c = *rec.collider;
        const unsigned change = rec.transform->changeCount();
        const bool moved = change != rec.seenChange;
        // The parent chain and scale are checked only after a transform change, but the trigger
        // flag and shape settings are compared on each pass because they can change without one.
        if (c.isTrigger != rec.trigger || (moved && !ChainUnchanged(rec)) ||
            (moved && !Same(Abs(rec.transform->lossyScale()), rec.builtScale)) || !(c.shape() == rec.built)) {
            Attach(rec);  // placed afresh: new shape, new owner or trigger switched
            continue;
        }
        const int layer = c.gameObject()->layer;
        if (layer != rec.layer) {
            rec.layer = layer;
            if (rec.placement == ColliderRecord::Placement::Own) {
                ReAddOwn(rec);
            } else if (rec.body) {
                rec.body->massDirty = true;  // the body's layer set changes
                flushNeeded = true;
            }
        }
        if (moved) {
            MoveCollider(rec, forQuery);
            rec.seenChange = change;
        }
    }
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.inWorld) continue;
        const unsigned change = b.transform->changeCount();
        if (change == b.seenChange) continue;
        // The solver places a body at its centre of mass, not at the object's origin. With an
        // unrotated object at (10,0,0) and a centre offset of (0,1,0), the body goes to (10,1,0);
        // WriteBack applies the inverse to get (10,0,0) back.
        const btTransform pose = ObjectPose(*b.transform) * b.com;
        b.body->setWorldTransform(pose);
        // A kinematic body keeps its old interpolation pose, because Bullet derives its velocity
        // from the difference between that and the new pose.
        if (!b.kinematic) {
            // Code placed a simulated body: it jumps there.
            b.body->setInterpolationWorldTransform(pose);
            b.body->activate(true);
        }
        // A query cannot wait for the solver step to refresh the box, and the step may pass over a
        // sleeping object.
        if (forQuery || !b.body->isActive()) world.updateSingleAabb(b.body.get());
        b.seenChange = change;
    }
    Flush();
}

void PhysicsWorld::State::MoveCollider(ColliderRecord& rec, bool forQuery) {
    if (rec.placement == ColliderRecord::Placement::Own) {
        // A collider without a body is switched to a moving object the first time its transform
        // changes.
        if (!rec.ownMoves) PromoteToMoving(rec);
        rec.own->setWorldTransform(ColliderPose(rec));
        if (forQuery || !rec.own->isActive()) world.updateSingleAabb(rec.own.get());
        return;
    }
    BodyRecord& b = *rec.body;
    // Both poses come from the current transforms, so the result is right even though the body
    // itself is updated later in SyncPoses.
    const btTransform local = ObjectPose(*b.transform).inverse() * ColliderPose(rec);
    // When the whole body moves, its colliders' transforms change too but their places within it
    // do not, so the compound shape and its box are left alone.
    if (Near(local, rec.objLocal)) return;
    rec.objLocal = local;
    const auto it = std::find(b.children.begin(), b.children.end(), &rec);
    if (it == b.children.end()) return;
    // Child poses are relative to the centre of mass: a collider at (0,3,0) in a body whose centre
    // is at (0,1,0) is stored at (0,2,0).
    b.compound->updateChildTransform(static_cast<int>(it - b.children.begin()), b.com.inverse() * local,
                                     true);
    ChooseShape(b);
    if (b.inWorld) {
        if (forQuery || !b.body->isActive()) world.updateSingleAabb(b.body.get());
        if (!b.kinematic) b.body->activate(true);
    }
}

void PhysicsWorld::State::SyncDynamics() {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        BodyRecord& b = *bodies[i];
        if (!b.inWorld) {
            if (!Parkable(b)) flushNeeded = true;  // a parked body that is simulated now comes back
            continue;
        }
        Rigidbody& rb = *b.rb;
        ApplySettings(b);
        if (rb.isKinematic != b.kinematic) {
            SwitchMode(b);
        } else if (rb.detectCollisions != b.detect) {
            b.detect = rb.detectCollisions;
            ReAdd(b);
        }
        if (b.massDirty) UpdateMass(b);
        if (!b.kinematic) {
            // The last values are exact copies of what was written to the rigidbody, so any
            // difference means code has set a new velocity.
            if (!Same(rb.velocity, b.lastVelocity) || !Same(rb.angularVelocity, b.lastAngular)) {
                if (Finite(rb.velocity) && Finite(rb.angularVelocity)) {
                    // The factor works per axis, so a locked axis stays still: (3,2,1) with factor
                    // (1,0,1) becomes (3,0,1).
                    b.body->setLinearVelocity(ToBt(rb.velocity) * b.body->getLinearFactor());
                    b.body->setAngularVelocity(ToBt(rb.angularVelocity) * b.body->getAngularFactor());
                    b.body->activate(true);
                } else {
                    Log::Error("Rigidbody on " + rb.gameObject()->Path() +
                               ": velocity is not a finite number; unchanged");
                    // Restoring the last good values keeps the bad number out of the solver and
                    // stops the error repeating on the next step.
                    rb.velocity = b.lastVelocity;
                    rb.angularVelocity = b.lastAngular;
                }
                b.lastVelocity = rb.velocity;
                b.lastAngular = rb.angularVelocity;
            }
            const Vector3 f = rb.pendingForce_;
            if (f.x != 0 || f.y != 0 || f.z != 0) {
                if (Finite(f)) {
                    b.body->applyCentralForce(ToBt(f));
                    b.body->activate(true);
                } else {
                    Log::Error("Rigidbody on " + rb.gameObject()->Path() +
                               ": force is not a finite number; ignored");
                }
            }
        }
        // Cleared for kinematic bodies and rejected forces as well, so a force never carries over
        // to a later step.
        rb.pendingForce_ = Vector3::zero;
        // Read after the changes above, so these are the velocities the body has before the solver
        // runs.
        b.preLinear = b.body->getLinearVelocity();
        b.preAngular = b.body->getAngularVelocity();
    }
    // A joint between bodies that all follow their transforms (a ragdoll that is off) has nothing
    // to solve; the solver skips it until one of them is simulated again.
    for (auto& j : joints) {
        if (!j->constraint || !j->added) continue;
        // A missing side counts as fixed, so a joint from a kinematic body to no body is idle too.
        const bool idle = (!j->a || j->a->kinematic) && (!j->b || j->b->kinematic);
        if (j->constraint->isEnabled() == idle) j->constraint->setEnabled(!idle);
    }
    Flush();
}

void PhysicsWorld::State::WriteBack() {
    // Simulated bodies, parents before children, so a child's world pose is set last.
    std::vector<std::pair<int, BodyRecord*>> order;
    for (auto& b : bodies) {
        if (!b->inWorld) continue;
        if (b->kinematic) continue;
        int depth = 0;
        for (const Transform* t = b->transform->parent(); t; t = t->parent())
            ++depth;
        order.emplace_back(depth, b.get());
    }
    // The slot breaks ties, which keeps the order the same from run to run for bodies at equal
    // depth.
    std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second->slot < y.second->slot;
    });
    for (auto& [depth, b] : order) {
        Rigidbody& rb = *b->rb;
        // A sleeping body has not moved, so its transform is not written and does not register a
        // change.
        if (b->body->isActive()) {
            const btTransform obj = b->body->getWorldTransform() * b->com.inverse();
            b->transform->SetPositionAndRotation(FromBt(obj.getOrigin()), FromBt(obj.getRotation()));
        }
        // Storing the same value in both places is what lets SyncDynamics recognise a velocity set
        // by code later.
        rb.velocity = b->lastVelocity = FromBt(b->body->getLinearVelocity());
        rb.angularVelocity = b->lastAngular = FromBt(b->body->getAngularVelocity());
    }
    // A separate pass, because writing one body's transform can also change those below it; the
    // counts are final only after all poses are set.
    for (auto& b : bodies) {
        if (!b->inWorld) continue;
        b->seenChange = b->transform->changeCount();
        if (!b->kinematic)
            for (ColliderRecord* c : b->children)
                c->seenChange = c->transform->changeCount();
    }
}

void PhysicsWorld::State::EnsureSynced() {
    Flush();
    const std::uint64_t frame = engine ? engine->clock().frameCount : 0;
    // Poses are synced at most once per frame unless needSync is set. Code that moves a transform
    // after the first query of a frame can call SyncTransforms to have it seen at once.
    if (needSync || frame != lastSyncFrame) {
        SyncPoses(true);
        needSync = false;
        lastSyncFrame = frame;
    }
}

void PhysicsWorld::SyncTransforms() {
    s_->Flush();
    s_->SyncPoses(true);
    s_->needSync = false;
}

}  // namespace pb
