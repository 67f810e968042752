// Ray and overlap queries against the physics world, and collider bounds.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody.h"

namespace pb {

namespace {

// Answers ray, overlap and bounds queries against the collision objects the physics world holds.
// The public queries first bring the shared state up to date with EnsureSynced, because boxes and
// poses may lag behind the transforms. A ray is then checked and shortened by PrepareRay, the
// broadphase hands RayVisitor each object whose box it crosses, and the shapes are tested in their
// own frames before MakeHit turns the raw result into a RaycastHit. Sphere overlaps go through
// Bullet's contact test into OverlapCollector instead. Filtering has two stages: Admit for whole
// objects, then InMask for the parts of a body.
const ObjectInfo* InfoOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The object-level part of the query filter: triggers, and the layer of single colliders. Parts of a
// body are checked one by one when they are hit.
bool Admit(const btBroadphaseProxy* proxy, std::uint32_t mask, bool triggers) {
    // The broadphase only knows proxies; the collision object is in m_clientObject, and its user
    // pointer leads to the ObjectInfo. An object without one is left out of the results.
    const ObjectInfo* info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!info) return false;
    if (info->trigger && !triggers) return false;
    if (info->single) return (mask & Layers::Bit(info->single->collider->gameObject()->layer)) != 0;
    return true;
}

bool InMask(const ColliderRecord* rec, std::uint32_t mask) {
    // A null record counts as outside the mask, so callers may pass a failed lookup straight in.
    return rec && (mask & Layers::Bit(rec->collider->gameObject()->layer)) != 0;
}

struct RayHitRaw {
    ColliderRecord* rec = nullptr;
    float distance = 0;
    btVector3 normal{0, 0, 0};
};

/// A ray in some frame: origin, unit direction and length.
struct Ray {
    btVector3 from, dir;
    float reach = 0;
};

// Exact ray tests against the primitive shapes, in the shape's own frame. Each gives the entry
// distance and the outward normal; a ray starting inside the shape does not hit it.
bool RaySphere(const Ray& r, float radius, float& t, btVector3& n) {
    // Solves t*t + 2*b*t + c = 0, which has this short form only because the direction has unit
    // length. From (0,0,-5) along +z with radius 1: b = -5, c = 24, disc = 1, so t = 4 and the
    // normal is (0,0,-1).
    const float b = r.from.dot(r.dir);
    const float c = r.from.length2() - radius * radius;
    if (c < 0) return false;
    const float disc = b * b - c;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    // A negative t means the sphere lies behind the start. A start exactly on the surface gives 0
    // when heading inwards, which counts as a hit, and a negative value when heading outwards.
    if (t < 0 || t > r.reach) return false;
    n = (r.from + r.dir * t) / radius;
    return true;
}

bool RayBox(const Ray& r, const btVector3& half, float& t, btVector3& n) {
    // The ray is inside the box where its three slab intervals overlap: t0 is the latest entry so
    // far and t1 the earliest exit. With half extents of 1, from (-3,0,0) along +x, the x slab
    // gives 2 to 4, so the ray hits at 2 with normal (-1,0,0).
    float t0 = -BT_LARGE_FLOAT, t1 = BT_LARGE_FLOAT;
    int axis = -1;
    float sign = 1;
    for (int i = 0; i < 3; ++i) {
        const float o = r.from[i], d = r.dir[i], h = half[i];
        // A ray parallel to this pair of faces would divide by almost zero. It either misses
        // outright or is not limited by this axis.
        if (std::fabs(d) < 1e-12f) {
            if (o < -h || o > h) return false;
            continue;
        }
        float a = (-h - o) / d, b = (h - o) / d;
        if (a > b) std::swap(a, b);
        if (a > t0) {
            t0 = a;
            axis = i;
            // The face entered last decides the normal, which points against the ray along that
            // axis.
            sign = d > 0 ? -1.0f : 1.0f;
        }
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    // From a start inside the box the latest entry lies behind the origin, so t0 is negative and
    // the ray does not hit.
    if (axis < 0 || t0 < 0 || t0 > r.reach) return false;
    t = t0;
    n = btVector3(0, 0, 0);
    n[axis] = sign;
    return true;
}

bool RayCapsule(const Ray& r, int up, float halfHeight, float radius, float& t, btVector3& n) {
    // Inside: closer than the radius to the core segment.
    btVector3 nearest(0, 0, 0);
    nearest[up] = std::clamp(r.from[up], -halfHeight, halfHeight);
    if ((r.from - nearest).length2() < radius * radius) return false;
    bool found = false;
    float best = r.reach;
    // The side: a cylinder about the long axis, between the cap centres.
    btVector3 o = r.from, d = r.dir;
    // Dropping the long axis reduces the cylinder to a circle. The shortened direction no longer
    // has unit length, so the quadratic keeps its factor a, yet tc is still a distance along the
    // full ray.
    o[up] = 0;
    d[up] = 0;
    const float a = d.length2();
    // A ray running along the long axis cannot enter through the side; only the caps are left to
    // test.
    if (a > 1e-12f) {
        const float b = o.dot(d), c = o.length2() - radius * radius;
        const float disc = b * b - a * c;
        if (disc >= 0) {
            const float tc = (-b - std::sqrt(disc)) / a;
            const float y = r.from[up] + r.dir[up] * tc;
            // The infinite cylinder counts only between the cap centres. For half height 1 and
            // radius 0.5, a ray from (-3,0,0) along +x with the long axis on y gives a = 1, b =
            // -3, c = 8.75, so tc = 2.5 at y = 0 and the side is hit.
            if (tc >= 0 && tc <= best && y >= -halfHeight && y <= halfHeight) {
                best = tc;
                n = (o + d * tc) / radius;
                found = true;
            }
        }
    }
    // The two caps.
    for (float end : {-halfHeight, halfHeight}) {
        btVector3 center(0, 0, 0);
        center[up] = end;
        // Whole spheres are tested, including the halves buried in the cylinder. That does no
        // harm: the start is known to be outside the capsule, so a ray reaching a buried half has
        // entered through the side or the other cap at a smaller distance, and the smallest one
        // wins.
        Ray local{r.from - center, r.dir, best};
        float tc;
        btVector3 nc;
        if (RaySphere(local, radius, tc, nc) && tc <= best) {
            best = tc;
            n = nc;
            found = true;
        }
    }
    t = best;
    return found;
}

/// Visits the objects whose boxes the ray crosses and tests their shapes.
struct RayVisitor : public btBroadphaseRayCallback {
    Ray ray;
    std::uint32_t mask = 0;
    bool triggers = false;
    bool all = false;
    RayHitRaw best;
    std::vector<RayHitRaw> hits;

    explicit RayVisitor(const Ray& r) : ray(r) {
        for (int i = 0; i < 3; ++i) {
            // The broadphase box test reads these inherited fields, so they must be filled in
            // before rayTest is called. A zero component gets a huge inverse in place of a
            // division by zero.
            m_rayDirectionInverse[i] = r.dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / r.dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = r.reach;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (!Admit(proxy, mask, triggers)) return true;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& world = object->getWorldTransform();
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                // Each child shape carries the record of its own collider, so the layer can be
                // checked per part even though the body is a single object in the broadphase.
                auto* rec = static_cast<ColliderRecord*>(compound->getChildShape(i)->getUserPointer());
                if (InMask(rec, mask))
                    Test(rec, object, compound->getChildShape(i), world * compound->getChildTransform(i));
            }
        } else {
            Test(ColliderAt(object, -1), object, shape, world);
        }
        return true;
    }

    void Test(ColliderRecord* rec, const btCollisionObject* object, const btCollisionShape* shape,
              const btTransform& world) {
        if (!rec) return;
        // When only the nearest hit is wanted, later shapes are tested no further than the best
        // distance so far. When collecting all hits, the full length has to stay.
        const float limit = all ? ray.reach : (best.rec ? best.distance : ray.reach);
        const btTransform inv = world.inverse();
        // The pose only rotates and shifts, so lengths are kept and a distance found in the
        // shape's frame is also the world distance. The direction is turned but not shifted.
        const Ray local{inv(ray.from), inv.getBasis() * ray.dir, limit};
        float t = 0;
        btVector3 n;
        bool hit = false;
        switch (shape->getShapeType()) {
            case SPHERE_SHAPE_PROXYTYPE:
                hit = RaySphere(local, static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
                break;
            case BOX_SHAPE_PROXYTYPE:
                hit = RayBox(local, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n);
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto* capsule = static_cast<const btCapsuleShape*>(shape);
                hit = RayCapsule(local, capsule->getUpAxis(), capsule->getHalfHeight(), capsule->getRadius(),
                                 t, n);
                break;
            }
            default: {
                const btVector3 to = ray.from + ray.dir * limit;
                // A triangle mesh: the solver's own ray test.
                btCollisionWorld::ClosestRayResultCallback result(ray.from, to);
                btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), ray.from),
                                                btTransform(btQuaternion::getIdentity(), to),
                                                const_cast<btCollisionObject*>(object), shape, world, result);
                if (result.hasHit()) {
                    hit = true;
                    // Bullet reports a fraction of the tested segment, which was cut to limit:
                    // 0.25 of 8 units is a distance of 2.
                    t = result.m_closestHitFraction * limit;
                    // Turned into the shape's frame to match the primitive tests, because the
                    // normal is rotated back to world space for all shapes below.
                    n = inv.getBasis() * result.m_hitNormalWorld;
                }
                break;
            }
        }
        if (!hit) return;
        const RayHitRaw raw{rec, t, world.getBasis() * n};
        if (all)
            hits.push_back(raw);
        else if (!best.rec || t < best.distance)
            best = raw;
    }
};

/// Collects every collider an overlap test touches.
struct OverlapCollector : public btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    std::uint32_t mask = 0;
    bool triggers = false;
    std::vector<ColliderRecord*> found;

    // Replaces Bullet's default group and mask check, so the layer mask and trigger setting of
    // this query decide alone.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Admit(proxy, mask, triggers); }

    static ColliderRecord* Resolve(const btCollisionObjectWrapper* w) {
        // The innermost wrapper is the touched part (or a triangle of a mesh); walk out to the
        // first shape that is a collider's.
        for (const btCollisionObjectWrapper* x = w; x; x = x->m_parent)
            if (auto* rec = static_cast<ColliderRecord*>(x->getCollisionShape()->getUserPointer()))
                return rec;
        // No shape on the way out carries a record, so the collision object as a whole is looked
        // up.
        return ColliderAt(w->getCollisionObject(), -1);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet can also report points that are close but still apart. A gap of 0.01 is dropped
        // here, while a penetration, having a negative distance, is kept.
        if (cp.getDistance() > 1e-4f) return 0;
        // The probe may be passed as either of the two objects.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        ColliderRecord* rec = Resolve(other);
        // InMask must come first, since it rejects a null record before the trigger flag is read.
        // One collider can be added once per contact point; OverlapSphere removes the repeats.
        if (InMask(rec, mask) && (triggers || !rec->trigger)) found.push_back(rec);
        return 0;
    }
};

RaycastHit MakeHit(const RayHitRaw& raw, const Ray& ray) {
    RaycastHit hit;
    hit.point = FromBt(ray.from + ray.dir * raw.distance);
    hit.normal = FromBt(raw.normal).normalized();
    hit.distance = raw.distance;
    hit.collider = raw.rec->collider;
    // A collider without a body reports a null rigidbody and its own transform; otherwise the
    // body's transform is reported, even when the collider sits on a child object.
    hit.rigidbody = raw.rec->body ? raw.rec->body->rb : nullptr;
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : raw.rec->transform;
    return hit;
}

// How far a ray needs to go to leave everything in the world (0 when it cannot meet anything).
float Reach(const btBroadphaseInterface& broadphase, const btVector3& from, const btVector3& dir,
            float maxDistance) {
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    // Clips the ray to the box around everything in the broadphase, which also turns an infinite
    // length into a finite end point. With a box from -50 to 50, a ray from the centre along +x
    // with no limit gets 51, and one limited to 10 stays at 10. Starting t0 at 0 rejects a world
    // that lies wholly behind the ray.
    float t0 = 0, t1 = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = from[axis], d = dir[axis];
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return 0;
            continue;
        }
        float a = (lo[axis] - o) / d, b = (hi[axis] - o) / d;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return 0;
    }
    return std::min(maxDistance, t1 + 1.0f);
}

bool PrepareRay(const btBroadphaseInterface& broadphase, const Vector3& origin, const Vector3& direction,
                float maxDistance, Ray& ray) {
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        Log::Error("Physics: a ray with an origin, direction or length that is not a number finds nothing");
        return false;
    }
    const float len = direction.magnitude();
    // A direction without length or a length of zero or less is an ordinary miss and is not
    // logged. Infinity passes and is cut down by Reach.
    if (len < 1e-12f || !(maxDistance > 0)) return false;
    ray.from = ToBt(origin);
    // Normalising makes maxDistance count in world units: direction (0,0,5) with length 10 reaches
    // 10 units, not 50.
    ray.dir = ToBt(direction) / len;
    ray.reach = Reach(broadphase, ray.from, ray.dir, maxDistance);
    return ray.reach > 0;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) {
    State& s = *s_;
    // Has to come before PrepareRay, which reads the broadphase bounds.
    s.EnsureSynced();
    Ray ray;
    if (!PrepareRay(s.broadphase, origin, direction, maxDistance, ray)) return false;
    RayVisitor visit(ray);
    visit.mask = layerMask;
    visit.triggers = triggers == QueryTriggers::Collide;
    s.broadphase.rayTest(ray.from, ray.from + ray.dir * ray.reach, visit);
    // On a miss the caller's hit is left as it was.
    if (!visit.best.rec) return false;
    hit = MakeHit(visit.best, ray);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, std::uint32_t layerMask,
                                                 QueryTriggers triggers) {
    State& s = *s_;
    s.EnsureSynced();
    std::vector<RaycastHit> out;
    Ray ray;
    if (!PrepareRay(s.broadphase, origin, direction, maxDistance, ray)) return out;
    RayVisitor visit(ray);
    visit.mask = layerMask;
    visit.triggers = triggers == QueryTriggers::Collide;
    visit.all = true;
    s.broadphase.rayTest(ray.from, ray.from + ray.dir * ray.reach, visit);
    // One hit per collider (its nearest), nearest first; equal distances in object order.
    auto& hits = visit.hits;
    auto byColliderThenDistance = [](const RayHitRaw& x, const RayHitRaw& y) {
        const auto ix = x.rec->collider->id().index, iy = y.rec->collider->id().index;
        return ix != iy ? ix < iy : x.distance < y.distance;
    };
    // unique only drops neighbours, so hits on the same collider are brought together first,
    // nearest in front.
    std::sort(hits.begin(), hits.end(), byColliderThenDistance);
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const RayHitRaw& x, const RayHitRaw& y) { return x.rec == y.rec; }),
               hits.end());
    // Stable, so equal distances keep the index order from the first sort. Hits (7, 2.0), (3,
    // 2.0), (7, 5.0) end up as collider 3, then collider 7, both at 2.0.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RayHitRaw& x, const RayHitRaw& y) { return x.distance < y.distance; });
    out.reserve(hits.size());
    for (const RayHitRaw& h : hits)
        out.push_back(MakeHit(h, ray));
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                   std::uint32_t layerMask, QueryTriggers triggers) {
    State& s = *s_;
    s.EnsureSynced();
    std::vector<Collider*> out;
    if (!Finite(center) || !std::isfinite(radius)) {
        Log::Error("Physics: an overlap sphere with a centre or radius that is not a number finds nothing");
        return out;
    }
    // A zero or negative radius becomes a tiny sphere, which makes the query act almost like a
    // point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe lives on the stack and is never added to the world; it only has to outlast the
    // contactTest call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb;
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.triggers = triggers == QueryTriggers::Collide;
    s.world.contactTest(&probe, cb);
    // Sorting by index makes the result order independent of the order of contacts and puts
    // repeats side by side for unique.
    std::sort(cb.found.begin(), cb.found.end(), [](const ColliderRecord* x, const ColliderRecord* y) {
        return x->collider->id().index < y->collider->id().index;
    });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    out.reserve(cb.found.size());
    for (ColliderRecord* rec : cb.found)
        out.push_back(rec->collider);
    return out;
}

Bounds PhysicsWorld::ColliderBounds(const Collider& c) {
    State& s = *s_;
    s.EnsureSynced();
    const ColliderRecord* rec = c.record_;
    btVector3 lo, hi;
    if (rec && rec->placement == ColliderRecord::Placement::Own) {
        rec->shape->getAabb(rec->own->getWorldTransform(), lo, hi);
    } else if (rec && rec->placement == ColliderRecord::Placement::Child) {
        const BodyRecord& b = *rec->body;
        // The position in children is also the child index in the compound shape, so both lists
        // must keep the same order.
        const auto it = std::find(b.children.begin(), b.children.end(), rec);
        if (it == b.children.end()) return {c.transform().position(), Vector3::zero};
        const int i = static_cast<int>(it - b.children.begin());
        rec->shape->getAabb(b.body->getWorldTransform() * b.compound->getChildTransform(i), lo, hi);
    } else {
        // A collider that is not placed in the world gets an empty box at its object's position.
        return {c.transform().position(), Vector3::zero};
    }
    return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

}  // namespace pb
