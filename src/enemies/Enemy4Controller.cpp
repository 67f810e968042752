/*
 * Drives a big ground enemy that walks a nav mesh towards a tagged goal while clucking and
 * stepping, can be frozen for a time, and crushes nearby chickens when its body falls. SetUp fills
 * in missing references once; OnEnable then readies each life and OnDisable undoes it, so the
 * object can be switched off and on again. Update steers, starts the next cluck and counts the ice
 * down, while sound timing runs in two sequences guarded by clucking and stepping_. Health is only
 * read here, through t4. Speed is kept twice, in the speed field and in the agent, and both must
 * change together.
 */
#include "enemies/Enemy4Controller.h"

#include <algorithm>

#include "enemies/EnemyController.h"
#include "enemies/EnemyLookup.h"
#include "enemies/EnemySound.h"
#include "enemies/OneOffEffect.h"
#include "enemies/TargetE4.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "round/GameNames.h"
#include "round/HitMarkers.h"
#include "round/HitReceiver.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"

namespace pb {

// The strings are the keys by which members are reached, so a renamed member needs its old string
// kept for existing data to match. The guards setUp_ and stepping_ are not listed, being run-time
// state.
void Enemy4Controller::Fields(Reflect<Enemy4Controller>& r) {
    r.Field("lookRadius", &Enemy4Controller::lookRadius)
        .Field("target", &Enemy4Controller::target)
        .Field("agent", &Enemy4Controller::agent)
        .Field("t4", &Enemy4Controller::t4)
        .Field("speed", &Enemy4Controller::speed)
        .Field("ws", &Enemy4Controller::ws)
        .Field("gm", &Enemy4Controller::gm)
        .Field("clucking", &Enemy4Controller::clucking)
        .Field("source", &Enemy4Controller::source)
        .Field("sourceAlt", &Enemy4Controller::sourceAlt)
        .Field("sourceAlt2", &Enemy4Controller::sourceAlt2)
        .Field("deepCluck", &Enemy4Controller::deepCluck)
        .Field("cluckClipHolder", &Enemy4Controller::cluckClipHolder)
        .Field("deepCluckDead", &Enemy4Controller::deepCluckDead)
        .Field("deepCluckHurt", &Enemy4Controller::deepCluckHurt)
        .Field("punchSound", &Enemy4Controller::punchSound)
        .Field("footstep", &Enemy4Controller::footstep)
        .Field("crashSound", &Enemy4Controller::crashSound)
        .Field("squishSpot", &Enemy4Controller::squishSpot)
        .Field("squishRadius", &Enemy4Controller::squishRadius)
        .Field("navOnOffIndicator", &Enemy4Controller::navOnOffIndicator)
        .Field("footSteps", &Enemy4Controller::footSteps)
        .Field("e1BlockerObj", &Enemy4Controller::e1BlockerObj)
        .Field("e4Col", &Enemy4Controller::e4Col)
        .Field("e1Behind", &Enemy4Controller::e1Behind)
        .Field("shockSys", &Enemy4Controller::shockSys)
        .Field("iceCubeObj", &Enemy4Controller::iceCubeObj)
        .Field("iceCubeOnOff", &Enemy4Controller::iceCubeOnOff)
        .Field("holdSpeed", &Enemy4Controller::holdSpeed)
        .Field("iceTimeLeft", &Enemy4Controller::iceTimeLeft)
        .Field("shardBurst", &Enemy4Controller::shardBurst)
        .Field("shatters", &Enemy4Controller::shatters)
        .Field("freeze", &Enemy4Controller::freeze)
        .Field("shatterClip", &Enemy4Controller::shatterClip)
        .Field("iceSource", &Enemy4Controller::iceSource)
        .Method("EnsureRemoveBehindChicks", &Enemy4Controller::EnsureRemoveBehindChicks)
        .Method("SquishRadius", &Enemy4Controller::SquishRadius)
        .Method("HurtSound", &Enemy4Controller::HurtSound)
        .Method("DeadSound", &Enemy4Controller::DeadSound)
        .Method("CrashEffect", &Enemy4Controller::CrashEffect)
        .Method("IcedChicken", &Enemy4Controller::IcedChicken)
        .Method("IceOnOffVoid", &Enemy4Controller::IceOnOffVoid);
}

// --- Creation and lives ------------------------------------------------------------------------------

void Enemy4Controller::SetUp() {
    // Both Awake and OnEnable call this, and the guard keeps the lookups to one pass. A reference
    // not found then is not searched for again in a later life.
    if (setUp_) return;
    setUp_ = true;
    if (!target) target = EnemyLookup::FindTagged(names::tag::kChickTarget, names::tag::kChickTarget);
    if (!agent) agent = GetComponent<NavMeshAgent>();
    if (!t4) t4 = GetComponent<TargetE4>();
    // ws and gm complete each other: a preset gm supplies its WaveSpawner, and otherwise the
    // spawner that is found supplies gm on the next line.
    if (!ws) ws = gm ? gm->GetComponent<WaveSpawner>() : EnemyLookup::FindRoundController();
    if (!gm && ws) gm = ws->gameObject();
    // Only a starting value: OnEnable replaces it with chungSpeed, the pace that is also given to
    // the agent.
    if (ws) speed = ws->runSpeed;
    if (!target)
        EnemyLookup::WarnOnce("enemies: no object tagged \"ChickTarget\"; big chickens have nowhere to go");
}

void Enemy4Controller::Awake() {
    SetUp();
    StartClucking();
}

void Enemy4Controller::OnEnable() {
    SetUp();
    // CrashEffect switches the blocker and the collider off, so a new life has to switch them on
    // again.
    if (e1BlockerObj) e1BlockerObj->SetActive(true);
    if (e4Col) e4Col->SetEnabled(true);
    navOnOffIndicator = true;
    footSteps = true;
    StartClucking();
    if (!stepping_) StartSequence(Footsteps());
    if (ws) speed = ws->chungSpeed;
    if (agent) agent->speed = speed;
}

void Enemy4Controller::OnDisable() {
    // Sequences end with the object; a new life starts its own.
    clucking = false;
    // A loop cut off by deactivation never reaches its own reset. Left true, this flag would make
    // OnEnable skip Footsteps and the next life would be silent underfoot.
    stepping_ = false;
    EnsureRemoveBehindChicks();
    if (iceCubeOnOff) IceOnOffVoid(false);
}

// A missing t4 counts as dead, so such a chicken starts no clucks from Update and cannot be frozen
// through IcedChicken.
bool Enemy4Controller::Living() const {
    return t4 && t4->health > 0;
}

// --- Every frame -------------------------------------------------------------------------------------

void Enemy4Controller::Update() {
    const float dt = Time::deltaTime();
    // This keeps the clucks going: DeepCluck clears clucking when its wait ends, and the next
    // frame starts another unless the chicken is dead or frozen.
    if (!clucking && Living() && !iceCubeOnOff) StartClucking();
    GameObject* goal = target.get();
    NavMeshAgent* a = agent.get();
    if (goal && a && a->isActiveAndEnabled()) {
        const Vector3 p = goal->transform().position();
        // A new path is requested only when there is none or the goal has moved over 1 cm from the
        // agent's destination. A shift of 0.02 gives 0.0004, above 0.0001, and repaths; 0.005
        // gives 0.000025 and does not.
        if (navOnOffIndicator && (!a->hasPath() || (a->destination() - p).sqrMagnitude() > 1e-4f))
            a->SetDestination(p);
        // Within the stopping distance the body is turned here. The rate is a share of the
        // remaining angle: a 0.02 s frame gives 0.1, so the turn slows as it nears the goal.
        if (Vector3::Distance(transform().position(), p) <= a->stoppingDistance) TurnToward(p, 5.0f * dt);
    }
    if (iceCubeOnOff) {
        iceTimeLeft -= dt;
        if (iceTimeLeft < 0) IceOnOffVoid(false);
    }
}

void Enemy4Controller::TurnToward(const Vector3& point, float rate) {
    Vector3 dir = point - transform().position();
    // Dropping the height keeps the body upright. A goal almost straight above or below leaves no
    // usable direction, hence the early return.
    dir.y = 0;
    if (dir.sqrMagnitude() < 1e-8f) return;
    transform().SetRotation(
        Quaternion::Slerp(transform().rotation(), Quaternion::LookRotation(dir.normalized()), rate));
}

// --- Voice and steps ---------------------------------------------------------------------------------

void Enemy4Controller::StartClucking() {
    if (!gameObject()->activeInHierarchy()) return;
    StartSequence(DeepCluck());
}

Sequence Enemy4Controller::DeepCluck() {
    clucking = true;
    if (const AssetRef<AudioClip>* c = EnemySound::Pick(deepCluck)) {
        cluckClipHolder = *c;
        EnemySound::PlayMain(source.get(), *c, false);
    }
    // The wait counts from the start of the cluck and runs even when no clip was picked, so an
    // empty list does not restart the sequence every frame.
    co_await Wait(Random::Range(3.0f, 6.0f));
    clucking = false;
}

Sequence Enemy4Controller::Footsteps() {
    stepping_ = true;
    while (footSteps) {
        if (AudioSource* s = sourceAlt2.get()) {
            // The random pitch stays on the source after the step, which is why CrashEffect sets
            // it back to 1 before playing the thud.
            s->pitch = Random::Range(0.8f, 1.17f);
            EnemySound::PlayOnce(s, footstep, 1.0f);
        }
        co_await Wait(Random::Range(0.7f, 1.1f));
    }
    stepping_ = false;
}

void Enemy4Controller::HurtSound() {
    EnemySound::PlayMain(sourceAlt.get(), deepCluckHurt, false);
}

void Enemy4Controller::DeadSound() {
    if (source) source->Stop();
    EnemySound::PlayMain(source.get(), deepCluckDead, false);
}

// --- Followers and the crash -------------------------------------------------------------------------

void Enemy4Controller::AddBehind(GameObject& chicken) {
    // Each chicken is listed once however often it is added, so a single RemoveBehind is enough to
    // forget it.
    if (std::find(e1Behind.begin(), e1Behind.end(), Ref<GameObject>(&chicken)) == e1Behind.end())
        e1Behind.emplace_back(&chicken);
}

void Enemy4Controller::RemoveBehind(GameObject& chicken) {
    std::erase(e1Behind, Ref<GameObject>(&chicken));
}

void Enemy4Controller::EnsureRemoveBehindChicks() {
    // The list is emptied before any chicken is touched, so changes to e1Behind during the release
    // cannot disturb this loop. Entries whose object or controller is gone are skipped.
    const std::vector<Ref<GameObject>> held = std::move(e1Behind);
    e1Behind.clear();
    for (const Ref<GameObject>& go : held)
        if (EnemyController* c = go ? go->GetComponent<EnemyController>() : nullptr) {
            c->RevertSpeed();
            c->behindE4 = false;
        }
}

void Enemy4Controller::SquishRadius() {
    const Vector3 centre = squishSpot ? squishSpot->transform().position() : transform().position();
    // Damage is counted per collider: an object with two colliders in range takes 2 x 100 = 200.
    for (Collider* c : Physics::OverlapSphere(centre, squishRadius)) {
        GameObject* go = c->gameObject();
        if (!go || !(go->CompareTag(names::tag::kEnemy) || go->CompareTag(names::tag::kEnemy2))) continue;
        if (HitReceiver* victim = go->GetComponent<HitReceiver>())
            victim->TakeHit(kSquishDamage, HitZone::Body, std::nullopt);
    }
}

void Enemy4Controller::CrashEffect() {
    if (e1BlockerObj) e1BlockerObj->SetActive(false);
    if (e4Col) e4Col->SetEnabled(false);
    EnemySound::PlayMain(sourceAlt.get(), crashSound, false);
    if (AudioSource* s = sourceAlt2.get()) {
        s->pitch = 1;
        s->Play();
    }
    if (shockSys) shockSys->Play();
    if (ws) ws->DeadShake();
    SquishRadius();
    // Followers are released after the crush, with the blocker already off, so survivors leave at
    // their own speed.
    EnsureRemoveBehindChicks();
}

// --- Ice ---------------------------------------------------------------------------------------------

void Enemy4Controller::IcedChicken() {
    // Living also proves that t4 is set, which the hit marker lookup below relies on.
    if (!Living()) return;
    if (const AssetRef<AudioClip>* c = EnemySound::Pick(freeze))
        EnemySound::PlayOnce(iceSource.get(), *c, 1.0f);
    if (Player* p = t4->pl.get())
        if (HitMarkers* cross = p->cross.get()) cross->HitBlueIndicator();
    IceOnOffVoid(true);
}

void Enemy4Controller::IceOnOffVoid(bool on) {
    Animator* anim = t4 ? t4->ani.get() : nullptr;
    if (on) {
        iceTimeLeft = kIceSeconds;
        // A repeated freeze only refills the timer. Going on would store the frozen speed of 0 in
        // holdSpeed, and the thaw would leave the chicken standing. Frozen at pace 3 and hit again
        // with 2 s left, it gets 5 s and still thaws to 3.
        if (iceCubeOnOff) return;
        if (ws && Player::aliveCountE4 > 0) {
            ws->e4Iced = true;
            ws->StopRumbleFull();
        }
        if (sourceAlt2) sourceAlt2->Stop();
        if (source) source->Stop();
        // The loop ends at its next check, up to 1.1 s later, and stepping_ stays true until then.
        footSteps = false;
        holdSpeed = speed;
        speed = 0;
        if (agent) agent->speed = 0;
        if (iceCubeObj) iceCubeObj->SetActive(true);
        if (anim) anim->speed = 0;
        iceCubeOnOff = true;
        return;
    }
    if (!iceCubeOnOff) return;
    // A thaw can also come from OnDisable or after death, when no steps may resume. If the old
    // loop is still waiting, setting footSteps is enough to carry it on, and stepping_ prevents a
    // second one.
    if (Living() && gameObject()->activeInHierarchy()) {
        footSteps = true;
        if (!stepping_) StartSequence(Footsteps());
    }
    if (ws && Player::aliveCountE4 > 0) {
        ws->e4Iced = false;
        ws->StartRumble();
    }
    OneOffEffect::Spawn(shardBurst, transform().position());
    iceCubeOnOff = false;
    if (anim) anim->speed = 1;
    if (iceCubeObj) iceCubeObj->SetActive(false);
    speed = holdSpeed;
    if (agent) agent->speed = speed;
    if (const AssetRef<AudioClip>* c = EnemySound::Pick(shatters)) {
        shatterClip = *c;
        EnemySound::PlayOnce(iceSource.get(), *c, 1.0f);
    }
}

}  // namespace pb
