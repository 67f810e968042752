/*
 * Carries out a single blast when LoadStart is called: sound, camera shake, a timer that switches
 * the object off, then the damage. HurtAround makes one pass over the colliders in the sphere and
 * sends each either to the ragdoll push or to the damage table. Sound and shaker are optional, and
 * the blast still hurts without them.
 */
#include "weapons/chiBombExplodeScript.h"

#include <unordered_set>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "round/GameNames.h"
#include "round/HitReceiver.h"
#include "round/SaucerSetUp.h"
#include "weapons/CameraShakeBase.h"

namespace pb {

void chiBombExplodeScript::Fields(Reflect<chiBombExplodeScript>& r) {
    r.Field("power", &chiBombExplodeScript::power)
        .Field("radius", &chiBombExplodeScript::radius)
        .Field("upforce", &chiBombExplodeScript::upforce)
        .Field("exploSource", &chiBombExplodeScript::exploSource)
        .Field("exploClip", &chiBombExplodeScript::exploClip)
        .Field("shaker", &chiBombExplodeScript::shaker)
        .Field("shakeMagnitude", &chiBombExplodeScript::shakeMagnitude)
        .Field("shakeTime", &chiBombExplodeScript::shakeTime)
        .Field("targetsHit", &chiBombExplodeScript::targetsHit)
        .Method("LoadStart", &chiBombExplodeScript::LoadStart);
}

std::optional<float> chiBombExplodeScript::DamageFor(std::string_view tag, bool bossSaucer) {
    namespace T = names::tag;
    if (tag == T::kEnemy || tag == T::kEnemy2) return kChickenDamage;
    // A collider without a SaucerSetUp on its receiver arrives here with bossSaucer false and
    // takes the full 600.
    if (tag == T::kEnemy3) return bossSaucer ? kBossSaucerDamage : kSaucerDamage;
    if (tag == T::kEnemy4) return kBigDamage;
    if (tag == T::kBossHitBox) return kBossDamage;
    return std::nullopt;
}

void chiBombExplodeScript::Awake() {
    if (!exploSource) exploSource = GetComponent<AudioSource>();
}

void chiBombExplodeScript::LoadStart() {
    Boom();
    if (CameraShakeBase* s = shaker.get()) s->Shake(shakeMagnitude, shakeTime);
    Invoke([this] { gameObject()->SetActive(false); }, kLifetime);
    HurtAround();
}

void chiBombExplodeScript::Boom() {
    AudioSource* source = exploSource.get();
    if (!source) return;
    // A linked clip takes precedence over the one set on the source.
    if (exploClip)
        source->PlayOneShot(exploClip);
    else
        source->Play();
}

void chiBombExplodeScript::HurtAround() {
    // Reset before the radius test, so a blast without reach reports 0 and not the previous count.
    targetsHit = 0;
    if (radius <= 0) return;
    const Vector3 centre = transform().position();
    Physics::SyncTransforms();  // chickens moved this frame are hurt where they stand now
    std::unordered_set<const HitReceiver*> hurt;
    for (Collider* c : Physics::OverlapSphere(centre, radius)) {
        GameObject* go = c->gameObject();
        if (go->CompareTag(names::tag::kEnemyRig)) {
            // Kinematic bodies are passed over because forces do not move them.
            if (Rigidbody* body = c->attachedRigidbody(); body && !body->isKinematic)
                body->AddExplosionForce(power, centre, radius, upforce, ForceMode::Impulse);
            // Ragdoll parts never reach the damage below.
            continue;
        }
        // Colliders may sit on child objects, so the receiver is searched for upwards, while the
        // damage goes by the collider's own tag.
        HitReceiver* receiver = go->GetComponentInParent<HitReceiver>();
        if (!receiver) continue;
        const SaucerSetUp* saucer = receiver->gameObject()->GetComponent<SaucerSetUp>();
        const std::optional<float> amount = DamageFor(go->tag, saucer && saucer->IsBossSaucer());
        // The amount is tested first so that a spared collider does not use up its receiver's
        // single hit. A chicken reached through three colliders loses 600, not 1800, and the first
        // collider with a damaging tag sets the amount.
        if (!amount || !hurt.insert(receiver).second) continue;
        receiver->TakeHit(*amount, HitZone::Body, std::nullopt);
        ++targetsHit;
    }
}

}  // namespace pb
