/*
 * Plays out a grenade blast from flash to removal. Start handles the light, sound and launcher
 * check, starts the ScorchMark sequence and then deals damage through Hurt, which also queues
 * ragdoll pushes. ScorchMark runs the later steps and ends either by calling Remove itself or by
 * triggering the fade, whose last event reaches Remove through EventLink. The creator must set
 * yesDecal and decalRot before the sequence first reads them, 0.1 s after the start.
 */
#include "weapons/grenadeExplosionScript.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "round/GameNames.h"
#include "round/GrenadeTarget.h"
#include "round/LauncherEvent.h"

namespace pb {

void grenadeExplosionScript::Fields(Reflect<grenadeExplosionScript>& r) {
    r.Field("explosions", &grenadeExplosionScript::explosions)
        .Field("exploClip", &grenadeExplosionScript::exploClip)
        .Field("exploSource", &grenadeExplosionScript::exploSource)
        .Field("exploDecal", &grenadeExplosionScript::exploDecal)
        .Field("decalRot", &grenadeExplosionScript::decalRot)
        .Field("light", &grenadeExplosionScript::light)
        .Field("anim", &grenadeExplosionScript::anim)
        .Field("yesDecal", &grenadeExplosionScript::yesDecal)
        .Field("doOnce", &grenadeExplosionScript::doOnce)
        .Method("EventLink", &grenadeExplosionScript::EventLink);
}

// An empty result makes Hurt skip the collider, so a new kind of target needs its tag listed here
// before grenades can hurt it.
std::optional<grenadeExplosionScript::Damage> grenadeExplosionScript::DamageFor(std::string_view tag) {
    namespace T = names::tag;
    if (tag == T::kEnemy || tag == T::kEnemy2 || tag == T::kEnemy4 || tag == T::kEnemyB)
        return Damage{100, HitZone::Body, true};
    if (tag == T::kEnemy3) return Damage{180, HitZone::Body, false};
    if (tag == T::kTnt) return Damage{10, HitZone::Body, false};
    // The boss doubles what reaches its eyes: 60 there, 16 on the body.
    if (tag == T::kBossHitBox) return Damage{16, HitZone::Body, false};
    if (tag == T::kBossEyeHitBoxL) return Damage{30, HitZone::LeftEye, false};
    if (tag == T::kBossEyeHitBoxR) return Damage{30, HitZone::RightEye, false};
    return std::nullopt;
}

void grenadeExplosionScript::Start() {
    if (!exploSource) exploSource = GetComponent<AudioSource>();
    // The fade animator comes from the mark's first child and replaces an assigned one whenever
    // the mark has a child.
    if (exploDecal && exploDecal->transform().childCount() > 0)
        anim = exploDecal->transform().GetChild(0)->gameObject().GetComponent<Animator>();
    if (Light* l = light.get()) l->SetEnabled(true);
    doOnce = false;
    if (!explosions.empty()) {
        exploClip = explosions[static_cast<std::size_t>(Random::Index(static_cast<int>(explosions.size())))];
        if (AudioSource* s = exploSource.get()) s->PlayOneShot(exploClip, kBoomVolume);
    }
    if (LauncherEvent* keeper = LauncherEvent::Live())
        keeper->CompareBombDistToPlayer(transform().position());
    StartSequence(ScorchMark());
    Hurt();
    doOnce = true;
}

void grenadeExplosionScript::Hurt() {
    const Vector3 centre = transform().position();
    LauncherEvent* keeper = LauncherEvent::Live();
    Physics::SyncTransforms();  // chickens moved this frame are hurt where they stand now
    // Colliders are handled one by one: if the boss's body box and left eye are both in reach,
    // TakeHit is called twice, with 16 and with 30.
    for (Collider* c : Physics::OverlapSphere(centre, kRadius)) {
        GameObject* go = c->gameObject();
        // Whatever it struck, each collider found pushes the ragdolls around once.
        StartSequence(RagdollPush(centre));
        const std::optional<Damage> damage = DamageFor(go->tag);
        if (!damage) continue;
        HitReceiver* receiver = go->GetComponentInParent<HitReceiver>();
        if (!receiver) continue;
        if (damage->onlyAlive) {
            // A receiver that is not a GrenadeTarget cannot be asked whether it is alive, so it is
            // hurt without the check or the mark.
            auto* target = dynamic_cast<GrenadeTarget*>(receiver);
            if (target && !target->GrenadeCanHurt()) continue;
            if (target) target->MarkGrenadeHit();
        }
        if (keeper) keeper->SendHitHair();
        receiver->TakeHit(damage->amount, damage->zone, std::nullopt);
    }
}

// The centre is taken by value because the sequence resumes after Hurt has returned.
Sequence grenadeExplosionScript::RagdollPush(Vector3 centre) {
    co_await Wait(0.1f);
    // The sphere is searched again after the wait, so the push acts on the rig colliders in reach
    // by then, not on those found at the blast.
    for (Collider* c : Physics::OverlapSphere(centre, kPushReach)) {
        if (!c->gameObject()->CompareTag(names::tag::kEnemyRig)) continue;
        if (Rigidbody* body = c->attachedRigidbody())
            body->AddExplosionForce(kPushStrength, centre, kPushRadius, kPushUp, ForceMode::Impulse);
    }
}

Sequence grenadeExplosionScript::ScorchMark() {
    // The waits add up: mark at 0.1 s, light off at 0.3 s, fade at 2.4 s, or removal at 3.6 s when
    // there is no fade.
    co_await Wait(0.1f);
    if (yesDecal && exploDecal) {
        exploDecal->transform().SetRotation(decalRot);
        exploDecal->SetActive(true);
    }
    co_await Wait(0.2f);
    if (Light* l = light.get()) l->SetEnabled(false);
    co_await Wait(2.1f);
    if (yesDecal && anim) {
        anim->SetTrigger("f");  // its clip ends with endAnim
        // From here removal depends on the clip's event calling EventLink; the sequence does not
        // remove the blast on this path.
        co_return;
    }
    co_await Wait(1.2f);
    Remove();
}

void grenadeExplosionScript::EventLink() {
    Remove();
}

void grenadeExplosionScript::Remove() {
    if (GameObject* mark = exploDecal.get()) mark->SetActive(false);
    if (Engine* e = Engine::Current()) e->Destroy(gameObject());
}

void grenadeExplosionScript::OnDisable() {
    if (GameObject* mark = exploDecal.get()) mark->SetActive(false);
    // With the flag cleared, ScorchMark no longer takes the branches that show or fade the mark.
    yesDecal = false;
}

}  // namespace pb
