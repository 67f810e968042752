/*
 * Sets off a blast when its object is activated, then switches off or destroys that object after a
 * short delay. Activation and the first frame both lead to LoadStart, where firstStart swallows an
 * arming call and blown_ stops repeats until the object is disabled. The blast then runs in order:
 * floor mark, strength and radius for the mode, sound, and a sphere query that pushes loose bodies
 * and passes damage to hit receivers.
 */
#include "enemies/EnemyExplodeScript.h"

#include <algorithm>

#include "enemies/EnemyLookup.h"
#include "enemies/EnemySound.h"
#include "enemies/ExploMark.h"
#include "enemies/Target.h"
#include "persist/sm.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "round/GameNames.h"
#include "round/HitReceiver.h"
#include "round/ObjectPooler.h"
#include "round/Player.h"
#include "round/RoundContext.h"

namespace pb {

namespace {
constexpr float kBoomVolume = 0.8f;
constexpr float kReviveVolume = 0.5f;

// Damage at the centre minus the fall-off, times the kind's weight; a receiver beyond the
// sphere's edge (its collider reached in, its centre did not) takes nothing rather than healing.
float Falloff(float atCentre, float d, float weight) {
    // With atCentre 1.6 and weight 62, d 0.5 gives 1.1 × 62 = 68.2, while d 1.7 gives -6.2, which
    // is raised to 0.
    return std::max(0.0f, (atCentre - d) * weight);
}
}  // namespace

void EnemyExplodeScript::Fields(Reflect<EnemyExplodeScript>& r) {
    r.Field("pl", &EnemyExplodeScript::pl)
        .Field("power", &EnemyExplodeScript::power)
        .Field("radius", &EnemyExplodeScript::radius)
        .Field("upforce", &EnemyExplodeScript::upforce)
        .Field("effect", &EnemyExplodeScript::effect)
        .Field("effect2", &EnemyExplodeScript::effect2)
        .Field("explosions", &EnemyExplodeScript::explosions)
        .Field("exploClip", &EnemyExplodeScript::exploClip)
        .Field("exploSource", &EnemyExplodeScript::exploSource)
        .Field("markHeight", &EnemyExplodeScript::markHeight)
        .Field("markHeightSpace", &EnemyExplodeScript::markHeightSpace)
        .Field("infiniteMode", &EnemyExplodeScript::infiniteMode)
        .Field("reviveMode", &EnemyExplodeScript::reviveMode)
        .Field("firstStart", &EnemyExplodeScript::firstStart)
        .Field("barrel", &EnemyExplodeScript::barrel)
        .Method("LoadStart", &EnemyExplodeScript::LoadStart);
}

// An empty result is not the same as 0: HurtAround skips the receiver for the first but still
// calls TakeHit for the second.
std::optional<float> EnemyExplodeScript::DamageFor(std::string_view tag, bool runner, float d, bool large) {
    namespace T = names::tag;
    if (tag == T::kEnemy || tag == T::kEnemy2) {
        if (runner) return Falloff(large ? 1.5f : 1.6f, d, 62.0f);
        // Jumping chickens shrug off small blasts; only a barrel's blast hurts them.
        return large ? std::optional<float>(Falloff(1.6f, d, 62.0f)) : std::nullopt;
    }
    if (tag == T::kEnemy3) return Falloff(1.0f, d, 20.0f);
    // At d 0.5 a large blast deals 30 here and a small one 10; both reach 0 at d 1.
    if (tag == T::kEnemy4) return Falloff(1.0f, d, large ? 60.0f : 20.0f);
    return std::nullopt;
}

void EnemyExplodeScript::Awake() {
    if (!exploSource) exploSource = GetComponent<AudioSource>();
    if (sm::Load().Scene6Active == 1) markHeight = markHeightSpace;
}

void EnemyExplodeScript::OnEnable() {
    // Arms a revive blast beforehand, so even its first activation gets past the check in
    // LoadStart.
    if (reviveMode) firstStart = true;
    LoadStart();
}

void EnemyExplodeScript::OnDisable() {
    // A reused object would not blow again after its first blast if this flag were kept.
    blown_ = false;
}

void EnemyExplodeScript::Start() {
    pl = EnemyLookup::FindPlayer();
    if (sm::Load().BossMode == 1) LoadStart();
    // On a fresh barrel blast OnEnable has used up the arming call, so this one sets it off; if
    // activation already did, blown_ stops this call.
    if (barrel) LoadStart();
}

void EnemyExplodeScript::LoadStart() {
    if (!firstStart) {
        firstStart = true;  // the switch-on at creation (the pool's, or a barrel's copy) is no blast
        return;
    }
    // One blast per activation, however many of the set-off rules apply.
    if (blown_ || !gameObject()->activeInHierarchy()) return;
    blown_ = true;

    // Copied now, so a change of infiniteMode during the delay does not alter how the object is
    // removed.
    const bool destroyAfter = infiniteMode;
    Invoke(
        [this, destroyAfter] {
            if (!destroyAfter) {
                gameObject()->SetActive(false);
            } else if (Engine* e = Engine::Current()) {
                e->Destroy(gameObject());
            }
        },
        kLifetime);

    PlaceMark();
    if (infiniteMode) {
        power = kLargePower;
        radius = kLargeRadius;
    }
    if (reviveMode) {
        power = kLargePower;
        // Set after the large mode's values, so a blast with both modes uses the revive radius.
        radius = kReviveRadius;
        // One-shots are scaled by the source's own volume, so the boom plays at 0.5 × 0.8 = 0.4.
        if (exploSource) exploSource->volume = kReviveVolume;
    }
    Boom();
    HurtAround();
}

void EnemyExplodeScript::PlaceMark() {
    const Vector3 at = transform().position();
    if (at.y > kMarkMaxHeight) return;
    ObjectPooler* pool = RoundContext::pool();
    GameObject* go = pool ? pool->GetPooledObject(names::pool::kExploMark) : nullptr;
    ExploMark* mark = go ? go->GetComponent<ExploMark>() : nullptr;
    if (!mark) return;  // none free: the blast goes off without one
    mark->Place({at.x, markHeight, at.z}, transform().eulerAngles().y, infiniteMode ? kLargeMarkScale : 1.0f);
}

void EnemyExplodeScript::Boom() {
    const AssetRef<AudioClip>* pick = EnemySound::Pick(explosions);
    if (!pick) return;
    exploClip = *pick;
    if (exploSource) exploSource->PlayOneShot(exploClip, kBoomVolume);
}

void EnemyExplodeScript::HurtAround() {
    const Vector3 centre = transform().position();
    if (radius <= 0) return;
    Physics::SyncTransforms();  // chickens moved this frame are hurt where they stand now
    for (Collider* c : Physics::OverlapSphere(centre, radius)) {
        GameObject* go = c->gameObject();
        if (go->CompareTag(names::tag::kEnemyRig)) {
            // Rig colliders are pushed but deal no damage to their owner. With the header's
            // default power and radius the impulse is 30 over 8.04 m, a little wider than the
            // damage sphere. Kinematic bodies are left out because forces do not move them.
            if (Rigidbody* body = c->attachedRigidbody(); body && !body->isKinematic)
                body->AddExplosionForce(power * 2.0f, centre, radius * 1.2f, upforce, ForceMode::Impulse);
            continue;
        }
        HitReceiver* receiver = go->GetComponentInParent<HitReceiver>();
        if (!receiver) continue;
        // Measured to the receiver's origin, not to the collider that was touched, so d can exceed
        // 1: an origin 8.04 m away with radius 6.7 gives 1.2.
        const float d = Vector3::Distance(centre, receiver->transform().position()) / radius;
        const bool runner = dynamic_cast<Target*>(receiver) != nullptr;
        const std::optional<float> amount = DamageFor(go->tag, runner, d, infiniteMode);
        if (!amount) continue;
        if (go->CompareTag(names::tag::kEnemy) || go->CompareTag(names::tag::kEnemy2))
            (runner ? effect : effect2) = d;
        // Each collider counts: a target with several tagged colliders in the sphere is hit by each.
        receiver->TakeHit(*amount, HitZone::Body, std::nullopt);
    }
}

}  // namespace pb
