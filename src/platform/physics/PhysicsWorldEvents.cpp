// After each step: which collider pairs overlap or touch, what changed since the step before, and
// the OnTriggerEnter / OnTriggerExit / OnCollisionEnter callbacks that follow from it.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody.h"

namespace pb {

namespace {

// A trigger overlap needs the shapes to meet; a contact counts from 1 cm apart (the solver keeps
// resting bodies hovering about there).
constexpr float kTriggerDistance = 1e-4f;
constexpr float kContactDistance = 0.01f;

const ObjectInfo* InfoOf(const btCollisionObject* o) {
    return static_cast<const ObjectInfo*>(o->getUserPointer());
}

std::uint64_t KeyOf(const ColliderRecord* a, const ColliderRecord* b) {
    return static_cast<std::uint64_t>(a->collider->id().index) << 32 | b->collider->id().index;
}

bool ByKey(const ContactPair& x, const ContactPair& y) {
    return x.key < y.key;
}

void Dedupe(std::vector<ContactPair>& pairs) {
    std::stable_sort(pairs.begin(), pairs.end(), ByKey);
    pairs.erase(std::unique(pairs.begin(), pairs.end(),
                            [](const ContactPair& x, const ContactPair& y) { return x.key == y.key; }),
                pairs.end());
}

std::vector<ContactPair> Minus(const std::vector<ContactPair>& from, const std::vector<ContactPair>& what) {
    std::vector<ContactPair> out;
    std::set_difference(from.begin(), from.end(), what.begin(), what.end(), std::back_inserter(out), ByKey);
    return out;
}

ContactPair Ordered(ColliderRecord* x, ColliderRecord* y) {
    const bool swap = y->collider->id().index < x->collider->id().index;
    ContactPair p;
    p.a = swap ? y : x;
    p.b = swap ? x : y;
    p.key = KeyOf(p.a, p.b);
    return p;
}

/// One convex (or mesh) part of a solver object, placed in the world.
struct Part {
    ColliderRecord* rec = nullptr;
    const btCollisionShape* shape = nullptr;
    btTransform world;
};

void PartsOf(const btCollisionObject* o, std::vector<Part>& out) {
    out.clear();
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& world = o->getWorldTransform();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            out.push_back({static_cast<ColliderRecord*>(compound->getChildShape(i)->getUserPointer()),
                           compound->getChildShape(i), world * compound->getChildTransform(i)});
    } else {
        out.push_back({ColliderAt(o, -1), shape, world});
    }
}

// A capsule against a box (half extents `h`, placed at `box`): 0 when they are apart along one of
// the box's axes, 1 when an end of the capsule's core reaches the box, -1 when it cannot tell.
int BoxMeetsCapsule(const btVector3& h, const btTransform& box, const Part& q) {
    const auto* cap = static_cast<const btCapsuleShape*>(q.shape);
    btVector3 axis(0, 0, 0);
    axis[cap->getUpAxis()] = cap->getHalfHeight();
    const btVector3 c = box.invXform(q.world.getOrigin());
    const btVector3 d = box.getBasis().transpose() * (q.world.getBasis() * axis);
    const float r = cap->getRadius() + kTriggerDistance;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(c[i]) - std::fabs(d[i]) > h[i] + r) return 0;
    for (const btVector3& end : {c + d, c - d}) {
        btVector3 nearest = end;
        nearest.setMax(-h);
        nearest.setMin(h);
        if ((end - nearest).length2() <= r * r) return 1;
    }
    return -1;
}

// Two boxes by the separating axes: the three face normals of each and the nine edge crossings.
bool BoxesMeet(const btVector3& ha, const btTransform& a, const Part& q) {
    const btVector3 hb = static_cast<const btBoxShape*>(q.shape)->getHalfExtentsWithMargin();
    const btMatrix3x3 rot = a.getBasis().transpose() * q.world.getBasis();  // b's axes in a's frame
    const btVector3 t = a.invXform(q.world.getOrigin());
    btMatrix3x3 absRot;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            absRot[i][j] = std::fabs(rot[i][j]) + 1e-6f;
    const float slack = kTriggerDistance;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > ha[i] + absRot[i].dot(hb) + slack) return false;
    for (int j = 0; j < 3; ++j) {
        const float rb = hb[j];
        const float ra = ha[0] * absRot[0][j] + ha[1] * absRot[1][j] + ha[2] * absRot[2][j];
        const float dist = t[0] * rot[0][j] + t[1] * rot[1][j] + t[2] * rot[2][j];
        if (std::fabs(dist) > ra + rb + slack) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ha[i1] * absRot[i2][j] + ha[i2] * absRot[i1][j];
            const float rb = hb[j1] * absRot[i][j2] + hb[j2] * absRot[i][j1];
            const float dist = std::fabs(t[i2] * rot[i1][j] - t[i1] * rot[i2][j]);
            if (dist > ra + rb + slack) return false;
        }
    }
    return true;
}

// Exact overlap of the common trigger cases without the general convex test: a sphere against a
// box, sphere or capsule, a box against a box, any part whose centre lies inside a box, and the
// clear cases of a capsule against a box. Returns -1 when it cannot tell, else 0 or 1.
int QuickOverlap(const Part& p, const Part& q) {
    const int tp = p.shape->getShapeType(), tq = q.shape->getShapeType();
    if (tp != SPHERE_SHAPE_PROXYTYPE && tq == SPHERE_SHAPE_PROXYTYPE) return QuickOverlap(q, p);
    if (tp == SPHERE_SHAPE_PROXYTYPE) {
        const float r = static_cast<const btSphereShape*>(p.shape)->getRadius() + kTriggerDistance;
        const btVector3 c = q.world.invXform(p.world.getOrigin());  // sphere centre in q's frame
        if (tq == SPHERE_SHAPE_PROXYTYPE) {
            const float rq = static_cast<const btSphereShape*>(q.shape)->getRadius();
            return c.length2() <= (r + rq) * (r + rq);
        }
        if (tq == BOX_SHAPE_PROXYTYPE) {
            const btVector3 h = static_cast<const btBoxShape*>(q.shape)->getHalfExtentsWithMargin();
            btVector3 nearest = c;
            nearest.setMax(-h);
            nearest.setMin(h);
            return (c - nearest).length2() <= r * r;
        }
        if (tq == CAPSULE_SHAPE_PROXYTYPE) {
            const auto* cap = static_cast<const btCapsuleShape*>(q.shape);
            btVector3 nearest(0, 0, 0);
            const int up = cap->getUpAxis();
            nearest[up] = std::clamp(c[up], -cap->getHalfHeight(), cap->getHalfHeight());
            const float rr = r + cap->getRadius();
            return (c - nearest).length2() <= rr * rr;
        }
        return -1;
    }
    auto centreInBox = [](const Part& shape, const Part& box) {
        if (box.shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
        const btVector3 c = box.world.invXform(shape.world.getOrigin());
        const btVector3 h = static_cast<const btBoxShape*>(box.shape)->getHalfExtentsWithMargin();
        return std::fabs(c.x()) <= h.x() && std::fabs(c.y()) <= h.y() && std::fabs(c.z()) <= h.z();
    };
    if (centreInBox(p, q) || centreInBox(q, p)) return 1;
    if (tp != BOX_SHAPE_PROXYTYPE && tq == BOX_SHAPE_PROXYTYPE) return QuickOverlap(q, p);
    if (tp != BOX_SHAPE_PROXYTYPE) return -1;
    const btVector3 h = static_cast<const btBoxShape*>(p.shape)->getHalfExtentsWithMargin();
    if (tq == CAPSULE_SHAPE_PROXYTYPE) return BoxMeetsCapsule(h, p.world, q);
    if (tq == BOX_SHAPE_PROXYTYPE) return BoxesMeet(h, p.world, q) ? 1 : 0;
    return -1;
}

/// Collects the collider pairs a full contact test of two objects finds (used with meshes).
struct PairCollector : public btCollisionWorld::ContactResultCallback {
    std::vector<std::pair<ColliderRecord*, ColliderRecord*>> found;
    static ColliderRecord* Resolve(const btCollisionObjectWrapper* w) {
        for (const btCollisionObjectWrapper* x = w; x; x = x->m_parent)
            if (auto* rec = static_cast<ColliderRecord*>(x->getCollisionShape()->getUserPointer()))
                return rec;
        return ColliderAt(w->getCollisionObject(), -1);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() <= kTriggerDistance) found.emplace_back(Resolve(w0), Resolve(w1));
        return 0;
    }
};

Rigidbody* BodyOf(const ColliderRecord* rec) {
    return rec->body ? rec->body->rb : nullptr;
}

}  // namespace

btVector3 PhysicsWorld::State::VelocityAt(const ColliderRecord& rec, const btVector3& point) const {
    const BodyRecord* b = rec.body;
    if (!b || !b->inWorld) return {0, 0, 0};
    // A kinematic body's speed is what it moved at during this step; a simulated body's is what it
    // had going into the step.
    const btVector3 lin = b->kinematic ? b->body->getLinearVelocity() : b->preLinear;
    const btVector3 ang = b->kinematic ? b->body->getAngularVelocity() : b->preAngular;
    return lin + ang.cross(point - b->body->getCenterOfMassPosition());
}

void PhysicsWorld::State::TestTriggerPair(const btCollisionObject* a, const btCollisionObject* b,
                                          std::vector<ContactPair>& out) {
    thread_local std::vector<Part> partsA, partsB;
    PartsOf(a, partsA);
    PartsOf(b, partsB);
    bool mesh = false;
    for (const Part& p : partsA)
        for (const Part& q : partsB) {
            if (!p.rec || !q.rec || p.rec == q.rec || !matrix.Collides(p.rec->layer, q.rec->layer)) continue;
            if (!p.shape->isConvex() || !q.shape->isConvex()) {
                mesh = true;
                continue;
            }
            btVector3 loA, hiA, loB, hiB;
            p.shape->getAabb(p.world, loA, hiA);
            q.shape->getAabb(q.world, loB, hiB);
            if (!TestAabbAgainstAabb2(loA, hiA, loB, hiB)) continue;
            if (const int quick = QuickOverlap(p, q); quick >= 0) {
                if (quick) out.push_back(Ordered(p.rec, q.rec));
                continue;
            }
            // Distance between the shapes' cores; the margins (a sphere's radius, a box's rounding)
            // make up the rest. Cores that meet mean the shapes overlap for sure.
            const auto* ca = static_cast<const btConvexShape*>(p.shape);
            const auto* cb = static_cast<const btConvexShape*>(q.shape);
            btVector3 guess = q.world.getOrigin() - p.world.getOrigin();
            if (guess.length2() < 1e-12f) guess = btVector3(1, 0, 0);
            btGjkEpaSolver2::sResults r;
            const bool apart = btGjkEpaSolver2::Distance(ca, p.world, cb, q.world, guess, r) &&
                               r.distance > ca->getMargin() + cb->getMargin() + kTriggerDistance;
            if (!apart) out.push_back(Ordered(p.rec, q.rec));
        }
    if (!mesh) return;
    PairCollector collector;
    world.contactPairTest(const_cast<btCollisionObject*>(a), const_cast<btCollisionObject*>(b), collector);
    for (auto [x, y] : collector.found)
        if (x && y && x != y && (!x->shape->isConvex() || !y->shape->isConvex()) &&
            matrix.Collides(x->layer, y->layer))
            out.push_back(Ordered(x, y));
}

void PhysicsWorld::State::CollectContacts() {
    std::vector<ContactPair> triggers, touches;
    for (auto [a, b] : triggerCandidates)
        TestTriggerPair(a, b, triggers);
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const ObjectInfo* ia = InfoOf(m->getBody0());
        const ObjectInfo* ib = InfoOf(m->getBody1());
        if (!ia || !ib || ia->trigger || ib->trigger) continue;
        // One manifold holds up to four points; a compound pair spreads over several manifolds.
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > kContactDistance) continue;
            ColliderRecord* ca = ColliderAt(m->getBody0(), pt.m_index0);
            ColliderRecord* cb = ColliderAt(m->getBody1(), pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            ContactPair p = Ordered(ca, cb);
            const bool swap = p.a != ca;
            p.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            // The solver's normal points from body 1 towards body 0.
            p.normal = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            p.velocityA = VelocityAt(*p.a, p.point);
            p.velocityB = VelocityAt(*p.b, p.point);
            touches.push_back(p);
        }
    }
    Dedupe(triggers);
    Dedupe(touches);

    auto add = [&](PhysicsEvent::Kind kind, const ContactPair& p) {
        PhysicsEvent e;
        e.kind = kind;
        e.a = p.a->collider;
        e.b = p.b->collider;
        e.bodyA = BodyOf(p.a);
        e.bodyB = BodyOf(p.b);
        e.point = FromBt(p.point);
        e.normal = FromBt(p.normal).normalized();
        e.velocityA = FromBt(p.velocityA);
        e.velocityB = FromBt(p.velocityB);
        events.push_back(std::move(e));
    };
    for (const ContactPair& p : Minus(triggerPairs, triggers))
        add(PhysicsEvent::Kind::TriggerExit, p);
    for (const ContactPair& p : Minus(triggers, triggerPairs))
        add(PhysicsEvent::Kind::TriggerEnter, p);
    for (const ContactPair& p : Minus(touches, collisionPairs))
        add(PhysicsEvent::Kind::CollisionEnter, p);
    triggerPairs = std::move(triggers);
    collisionPairs = std::move(touches);
}

void PhysicsWorld::State::DeliverEvents() {
    if (events.empty()) return;
    const std::vector<PhysicsEvent> list = std::move(events);
    events.clear();
    // One side of an event: every live component on the collider's object and, when it is another
    // object, on its body's object. Liveness is checked right before each call, since an earlier
    // callback may have switched things off.
    auto deliver = [](const PhysicsEvent& e, const Ref<Collider>& self, const Ref<Rigidbody>& selfBody,
                      const Ref<Collider>& other, const Ref<Rigidbody>& otherBody, bool flip) {
        Collider* me = self.get();
        if (!me) return;
        GameObject* targets[2] = {me->gameObject(), nullptr};
        if (Rigidbody* rb = selfBody.get(); rb && rb->gameObject() != targets[0])
            targets[1] = rb->gameObject();
        for (GameObject* go : targets) {
            if (!go) continue;
            std::vector<Ref<Component>> comps;
            comps.reserve(go->components().size());
            for (auto& c : go->components())
                comps.emplace_back(c.get());
            for (auto& ref : comps) {
                Component* c = ref.get();
                Collider* them = other.get();
                if (!them) return;
                if (!c || !c->isLive()) continue;
                switch (e.kind) {
                    case PhysicsEvent::Kind::TriggerEnter:
                        c->OnTriggerEnter(*them);
                        break;
                    case PhysicsEvent::Kind::TriggerExit:
                        c->OnTriggerExit(*them);
                        break;
                    case PhysicsEvent::Kind::CollisionEnter: {
                        Collision col;
                        col.collider = them;
                        col.rigidbody = otherBody.get();
                        col.gameObject = them->gameObject();
                        col.point = e.point;
                        col.normal = flip ? -e.normal : e.normal;
                        col.relativeVelocity = flip ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
                        c->OnCollisionEnter(col);
                        break;
                    }
                }
            }
        }
    };
    for (const PhysicsEvent& e : list) {
        deliver(e, e.a, e.bodyA, e.b, e.bodyB, false);
        deliver(e, e.b, e.bodyB, e.a, e.bodyA, true);
    }
    needSync = true;  // callbacks may have moved things
}

}  // namespace pb
