/*
 * Forwards static calls to the PhysicsWorld of the current engine, which is looked up afresh each
 * time. Without an engine, queries come back empty or false and setters change nothing; SetGravity
 * also logs an error.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace pb {

namespace {
// A null result means that no engine is current, and callers must test for it before use.
PhysicsWorld* World() {
    Engine* e = Engine::Current();
    return e ? &e->System<PhysicsWorld>() : nullptr;
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* w = World();
    return w && w->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      std::uint32_t layerMask, QueryTriggers triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            QueryTriggers triggers) {
    PhysicsWorld* w = World();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                                              QueryTriggers triggers) {
    PhysicsWorld* w = World();
    return w ? w->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

Vector3 Physics::gravity() {
    PhysicsWorld* w = World();
    // Matches the default in PhysicsSettings, so code that runs without an engine reads the usual
    // value.
    return w ? w->gravity() : Vector3{0.0f, -9.81f, 0.0f};
}

void Physics::SetGravity(const Vector3& g) {
    if (PhysicsWorld* w = World())
        w->SetGravity(g);
    else
        Log::Error("Physics::SetGravity: no engine is running");
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = World()) w->SetLayersCollide(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = World();
    // Without a world the answer is false. Collides is false for a layer outside 0..31, so with a
    // world such a pair reads as ignored.
    return w && !w->collisionMatrix().Collides(a, b);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = World()) w->SyncTransforms();
}

}  // namespace pb
