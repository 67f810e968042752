/*
 * Runs a pooled chicken from spawn to removal: activation refills its health, hits drain it, and
 * at zero it pays out, lies dead, sinks and is switched off for reuse. Hits come in through
 * TakeHit, which sheds feathers and hands over to TakeDamage4; the killing hit goes on through
 * KillingHit to Die, which starts the timed removal. QuickDie is the way out without coins.
 * Switching the object off ends the life in OnDisable, and the next OnEnable then begins another.
 * The alive counter is raised in BeginLife and lowered on death or removal.
 */
#include "enemies/TargetE4.h"

#include <cmath>

#include "enemies/DeathReward.h"
#include "enemies/Enemy4Controller.h"
#include "enemies/EnemyLookup.h"
#include "enemies/FeatherPuff.h"
#include "enemies/HitFlash.h"
#include "enemies/TargetIndicator.h"
#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "round/GameNames.h"
#include "round/Money.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"

namespace pb {

namespace {
constexpr float kCorpseLies = 7.0f;      // seconds on the ground
constexpr float kCorpseSettle = 0.05f;   // then it starts to go
constexpr float kCorpseSinks = 0.5f;     // and sinks out of sight
constexpr float kSinkSpeed = 2.0f;       // metres per second
constexpr float kIndicatorDelay = 0.1f;  // seconds after activation
}  // namespace

// The helper works on the static counter in Player, so all targets of this kind share one number.
TargetE4::TargetE4() : aliveCount_(Player::aliveCountE4) {}

void TargetE4::Fields(Reflect<TargetE4>& r) {
    // Scene files and calls by name go by these strings, so a renamed member must keep its string
    // here. The private life flags are not registered.
    r.Field("health", &TargetE4::health)
        .Field("dropBase", &TargetE4::dropBase)
        .Field("alive", &TargetE4::alive)
        .Field("tg", &TargetE4::tg)
        .Field("pl", &TargetE4::pl)
        .Field("nav", &TargetE4::nav)
        .Field("mon", &TargetE4::mon)
        .Field("ec", &TargetE4::ec)
        .Field("plusEffect", &TargetE4::plusEffect)
        .Field("tophatChild", &TargetE4::tophatChild)
        .Field("hideChick", &TargetE4::hideChick)
        .Field("ufo", &TargetE4::ufo)
        .Field("rend", &TargetE4::rend)
        .Field("boxColliderParent", &TargetE4::boxColliderParent)
        .Field("boxColliderChild", &TargetE4::boxColliderChild)
        .Field("targetWarning", &TargetE4::targetWarning)
        .Field("ani", &TargetE4::ani)
        .Field("colorStart", &TargetE4::colorStart)
        .Field("colorEnd", &TargetE4::colorEnd)
        .Field("ufoTargeted", &TargetE4::ufoTargeted)
        .Field("ufoTargetReady", &TargetE4::ufoTargetReady)
        .Field("fadeInTime", &TargetE4::fadeInTime)
        .Field("fadeOutTime", &TargetE4::fadeOutTime)
        .Field("len", &TargetE4::len)
        .Field("rand", &TargetE4::rand)
        .Field("iconPaired", &TargetE4::iconPaired)
        .Field("beamed", &TargetE4::beamed)
        .Field("nextFlash", &TargetE4::nextFlash)
        .Field("hatDoubleCoin", &TargetE4::hatDoubleCoin)
        .Field("warnOnce", &TargetE4::warnOnce)
        .Field("goingDownDead", &TargetE4::goingDownDead)
        .Field("hurtOnce", &TargetE4::hurtOnce)
        .Field("spaceSphere", &TargetE4::spaceSphere)
        .Field("shadow", &TargetE4::shadow)
        .Field("featherPuff", &TargetE4::featherPuff)
        .Method("TakeDamage4", &TargetE4::TakeDamage4)
        .Method("QuickDie", &TargetE4::QuickDie)
        .Method("speedStopDie", &TargetE4::speedStopDie)
        .Method("CollidersActive", &TargetE4::CollidersActive)
        .Method("Die", &TargetE4::Die);
}

// --- Creation and lives ------------------------------------------------------------------------------

void TargetE4::SetUp() {
    // Awake and every BeginLife come through here. The guard keeps flashing_ from gaining the same
    // renderers again with each life, and references that are already set are not looked up again.
    if (setUp_) return;
    setUp_ = true;
    if (!ec) ec = GetComponent<Enemy4Controller>();
    if (!tg) tg = GetComponent<TargetIndicator>();
    if (!pl) pl = EnemyLookup::FindPlayer();
    if (!mon) mon = EnemyLookup::FindMoney();
    if (!ani) ani = GetComponentInChildren<Animator>(true);
    if (!nav) nav = GetComponent<NavMeshAgent>();
    if (!hideChick) hideChick = GameObject::FindWithTag(names::tag::kHideExploChick);
    for (const Ref<MeshRenderer>& m : rend)
        if (m) flashing_.emplace_back(m.get());
}

void TargetE4::Awake() {
    SetUp();
    aliveCount_.Created();  // the pool's switch-on at creation is not a spawn
}

void TargetE4::OnEnable() {
    // Re-enabling just this component in the middle of a life must not refill health or count the
    // chicken twice.
    if (!lifeStarted_) BeginLife();
}

void TargetE4::OnDisable() {
    // The life ends only when the object itself goes inactive. If this component alone is switched
    // off, lifeStarted_ stays true and the same life carries on.
    if (!lifeStarted_ || gameObject()->activeInHierarchy()) return;
    lifeStarted_ = false;
    if (gameObject()->IsDestroying()) {
        aliveCount_.Lower();  // the scene is left while it walks
        return;
    }
    if (ani) {
        ani->SetBool("chungDeadBool", false);
        ani->ResetTrigger("chungHurtTrig");  // a stagger asked for as it died is not the next life's
    }
    if (nav) nav->SetEnabled(true);
}

void TargetE4::BeginLife() {
    lifeStarted_ = true;
    diedThisLife_ = false;
    SetUp();
    if (shadow) shadow->SetActive(true);
    ufoTargetReady = true;
    if (nav) nav->SetEnabled(true);
    hurtOnce = warnOnce = goingDownDead = false;
    // The icon is set up a moment after the spawn; HookUpIndicator checks again that the chicken
    // is still alive and active by then.
    Invoke([this] { HookUpIndicator(); }, kIndicatorDelay);
    if (plusEffect) plusEffect->SetActive(false);
    beamed = false;
    nextFlash = false;
    HitFlash::Reset(flashing_, colorStart);
    CollidersActive(true);
    aliveCount_.Activated();
    health = kStartHealth;
    alive = true;
    rand = Random::Range(0, 99);
    // The bonus is read once per life, at the start: a chicken already walking when finalUp turns
    // on keeps its 300 coins, while the next spawn gets the hat and 600.
    if (Money* m = mon.get(); m && m->finalUp) {
        if (tophatChild) tophatChild->SetActive(true);
        hatDoubleCoin = true;
        dropBase = kHatDrop;
    }
}

void TargetE4::HookUpIndicator() {
    if (!alive || !gameObject()->activeInHierarchy()) return;
    if (TargetIndicator* ind = tg.get()) ind->HookUp(pl);
}

// --- Every frame -------------------------------------------------------------------------------------

void TargetE4::Update() {
    // World space keeps the sinking straight down however the body is turned.
    if (goingDownDead) transform().Translate(Vector3::down * (kSinkSpeed * Time::deltaTime()), Space::World);
    if (ufoTargetReady) NearingWarning();
}

void TargetE4::NearingWarning() {
    if (warnOnce) return;
    Player* p = pl.get();
    if (!p) return;
    const Vector3 at = p->transform().position();
    // A path is never shorter than the straight line: no path search while that is still too long.
    if (Vector3::Distance(transform().position(), at) > kWarnRange) return;
    // The walk can be longer than the straight line: 5 m away but 9 m around a wall gives no
    // warning yet, and the test runs again next frame.
    len = CalculatePathLength(at);
    if (len > kWarnRange) return;
    warnOnce = true;
    if (TargetIndicator* ind = tg.get()) ind->WarnNearing(hideChick.get(), targetWarning);
}

float TargetE4::CalculatePathLength(Vector3 targetPosition) {
    // With no corners the list holds just start and target, so the sum is the straight distance.
    // Should the corners repeat either end, that step adds zero.
    std::vector<Vector3> points{transform().position()};
    std::vector<Vector3> corners;
    if (nav && nav->isActiveAndEnabled())
        NavMesh::CalculatePath(transform().position(), targetPosition, corners);
    points.insert(points.end(), corners.begin(), corners.end());
    points.push_back(targetPosition);
    float length = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += Vector3::Distance(points[i - 1], points[i]);
    return length;
}

// --- Damage and death --------------------------------------------------------------------------------

void TargetE4::TakeDamage4(float amount) {
    if (!alive || !gameObject()->activeInHierarchy()) return;
    // A NaN would turn health into NaN, for which every comparison below is false, so the chicken
    // could never stagger or die.
    if (!std::isfinite(amount)) {
        EnemyLookup::WarnOnce("TargetE4: damage that is not a number was ignored");
        return;
    }
    health -= amount;
    if (!nextFlash) StartSequence(HitFlash::Run(flashing_, fadeInTime, fadeOutTime, &nextFlash));
    // Exactly 250 does not stagger. Health going from 260 to 240 does, once; a single hit of 500
    // sets off both the stagger and the death.
    if (health < kStaggerBelow && !hurtOnce) {
        hurtOnce = true;
        if (ani) ani->SetTrigger("chungHurtTrig");
        StartSequence(HurtHalt());
    }
    if (health <= 0) KillingHit();
}

void TargetE4::TakeHit(float amount, HitZone zone, const std::optional<HitPlace>& place) {
    // Feathers come before the damage, because a killing hit clears alive and hides the boxes that
    // ShedFeathers measures. The test matches the one in TakeDamage4, so a corpse sheds nothing.
    if (alive && gameObject()->activeInHierarchy()) ShedFeathers(zone, place);
    TakeDamage4(amount);
}

void TargetE4::ShedFeathers(HitZone zone, const std::optional<HitPlace>& place) {
    FeatherPuff* puff = featherPuff.get();
    if (!puff) return;
    // Without a shot's place: the middle of the struck zone.
    GameObject* boxes = boxColliderParent.get();
    // A head hit takes a collider with the head tag, any other hit one without it; of several
    // matches the last wins. If none matches, a point 1.4 m above the root stands in.
    const Collider* box = nullptr;
    if (boxes)
        for (Collider* c : boxes->GetComponentsInChildren<Collider>())
            if ((zone == HitZone::Head) == c->gameObject()->CompareTag(names::tag::kE2Head)) box = c;
    puff->BurstAtHit(place, box ? box->bounds().center : transform().position() + Vector3::up * 1.4f);
}

Sequence TargetE4::HurtHalt() {
    NavMeshAgent* agent = nav.get();
    if (!agent) co_return;
    // The pace is remembered at the moment of the hit, so a chicken slowed or sped up beforehand
    // returns to that pace and not to a fixed one.
    const float was = agent->speed;
    agent->speed = 0;
    co_await Wait(kHurtHalt);
    // Frozen meanwhile: the ice holds it still and gives the pace back when it breaks.
    if (Enemy4Controller* c = ec.get(); c && c->iceCubeOnOff) co_return;
    agent->speed = was;
}

void TargetE4::KillingHit() {
    // Cleared first, so that damage arriving during the steps below is turned away by TakeDamage4.
    alive = false;
    if (tg) tg->DeleteIcon();
    Enemy4Controller* c = ec.get();
    // The ice is broken before the speed is set to 0 below, since breaking it gives the pace back;
    // the other way round the dead chicken would regain its speed.
    if (c && c->iceCubeOnOff) c->IceOnOffVoid(false);
    const Entries record = sm::Load();
    DeathReward::ShowCoinBurst(record, transform(),
                               hatDoubleCoin ? names::pool::kCoinGShort : names::pool::kCoinS);
    if (nav) nav->speed = 0;
    CollidersActive(false);
    Die();
}

void TargetE4::Die() {
    // Die can also be called by name, without KillingHit. The flag makes coins, counters and the
    // kill sound happen once per life; BeginLife clears it.
    if (diedThisLife_) return;
    diedThisLife_ = true;
    alive = false;
    const Entries record = sm::Load();
    if (shadow) shadow->SetActive(false);
    Enemy4Controller* c = ec.get();
    if (c) c->navOnOffIndicator = false;
    if (nav) nav->SetEnabled(false);
    if (ani) {
        // Trigger and flag are set together to reach the death pose. OnDisable undoes both, or the
        // next life would start with them still set.
        ani->SetTrigger("chungHurtTrig");
        ani->SetBool("chungDeadBool", true);
    }
    DeathReward::CountEndlessKill(record, kEndlessDrop, dropBase);
    if (c) {
        if (c->source) c->source->Stop();
        c->footSteps = false;
    }
    ufoTargetReady = false;
    aliveCount_.Lower();
    // The controller's own reference to the spawner is preferred; the lookup is the fallback when
    // it is missing.
    WaveSpawner* ws = c && c->ws ? c->ws.get() : EnemyLookup::FindRoundController();
    if (ws) ws->chungLowerChanceMode = false;
    DeathReward::PayCoins(record, mon.get(), dropBase);
    DeathReward::PlayKillSound(pl.get());
    DeathReward::AnnounceKill();
    StartSequence(SinkAndRemove());
}

Sequence TargetE4::SinkAndRemove() {
    // The body is gone 7 + 0.05 + 0.5 = 7.55 s after death. Update moves it during the last half
    // second, which at 2 m/s is about 1 m.
    co_await Wait(kCorpseLies);
    co_await Wait(kCorpseSettle);
    goingDownDead = true;
    co_await Wait(kCorpseSinks);
    gameObject()->SetActive(false);
}

void TargetE4::QuickDie(bool count) {
    if (shadow) shadow->SetActive(false);
    Enemy4Controller* c = ec.get();
    if (c && c->source) c->source->Stop();
    ufoTargetReady = false;
    if (plusEffect) plusEffect->SetActive(false);
    if (tg) tg->DeleteIcon();
    if (count && Player::aliveCountE4 > 0) aliveCount_.Lower();  // once a life, never below 0
    WaveSpawner* ws = c && c->ws ? c->ws.get() : EnemyLookup::FindRoundController();
    if (ws) ws->chungLowerChanceMode = false;
    // Comes last, because going inactive runs OnDisable, which ends this life and readies the
    // animator and agent for the next.
    gameObject()->SetActive(false);
}

void TargetE4::speedStopDie() {
    QuickDie(true);
}

void TargetE4::CollidersActive(bool onOff) {
    // The boxes hang under one parent, so a single switch covers them all.
    if (boxColliderParent) boxColliderParent->SetActive(onOff);
}

}  // namespace pb
