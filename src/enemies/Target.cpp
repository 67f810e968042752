/*
 * Runs one pooled chicken from activation to removal. OnEnable starts a life, resetting health,
 * ragdoll, layers and the explosion roll; damage funnels through Hurt, and the hit that empties
 * health goes on to KillingHit. From there a normal chicken turns ragdoll and Die pays out and
 * starts the sinking, while an exploding runner waits for Explode, which schedules Die a second
 * later. Deactivation ends the life through OnDisable and EndLife, which restores the authored
 * pose for the next one. QuickDie removes a chicken without rewards.
 */
#include "enemies/Target.h"

#include <cmath>

#include "enemies/DeathReward.h"
#include "enemies/Enemy3Controller.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyLayers.h"
#include "enemies/EnemyLookup.h"
#include "enemies/EnemySound.h"
#include "enemies/FeatherPuff.h"
#include "enemies/HitFlash.h"
#include "enemies/OneOffEffect.h"
#include "enemies/TargetIndicator.h"
#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RagdollRest.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "round/GameNames.h"
#include "round/Money.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"

namespace pb {

namespace {
constexpr float kCorpseLies = 6.0f;      // seconds before the corpse starts to go
constexpr float kCorpseSettle = 0.05f;   // then its bodies freeze
constexpr float kCorpseSinks = 0.5f;     // and it sinks out of sight
constexpr float kSinkSpeed = 2.0f;       // metres per second
constexpr float kIndicatorDelay = 0.1f;  // seconds after activation
constexpr float kSaucerWindow = 4.0f;    // seconds a normal chicken may be chosen by a saucer
constexpr float kHealRate = 15.0f;       // health per second while beamed
constexpr float kHealLimit = 100.0f;
// World height the body must be under before its landing sound may play.
constexpr float kThudHeight = 10.0f;
// Metres an exploded runner is moved down while it waits for Die.
constexpr float kDropOutOfSight = 100.0f;
// Child index under the animator's transform, so the order of the model's children matters.
constexpr int kSmokeTrailChild = 3;
}  // namespace

Target::Target() : aliveCount_(Player::aliveCountE1) {}

void Target::Fields(Reflect<Target>& r) {
    r.Field("health", &Target::health)
        .Field("alive", &Target::alive)
        .Field("explode", &Target::explode)
        .Field("dropBase", &Target::dropBase)
        .Field("mon", &Target::mon)
        .Field("pl", &Target::pl)
        .Field("ec", &Target::ec)
        .Field("rand", &Target::rand)
        .Field("targetWarning", &Target::targetWarning)
        .Field("tg", &Target::tg)
        .Field("hideChick", &Target::hideChick)
        .Field("rend", &Target::rend)
        .Field("nextFlash", &Target::nextFlash)
        .Field("colorStart", &Target::colorStart)
        .Field("fadeInTime", &Target::fadeInTime)
        .Field("fadeOutTime", &Target::fadeOutTime)
        .Field("hatChild", &Target::hatChild)
        .Field("grenDead", &Target::grenDead)
        .Field("beamed", &Target::beamed)
        .Field("ufoTargetReady", &Target::ufoTargetReady)
        .Field("ufoTargeted", &Target::ufoTargeted)
        .Field("ufo", &Target::ufo)
        .Field("plusEffect", &Target::plusEffect)
        .Field("warnOnce", &Target::warnOnce)
        .Field("keyObj", &Target::keyObj)
        .Field("keyEffectObj", &Target::keyEffectObj)
        .Field("keyOn", &Target::keyOn)
        .Field("slvl", &Target::slvl)
        .Field("childObjs", &Target::childObjs)
        .Field("hatDoubleCoin", &Target::hatDoubleCoin)
        .Field("shadow", &Target::shadow)
        .Field("exploChickChance", &Target::exploChickChance)
        .Field("featherPuff", &Target::featherPuff)
        .Field("ani", &Target::ani)
        .Field("boxColliderParent", &Target::boxColliderParent)
        .Field("boxColliderChild", &Target::boxColliderChild)
        .Field("capsuleColliderChild", &Target::capsuleColliderChild)
        .Field("rbc", &Target::rbc)
        .Field("rb", &Target::rb)
        .Field("nav", &Target::nav)
        .Field("whooshFlopSource", &Target::whooshFlopSource)
        .Field("whoosh", &Target::whoosh)
        .Field("flop", &Target::flop)
        .Field("dead", &Target::dead)
        .Field("whooshflopReady", &Target::whooshflopReady)
        .Field("timeDelayFlop", &Target::timeDelayFlop)
        .Field("spaceSphere", &Target::spaceSphere)
        .Field("wingsParentAlive", &Target::wingsParentAlive)
        .Field("wingsParentDead", &Target::wingsParentDead)
        .Field("wing1", &Target::wing1)
        .Field("wing2", &Target::wing2)
        .Field("bones", &Target::bones)
        .Field("goingDownDead", &Target::goingDownDead)
        .Field("exploInDirection", &Target::exploInDirection)
        .Field("startAddingForce", &Target::startAddingForce)
        .Field("forcesAdded", &Target::forcesAdded)
        .Field("exploDirection", &Target::exploDirection)
        .Method("TakeDamage", &Target::TakeDamage)
        .Method("QuickDie", &Target::QuickDie)
        .Method("speedStopDie", &Target::speedStopDie)
        .Method("TurnKeyOn", &Target::TurnKeyOn)
        .Method("Die", &Target::Die)
        .Method("Explode", &Target::Explode)
        .Method("RagdolActive", &Target::RagdolActive)
        .Method("TurnOnOffRagdollKinematic", &Target::TurnOnOffRagdollKinematic)
        .Method("ufoOnOff", &Target::ufoOnOff)
        .Method("FixPose", &Target::FixPose);
}

// --- Creation ----------------------------------------------------------------------------------------

void Target::SetUp() {
    // Both Awake and BeginLife call this, so whichever comes first does the work; a second pass
    // would append the poses and flashing renderers again.
    if (setUp_) return;
    setUp_ = true;
    // Taken before any damage can change it; BeginLife refills health from this value.
    startHealth_ = health;
    // References already assigned are kept, and the lookups fill in just the empty ones.
    if (!ec) ec = GetComponent<EnemyController>();
    if (!tg) tg = GetComponent<TargetIndicator>();
    if (!pl) pl = EnemyLookup::FindPlayer();
    if (!mon) mon = EnemyLookup::FindMoney();
    if (!ani) ani = GetComponentInChildren<Animator>(true);
    if (!rb) rb = GetComponent<Rigidbody>();
    if (!nav) nav = GetComponent<NavMeshAgent>();
    if (!hideChick) hideChick = GameObject::FindWithTag(names::tag::kHideExploChick);
    // The root body stays out of this list because RagdolActive switches it the opposite way.
    // Order counts: entry 0 is the body that receives the launch forces.
    if (rbc.empty())
        for (Rigidbody* b : GetComponentsInChildren<Rigidbody>(true))
            if (b != rb.get()) rbc.emplace_back(b);
    if (capsuleColliderChild.empty()) {
        // The ragdoll's capsules: solid ones on the ragdoll's own bodies. A head or freeze-detector
        // collider stays on while the chicken lives, whatever its shape.
        for (CapsuleCollider* c : GetComponentsInChildren<CapsuleCollider>(true)) {
            Rigidbody* body = c->attachedRigidbody();
            if (c->isTrigger || !body || body == rb.get() || c->CompareTag(names::tag::kE1Head) ||
                c->CompareTag(names::tag::kFreezeDetect))
                continue;
            capsuleColliderChild.emplace_back(c);
        }
    }
    if (rend.empty())
        for (MeshRenderer* m : GetComponentsInChildren<MeshRenderer>(true))
            rend.emplace_back(m);
    // At most the first two renderers take part in the hit flash.
    for (std::size_t i = 0; i < rend.size() && i < 2; ++i)
        flashing_.emplace_back(rend[i].get());
    // The first collider with the head tag gives ShedFeathers its centre for head hits that come
    // without a place.
    for (Collider* c : GetComponentsInChildren<Collider>(true))
        if (c->CompareTag(names::tag::kE1Head)) {
            headHit_ = c;
            break;
        }

    // The authored pose the ragdoll is put back into for every new life.
    auto record = [](const Ref<GameObject>& go, std::vector<Pose>& out) {
        if (go) out.push_back({go, go->transform().localPosition(), go->transform().localRotation()});
    };
    // An explicit bone list wins; without one the objects carrying the ragdoll bodies are
    // recorded.
    if (!bones.empty()) {
        for (const auto& b : bones)
            record(b, bonePoses_);
    } else {
        for (const auto& b : rbc)
            if (b) record(Ref<GameObject>(b->gameObject()), bonePoses_);
    }
    record(wing1, wingPoses_);
    record(wing2, wingPoses_);

    const Entries e = sm::Load();
    spaceLevel_ = e.Scene6Active == 1;
    if (e.SelectLevel == 1) exploChickChance = 4;
}

void Target::Awake() {
    SetUp();
    aliveCount_.Created();  // the pool's switch-on at creation is not a spawn
    RagdolActive(false);
}

// --- Lives -------------------------------------------------------------------------------------------

void Target::OnEnable() {
    // A component switched off and on again within one life must not restart that life.
    if (!lifeStarted_) BeginLife();
}

void Target::OnDisable() {
    // Switching off just this component leaves the object active in the hierarchy, and the life
    // then carries on.
    if (!lifeStarted_ || gameObject()->activeInHierarchy()) return;
    if (gameObject()->IsDestroying()) {
        // Destroyed while alive (its scene is left): nothing to put back, but it no longer counts.
        lifeStarted_ = false;
        aliveCount_.Lower();
        return;
    }
    EndLife();
}

void Target::BeginLife() {
    lifeStarted_ = true;
    diedThisLife_ = false;
    SetUp();
    EnemyController* c = ec.get();
    // Comes first because the controller's trainMode and speed are read further down.
    if (c) c->BeginLife();

    timeDelayFlop = 0.4f;
    whooshflopReady = false;  // a thud still due from the last life must not play in this one
    if (shadow) shadow->SetActive(true);
    grenDead = false;
    EnemyLayers::Apply(*gameObject(), childObjs, EnemyLayers::kAlive);
    if (spaceLevel_ && spaceSphere) spaceSphere->SetActive(true);
    warnOnce = false;
    goingDownDead = false;
    // HookUpIndicator checks again that the chicken is alive, since it may die during the delay.
    Invoke([this] { HookUpIndicator(); }, kIndicatorDelay);
    ufoOnOff(false);
    // A flash cut short by deactivation leaves this flag set, and Hurt would then start no flash
    // in the new life.
    nextFlash = false;
    HitFlash::Reset(flashing_, colorStart);
    RagdolActive(false);
    aliveCount_.Activated();
    health = startHealth_;
    alive = true;
    explode = false;

    // The roll is kept for the whole life: KillingHit tests the same number, so the chicken that
    // runs with smoke is the one that explodes. Train mode uses a fixed roll.
    rand = c && c->trainMode ? kTrainRoll : Random::Range(0, 99);
    GameObject* smoke = ModelChild(kSmokeTrailChild);
    const bool exploding = ExplodesOnRoll(exploChickChance, rand);
    if (smoke) smoke->SetActive(exploding);
    if (ani) ani->SetBool("runSmoke", exploding);
    if (c) c->exploRunner = exploding;
    if (!exploding) {
        if (c) c->StartClucking();
        ufoTargetReady = true;
        // Closes the saucer's window again four seconds into the life. Exploding runners are not
        // offered to a saucer here.
        Invoke([this] { ufoTargetReady = false; }, kSaucerWindow);
    } else {
        ufoTargetReady = false;
        if (nav && c) nav->speed = c->AgentSpeedFor(c->speed);
    }
    if (c) c->ExploRunnerSounds(exploding);

    // With finalUp set the chicken wears its hat, pays from kHatDrop, and KillingHit shows the
    // other coin burst.
    if (Money* m = mon.get(); m && m->finalUp) {
        if (hatChild) hatChild->SetActive(true);
        hatDoubleCoin = true;
        dropBase = kHatDrop;
    }
}

void Target::EndLife() {
    lifeStarted_ = false;
    // The ragdoll has moved these objects away from the authored pose, and the pooled chicken
    // needs it back for its next life.
    for (const Pose& p : bonePoses_)
        if (GameObject* go = p.object.get()) {
            go->transform().SetLocalPosition(p.position);
            go->transform().SetLocalRotation(p.rotation);
        }
    for (std::size_t i = 1; i < rbc.size(); ++i)
        if (Rigidbody* b = rbc[i].get()) {
            b->velocity = Vector3::zero;
            b->angularVelocity = Vector3::zero;
        }
    // Clears the directed push. Without forcesAdded back at 0, Update would skip the push in a
    // later life.
    exploInDirection = false;
    startAddingForce = false;
    forcesAdded = 0;
    goingDownDead = false;
    for (const Pose& p : wingPoses_)
        if (GameObject* go = p.object.get()) {
            // The reparenting comes before the pose because the recorded values are local to the
            // living parent, whereas KillingHit may have moved the wings under the dead one.
            if (wingsParentAlive) go->transform().SetParent(&wingsParentAlive->transform(), false);
            go->transform().SetLocalPosition(p.position);
            go->transform().SetLocalRotation(p.rotation);
        }
    if (EnemyController* c = ec.get()) c->EndLife();
}

void Target::HookUpIndicator() {
    // A chicken killed within its first moments gets no icon: it would never be deleted.
    if (!alive || !gameObject()->activeInHierarchy()) return;
    if (TargetIndicator* ind = tg.get()) ind->HookUp(pl);
}

GameObject* Target::ModelChild(int index) const {
    Animator* a = ani.get();
    // Without an animator or such a child the result is null, which BeginLife checks before using
    // it.
    Transform* child = a ? a->transform().GetChild(index) : nullptr;
    return child ? &child->gameObject() : nullptr;
}

// --- Every frame -------------------------------------------------------------------------------------

void Target::Update() {
    const float dt = Time::deltaTime();
    if (alive) {
        NearingWarning();
        // The limit is tested before the step is added, so health can end slightly above it: at
        // 99.9 with a frame of 0.02 s it becomes 100.2, and healing then stops.
        if (beamed && health <= kHealLimit) health += kHealRate * dt;
    }
    // Pushes on two frames, with forcesAdded at 0 and then 1. The counter rises even when there is
    // no body to push.
    if (startAddingForce && forcesAdded <= 1) {
        if (Rigidbody* first = rbc.empty() ? nullptr : rbc[0].get()) {
            first->AddForce(exploDirection.normalized() * 600.0f);
            first->AddForce(transform().up() * 2600.0f);
        }
        ++forcesAdded;
    }
    // World space makes the corpse sink straight down however it is turned.
    if (goingDownDead) transform().Translate(Vector3::down * (kSinkSpeed * dt), Space::World);
    // The thud needs a low body that is not rising. RagdolActive arms it 0.3 s after death and
    // timeDelayFlop counts 0.4 s more, running down just in frames that meet the conditions, so it
    // sounds after about 0.7 s at the earliest.
    if (whooshflopReady && rb && transform().position().y < kThudHeight && rb->velocity.y <= 0.001f) {
        timeDelayFlop -= dt;
        if (timeDelayFlop < 0) {
            if (whooshFlopSource) whooshFlopSource->clip = flop;
            EnemySound::PlayOnce(whooshFlopSource.get(), flop, 0.5f);
            whooshflopReady = false;
        }
    }
}

void Target::NearingWarning() {
    if (warnOnce) return;
    Player* p = pl.get();
    // Without a player there is no distance to measure, and train mode gives no warning.
    if (!p || (ec && ec->trainMode)) return;
    if (Vector3::Distance(transform().position(), p->transform().position()) > kWarnRange) return;
    // Limits the warning to one per life; BeginLife clears the flag.
    warnOnce = true;
    if (TargetIndicator* ind = tg.get()) ind->WarnNearing(hideChick.get(), targetWarning);
}

// --- Damage and death --------------------------------------------------------------------------------

void Target::TakeDamage(float amount) {
    // Damage through this entry carries no zone or place, so it counts as a body hit and its
    // feathers burst from the middle of a hit box.
    Hurt(amount, HitZone::Body, std::nullopt);
}

void Target::Hurt(float amount, HitZone zone, const std::optional<HitPlace>& place) {
    // Once alive is false further hits are dropped, so KillingHit cannot run again from here in
    // the same life.
    if (!alive || !gameObject()->activeInHierarchy()) return;
    // A NaN would make health NaN, and the test against zero below would then stay false for good,
    // leaving a chicken that damage cannot kill.
    if (!std::isfinite(amount)) {
        EnemyLookup::WarnOnce("Target: damage that is not a number was ignored");
        return;
    }
    // Has to precede KillingHit, which can switch off the boxes that supply the burst's centre. A
    // negative amount raises health and sheds nothing.
    if (amount > 0) ShedFeathers(zone, place);
    health -= amount;
    // nextFlash is true while a pulse runs, so rapid hits do not stack pulses that fight over the
    // same materials.
    if (!nextFlash) StartSequence(HitFlash::Run(flashing_, fadeInTime, fadeOutTime, &nextFlash));
    if (health <= 0) KillingHit();
}

void Target::KillingHit() {
    // Cleared first because Explode refuses to act on a living chicken.
    alive = false;
    if (tg) tg->DeleteIcon();
    EnemyController* c = ec.get();
    if (c) {
        // A chicken in elevator modes 1 to 4 must leave the elevator's bookkeeping; the argument
        // to SendChickOut tells whether it had already entered or was still waiting.
        if (c->elevatorModeNum >= 1 && c->elevatorModeNum <= 4) {
            if (c->elevatorModeEntered)
                c->SendChickOut(true);
            else if (c->elevatorModeWaiting)
                c->SendChickOut(false);
            c->RemoveElevatorStuff();
        }
        if (c->trainMode) {
            if (rb) {
                rb->isKinematic = false;
                rb->constraints = RigidbodyConstraints::None;
            }
            TurnOnOffRagdollKinematic(true);
        }
        if (c->iceCubeOnOff) c->IceOnOffVoid(false);
        if (c->behindE4) c->RemoveFromE4Behind();
    }

    // AwardKey changes and saves this copy. Die loads its own afterwards, so the key has to be
    // saved before Die runs.
    Entries record = sm::Load();
    DeathReward::ShowCoinBurst(record, transform(),
                               hatDoubleCoin ? names::pool::kCoinGShort : names::pool::kCoinS);
    if (keyOn) AwardKey(record);

    // The runner stops and plays its clip but gets no ragdoll or payout yet. Explode brings those
    // about through Die, and the failsafe covers a clip that raises no event.
    if (ExplodesOnRoll(exploChickChance, rand)) {
        if (ani) ani->SetTrigger("exploTrig");
        if (nav) nav->speed = 0;
        if (c) c->AboutToExplode();
        StartSequence(ExplosionFailsafe());
        return;
    }
    RagdolActive(true);
    // Passing true keeps the wings where they are in the world while they change parent.
    for (const Ref<GameObject>& w : {wing1, wing2})
        if (w && wingsParentDead) w->transform().SetParent(&wingsParentDead->transform(), true);
    Die();
}

void Target::AwardKey(Entries& record) {
    // Tested before the increment: with 6 keys held, this award makes 7.
    if (record.TotalKeys == 6) record.BossSeen = 3;  // the seventh key opens the boss
    record.TotalKeys += 1;
    int* levels[] = {&record.KeyLevel1, &record.KeyLevel2, &record.KeyLevel3, &record.KeyLevel4,
                     &record.KeyLevel5, &record.KeyLevel6, &record.KeyLevel7, &record.KeyLevel8,
                     &record.KeyLevel9, &record.KeyLevel10};
    // Levels 1 to 10 map to entries 0 to 9; any other level raises just the total.
    if (record.SelectLevel >= 1 && record.SelectLevel <= 10) *levels[record.SelectLevel - 1] += 1;
    OneOffEffect::Spawn(keyEffectObj, transform().position() + Vector3::up);
    sm::Save(record);
}

void Target::Die() {
    // Rewards and the alive count must be settled once per life, even if a scheduled call and a
    // direct one both arrive.
    if (diedThisLife_) return;
    diedThisLife_ = true;
    alive = false;
    const Entries record = sm::Load();
    if (shadow) shadow->SetActive(false);
    EnemyLayers::Apply(*gameObject(), childObjs, EnemyLayers::kDead);
    DeathReward::CountEndlessKill(record, kEndlessDrop, dropBase);
    if (ec && ec->source) ec->source->Stop();
    ufoTargetReady = false;
    aliveCount_.Lower();
    DeathReward::PayCoins(record, mon.get(), dropBase);
    // An exploded runner is already out of sight and Explode has played its kill sound and
    // announcement, so it is switched off at once. Otherwise both happen here and the corpse stays
    // for a while.
    if (explode) {
        gameObject()->SetActive(false);
    } else {
        DeathReward::PlayKillSound(pl.get());
        DeathReward::AnnounceKill();
        StartSequence(SinkAndRemove());
    }
    ReleaseSaucer();
    EndKeyAndSoundTrackerStuff();
}

Sequence Target::SinkAndRemove() {
    // While it lies there the corpse is put to rest once it has stopped, so a dangling leg does
    // not keep it in the solver for the whole time.
    RagdollRest rest;
    // The whole exit takes about 6.55 s: 6 lying, 0.05 settling and 0.5 sinking, in which the
    // corpse drops about 1 metre at 2 m/s.
    const float until = Time::time() + kCorpseLies;
    // Capturing rest by reference works because it lives in the coroutine's frame, which outlasts
    // this wait.
    co_await WaitUntil([this, &rest, until] {
        rest.Watch(rbc, Time::deltaTime());
        return Time::time() >= until;
    });
    co_await Wait(kCorpseSettle);
    // With collisions off and the bodies kinematic, the ground cannot hold the corpse up and
    // physics does not pull it apart while Update moves the root down.
    for (const auto& b : rbc)
        if (b) {
            b->detectCollisions = false;
            b->isKinematic = true;
        }
    if (rb) rb->isKinematic = true;
    goingDownDead = true;
    co_await Wait(kCorpseSinks);
    // Deactivating leads to OnDisable, where EndLife readies the chicken for reuse.
    gameObject()->SetActive(false);
}

Sequence Target::ExplosionFailsafe() {
    co_await Wait(kExplosionEventTimeout);
    // explode is already true when the clip's event arrived in time.
    if (explode) co_return;
    EnemyLookup::WarnOnce(
        "Target: an exploding runner's clip raised no explosion event; it explodes without one");
    Explode();
}

void Target::Explode() {
    if (alive || explode) return;  // only an exploding runner after its killing hit, once
    explode = true;
    // The blast takes its place from the transform, so it must go off before the drop below.
    DeathReward::SetOffBlast(transform());
    // The agent is switched off before the transform is moved by hand, so it does not steer the
    // object any more.
    if (nav) nav->SetEnabled(false);
    transform().Translate(Vector3::down * kDropOutOfSight, Space::World);
    // The object stays active but out of sight for this second; Die then deactivates it.
    Invoke([this] { Die(); }, 1.0f);
    DeathReward::PlayKillSound(pl.get());
    DeathReward::AnnounceKill();
}

void Target::ShedFeathers(HitZone zone, const std::optional<HitPlace>& place) {
    FeatherPuff* puff = featherPuff.get();
    if (!puff) return;
    // Without a shot's place: the middle of the struck zone, taken while the hit boxes are still in
    // the world (a killing hit switches the body's off).
    const Collider* box = zone == HitZone::Head && headHit_ ? headHit_.get() : boxColliderChild.get();
    if (!box || !box->enabled()) box = boxColliderParent.get();
    puff->BurstAtHit(place, box ? box->bounds().center : transform().position() + Vector3::up * 0.6f);
}

void Target::TakeHit(float amount, HitZone zone, const std::optional<HitPlace>& place) {
    Hurt(amount, zone, place);
}

// Skips Die altogether, so no coins, kill count or kill sound follow. It does undo what others
// hold on this chicken: the place behind E4, the saucer, the icon and the key tracker. Pass count
// as false when the alive count should not be lowered here.
void Target::QuickDie(bool count) {
    alive = false;
    EnemyController* c = ec.get();
    if (c && c->behindE4) c->RemoveFromE4Behind();
    if (shadow) shadow->SetActive(false);
    EndKeyAndSoundTrackerStuff();
    if (c && c->source) c->source->Stop();
    ufoTargetReady = false;
    ufoOnOff(false);
    ReleaseSaucer();
    if (tg) tg->DeleteIcon();
    if (count) aliveCount_.Lower();
    gameObject()->SetActive(false);
}

void Target::speedStopDie() {
    QuickDie(true);
}

void Target::ReleaseSaucer() {
    // Both death paths may call this; once ufoTargeted is cleared a repeat does nothing.
    if (!ufoTargeted) return;
    // The saucer is told to stop following, as its target is going away.
    if (GameObject* saucer = ufo.get())
        if (auto* e3 = saucer->GetComponent<Enemy3Controller>()) e3->following = false;
    ufoOnOff(false);
    ufoTargeted = false;
}

// --- The key -----------------------------------------------------------------------------------------

void Target::TurnKeyOn(bool onOff) {
    const Entries record = sm::Load();
    slvl = record.SelectLevel;
    const int keys = WaveSpawner::KeysOfLevel(record, slvl);  // -1 off the map
    // A level with 0, 1 or 2 keys can still show one; at 3 or more, or at -1, the call changes
    // nothing, and that includes a call to switch the key off.
    if (keys >= 0 && keys <= 2) SwitchKey(onOff);
}

// Keeps the visible key and keyOn in step; KillingHit reads keyOn to decide on the award.
void Target::SwitchKey(bool onOff) {
    if (keyObj) keyObj->SetActive(onOff);
    keyOn = onOff;
}

void Target::EndKeyAndSoundTrackerStuff() {
    // The guard means the tracker is told once per key. KillingHit awards the key before Die gets
    // here, because keyOn is cleared next.
    if (!keyOn) return;
    SwitchKey(false);
    // The controller's own round reference is preferred, with a lookup as the fallback.
    WaveSpawner* ws = ec && ec->ws ? ec->ws.get() : EnemyLookup::FindRoundController();
    if (ws) ws->keyTrackerRemove();
}

// --- Body --------------------------------------------------------------------------------------------

void Target::RagdolActive(bool active) {
    // Swaps the chicken between two setups: alive, with agent, animator, controller and hit boxes
    // on; or ragdoll, with capsules and free bodies on. The two must not overlap, or the animator
    // and physics would both move the bones.
    for (const auto& c : capsuleColliderChild)
        if (c) c->SetEnabled(active);
    for (const auto& b : rbc)
        if (b) {
            b->detectCollisions = active;
            b->isKinematic = !active;
        }
    if (nav) nav->SetEnabled(!active);
    if (ani) ani->SetEnabled(!active);
    // A directed blast leaves its push to Update, spread over two frames. Other deaths get one
    // random upward kick here, unless grenDead is set.
    if (exploInDirection) {
        startAddingForce = true;
    } else if (!grenDead && !rbc.empty() && rbc[0]) {
        // Acts only when the bodies have just been set free, that is when the ragdoll turns on.
        rbc[0]->AddForce(transform().up() * static_cast<float>(Random::Range(2500, 3949)));
    }
    if (active) {
        // The delay keeps the thud from being counted down while the body is just taking off.
        Invoke([this] { whooshflopReady = true; }, 0.3f);
        if (whooshFlopSource) whooshFlopSource->clip = whoosh;
        EnemySound::PlayOnce(whooshFlopSource.get(), whoosh, 1.0f);
        if (const AssetRef<AudioClip>* cry = EnemySound::Pick(dead))
            EnemySound::PlayOnce(whooshFlopSource.get(), *cry, 0.15f);
    }
    if (rb) {
        // The root runs opposite to the limbs: in ragdoll it stops colliding but becomes
        // non-kinematic, so its velocity can serve Update's thud test.
        rb->detectCollisions = !active;
        rb->isKinematic = !active;
    }
    if (boxColliderParent) boxColliderParent->SetEnabled(!active);
    if (boxColliderChild) boxColliderChild->SetEnabled(!active);
    if (ec) ec->SetEnabled(!active);
}

// Changes nothing but the kinematic state; unlike RagdolActive it leaves collisions and colliders
// alone.
void Target::TurnOnOffRagdollKinematic(bool onOff) {
    for (const auto& b : rbc)
        if (b) b->isKinematic = onOff;
}

void Target::ufoOnOff(bool state) {
    // The effect and the healing flag change together, so the plus sign shows while Update heals.
    if (plusEffect) plusEffect->SetActive(state);
    beamed = state;
}

void Target::FixPose() {}

}  // namespace pb
