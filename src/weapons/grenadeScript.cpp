/*
 * Runs one flight of a pooled grenade, from activation to its return to the pool. OnEnable clears
 * hitted, pushes the body and starts the time-out; OnCollisionEnter or TimeOut ends the flight by
 * deactivating the object, and OnDisable then clears its motion. On a hit, the blast is created
 * first and then told whether to leave a scorch mark and how to turn it.
 */
#include "weapons/grenadeScript.h"

#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "round/GameNames.h"
#include "round/LauncherEvent.h"
#include "weapons/grenadeExplosionScript.h"

namespace pb {

void grenadeScript::Fields(Reflect<grenadeScript>& r) {
    r.Field("rb", &grenadeScript::rb)
        .Field("grenadeExplosion", &grenadeScript::grenadeExplosion)
        .Needed()
        .Field("hitted", &grenadeScript::hitted);
}

bool grenadeScript::LeavesMark(std::string_view tag) {
    namespace T = names::tag;
    // The size is written out, so adding a tag means raising 17 as well. Tags are compared whole,
    // so "train0" does not cover other trains.
    static constexpr std::array<std::string_view, 17> kNoMark = {
        T::kEnemy,     T::kEnemy2,     T::kE1Head,         T::kE2Head,         T::kEnemy3, T::kEnemy4,
        T::kEnemyB,    T::kBossHitBox, T::kBossEyeHitBoxL, T::kBossEyeHitBoxR, T::kTnt,    T::kArmy,
        T::kBigHitbox, "e1block",      "noDecal",          "train0",           "train1"};
    for (std::string_view t : kNoMark)
        if (tag == t) return false;
    return true;
}

void grenadeScript::Awake() {
    if (!rb) rb = GetComponent<Rigidbody>();
}

void grenadeScript::OnEnable() {
    hitted = false;
    LauncherEvent* keeper = LauncherEvent::Live();
    // Without a live keeper the normal push applies. With a physics step of 0.02 s the impulse is
    // 24, or 37 in the boss level.
    const float push = keeper && keeper->BossLevel() ? kBossPush : kPush;
    // The push acts over one physics step, given at once: what the pool's making of the copy
    // pushed was taken away again when the copy was put away.
    if (Rigidbody* body = rb.get())
        body->AddForce(transform().forward() * (push * Time::fixedDeltaTime()), ForceMode::Impulse);
    StartSequence(TimeOut());
}

void grenadeScript::OnDisable() {
    if (Rigidbody* body = rb.get()) {
        // Speed left in the body would add to the push of the next activation.
        body->velocity = Vector3::zero;
        body->angularVelocity = Vector3::zero;
    }
}

Sequence grenadeScript::TimeOut() {
    co_await Wait(kTimeOut);
    if (!hitted) gameObject()->SetActive(false);
}

void grenadeScript::OnCollisionEnter(const Collision& collision) {
    // One grenade can report several contacts; the flag, set before anything else happens, lets
    // just the first make a blast.
    if (hitted || !gameObject()->activeInHierarchy()) return;
    hitted = true;
    if (LauncherEvent* keeper = LauncherEvent::Live()) keeper->DoShake();
    const Vector3 at = transform().position();
    GameObject* blast = nullptr;
    // The blast itself is not turned; the slope of the struck surface travels in decalRot alone.
    if (const Template* t = grenadeExplosion.get())
        blast = SceneLoader::Instantiate(*t, at, Quaternion::identity);
    auto* explosion = blast ? blast->GetComponent<grenadeExplosionScript>() : nullptr;
    const std::string struck = collision.gameObject ? collision.gameObject->tag : std::string();
    if (explosion) {
        if (LeavesMark(struck)) {
            // The surface the grenade flew into; a grenade that bounced in sideways (the ray
            // misses) lays the mark on the contact's own surface.
            Vector3 normal = collision.normal;
            RaycastHit hit;
            if (Physics::Raycast(at, transform().forward(), hit, kDecalRay)) normal = hit.normal;
            // Turns the mark's up axis onto the surface normal: a level floor gives no turn, a
            // vertical wall a quarter turn.
            explosion->decalRot = Quaternion::FromToRotation(Vector3::up, normal);
            explosion->yesDecal = true;
        } else {
            explosion->yesDecal = false;
            Log::Info(struck);
        }
    }
    // Reached even when no blast could be made, so a grenade that struck something still returns
    // to the pool.
    gameObject()->SetActive(false);
}

}  // namespace pb
