/*
 * Runs each life of a pooled chicken, from activation to switch-off. Damage drains health until
 * the killing hit starts the explosion clip; the clip's event, or a timeout, then calls Explode,
 * which calls Die a second later to count, pay and switch the object off. QuickDie leaves out that
 * chain and pays nothing. The flags `alive`, `explode` and `diedThisLife_` record how far a death
 * has got, and Explode and Die test them so that a repeated call does nothing. OnEnable resets all
 * three for the next life.
 */
#include "enemies/TargetE2.h"

#include <cmath>

#include "enemies/DeathReward.h"
#include "enemies/Enemy2Controller.h"
#include "enemies/EnemyLookup.h"
#include "enemies/FeatherPuff.h"
#include "enemies/HitFlash.h"
#include "enemies/TargetIndicator.h"
#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "round/GameNames.h"
#include "round/Money.h"
#include "round/Player.h"

namespace pb {

namespace {
constexpr float kDropOutOfSight = 100.0f;
// The object stays active during this second, because Die returns early on an inactive one.
constexpr float kDieAfterBlast = 1.0f;
}  // namespace

TargetE2::TargetE2() : aliveCount_(Player::aliveCountE2) {}

// Scene files and calls by name use these strings, so a member renamed in code must keep its
// string here.
void TargetE2::Fields(Reflect<TargetE2>& r) {
    r.Field("health", &TargetE2::health)
        .Field("alive", &TargetE2::alive)
        .Field("dropBase", &TargetE2::dropBase)
        .Field("dropMulti", &TargetE2::dropMulti)
        .Field("mon", &TargetE2::mon)
        .Field("pl", &TargetE2::pl)
        .Field("rand", &TargetE2::rand)
        .Field("tg", &TargetE2::tg)
        .Field("ani", &TargetE2::ani)
        .Field("rend", &TargetE2::rend)
        .Field("startFlash", &TargetE2::startFlash)
        .Field("colorStart", &TargetE2::colorStart)
        .Field("colorEnd", &TargetE2::colorEnd)
        .Field("ec2", &TargetE2::ec2)
        .Field("fadeInTime", &TargetE2::fadeInTime)
        .Field("fadeOutTime", &TargetE2::fadeOutTime)
        .Field("hatChild", &TargetE2::hatChild)
        .Field("spaceSphere", &TargetE2::spaceSphere)
        .Field("hatDoubleCoin", &TargetE2::hatDoubleCoin)
        .Field("shadow", &TargetE2::shadow)
        .Field("hideChick", &TargetE2::hideChick)
        .Field("targetWarning", &TargetE2::targetWarning)
        .Field("warnOnce", &TargetE2::warnOnce)
        .Field("explode", &TargetE2::explode)
        .Field("autoDeathTime", &TargetE2::autoDeathTime)
        .Field("autoDeadFinished", &TargetE2::autoDeadFinished)
        .Field("featherPuff", &TargetE2::featherPuff)
        .Method("TakeDamage2", &TargetE2::TakeDamage2)
        .Method("QuickDie", &TargetE2::QuickDie)
        .Method("speedStopDie", &TargetE2::speedStopDie)
        .Method("Explode", &TargetE2::Explode)
        .Method("FixPose", &TargetE2::FixPose)
        .Method("Die", &TargetE2::Die);
}

// --- Creation and lives ------------------------------------------------------------------------------

void TargetE2::SetUp() {
    // Awake and OnEnable both call this, and only the first call does the work. A second pass
    // would record the health left by an earlier life, perhaps -10, as the starting health.
    if (setUp_) return;
    setUp_ = true;
    startHealth_ = health;
    if (!ec2) ec2 = GetComponent<Enemy2Controller>();
    if (!tg) tg = GetComponent<TargetIndicator>();
    if (!pl) pl = EnemyLookup::FindPlayer();
    if (!mon) mon = EnemyLookup::FindMoney();
    if (!ani) ani = GetComponentInChildren<Animator>(true);
    if (!hideChick) hideChick = GameObject::FindWithTag(names::tag::kHideExploChick);
    if (rend.empty())
        for (MeshRenderer* m : GetComponentsInChildren<MeshRenderer>(true))
            rend.emplace_back(m);
    // Needs `rend` filled first. With a single renderer only that one flashes; with none the list
    // stays empty.
    for (std::size_t i = 0; i < rend.size() && i < 2; ++i)
        flashing_.emplace_back(rend[i].get());
    // Read once per object, so later lives reuse the answer without loading the record again.
    spaceLevel_ = sm::Load().Scene6Active == 1;
}

void TargetE2::Awake() {
    SetUp();
    aliveCount_.Created();  // the pool's switch-on at creation is not a spawn
}

void TargetE2::OnEnable() {
    SetUp();
    diedThisLife_ = false;
    warnOnce = false;
    explode = false;
    if (shadow) shadow->SetActive(true);
    Invoke([this] { HookUpIndicator(); }, kIndicatorDelay);
    HitFlash::Reset(flashing_, colorStart);
    aliveCount_.Activated();
    health = startHealth_;
    alive = true;
    if (ani) ani->SetBool("runSmoke", true);
    if (spaceLevel_ && spaceSphere) spaceSphere->SetActive(true);
    autoDeathTime = kLifeSeconds;
    autoDeadFinished = false;
    // The two values work at different moments: `hatDoubleCoin` picks the burst in KillingHit,
    // `dropBase` sets the sum Die pays. They have to change together.
    if (Money* m = mon.get(); m && m->finalUp) {
        if (hatChild) hatChild->SetActive(true);
        hatDoubleCoin = true;
        dropBase = kHatDrop;
    }
}

void TargetE2::OnDisable() {
    // An ordinary switch-off leaves the counter alone here, since Die and QuickDie(true) lower it
    // before they deactivate the object.
    if (gameObject()->IsDestroying()) {
        aliveCount_.Lower();  // destroyed alive with its scene: it no longer counts
        return;
    }
    if (shadow) shadow->SetActive(false);
}

void TargetE2::HookUpIndicator() {
    // A chicken killed within its first second gets no icon: it would never be deleted.
    if (!alive || !gameObject()->activeInHierarchy()) return;
    if (TargetIndicator* ind = tg.get()) ind->HookUp(pl);
}

// --- Every frame -------------------------------------------------------------------------------------

void TargetE2::Update() {
    if (!alive) return;
    NearingWarning();
    autoDeathTime -= Time::deltaTime();
    if (autoDeathTime < 0 && !autoDeadFinished) {
        autoDeadFinished = true;
        // Goes through the normal damage path, so this death explodes and pays like a shot one: 60
        // health less 200 is -140.
        TakeDamage2(kSelfDestructDamage);
    }
}

void TargetE2::NearingWarning() {
    if (warnOnce) return;
    Player* p = pl.get();
    // Without a player `warnOnce` stays false, so the check is repeated next frame. A distance of
    // exactly 8 already warns.
    if (!p || Vector3::Distance(transform().position(), p->transform().position()) > kWarnRange) return;
    warnOnce = true;
    if (TargetIndicator* ind = tg.get()) ind->WarnNearing(hideChick.get(), targetWarning);
}

// --- Damage and death --------------------------------------------------------------------------------

void TargetE2::TakeDamage2(float amount) {
    if (!alive || !gameObject()->activeInHierarchy()) return;
    // A NaN subtracted from health would make it NaN, `health <= 0` would then be false for good,
    // and the chicken could not be killed.
    if (!std::isfinite(amount)) {
        EnemyLookup::WarnOnce("TargetE2: damage that is not a number was ignored");
        return;
    }
    health -= amount;
    // Every hit starts the pulse again, even in the middle of one.
    StopSequence(flash_);
    flash_ = StartSequence(HitFlash::Run(flashing_, fadeInTime, fadeOutTime));
    // Exactly 0 kills: two hits of 30 on 60 health are enough.
    if (health <= 0) KillingHit();
}

void TargetE2::TakeHit(float amount, HitZone, const std::optional<HitPlace>& place) {
    // Tested before the damage is applied, because a killing hit clears `alive` and would then
    // shed no feathers.
    if (alive && amount > 0 && std::isfinite(amount)) ShedFeathers(place);
    TakeDamage2(amount);
}

void TargetE2::ShedFeathers(const std::optional<HitPlace>& place) {
    FeatherPuff* puff = featherPuff.get();
    if (!puff) return;
    puff->BurstAtHit(place, transform().position() + Vector3::up * 0.6f);
}

void TargetE2::KillingHit() {
    // Cleared first: it shuts out further hits, stops the clock in Update, and is what lets
    // Explode run.
    alive = false;
    if (tg) tg->DeleteIcon();
    Enemy2Controller* c = ec2.get();
    if (c && c->iceCubeOnOff) c->IceOnOffVoid(false);
    const Entries record = sm::Load();
    // The burst shows now, where the chicken was hit; the coins themselves are added later, in
    // Die.
    DeathReward::ShowCoinBurst(record, transform(),
                               hatDoubleCoin ? names::pool::kCoinGShort : names::pool::kCoinS);
    if (c) {
        c->stopAll = true;
        if (Rigidbody* body = c->rb.get()) body->isKinematic = true;
        c->AboutToExplode();
    }
    if (ani) ani->SetTrigger("exploTrig");
    StartSequence(ExplosionFailsafe());
}

Sequence TargetE2::ExplosionFailsafe() {
    co_await Wait(kExplosionEventTimeout);
    // The clip's event came in time, so there is nothing left to do.
    if (explode) co_return;
    EnemyLookup::WarnOnce("TargetE2: the explosion clip raised no explosion event; it explodes without one");
    Explode();
}

void TargetE2::Explode() {
    if (alive || explode || diedThisLife_) return;  // only after the killing hit, once
    explode = true;
    // Must come before the drop, or the blast would go off 100 units below the chicken.
    DeathReward::SetOffBlast(transform());
    transform().Translate(Vector3::down * kDropOutOfSight, Space::World);
    Invoke([this] { Die(); }, kDieAfterBlast);
    DeathReward::PlayKillSound(pl.get());
    DeathReward::AnnounceKill();
}

void TargetE2::Die() {
    // Covers both a second call and a delayed one that arrives after QuickDie has switched the
    // object off.
    if (diedThisLife_ || !gameObject()->activeInHierarchy()) return;
    diedThisLife_ = true;
    alive = false;
    const Entries record = sm::Load();
    if (shadow) shadow->SetActive(false);
    DeathReward::CountEndlessKill(record, dropBase, dropBase);
    // Explode has already played the sound; this serves a Die called directly, without a blast.
    if (!explode) DeathReward::PlayKillSound(pl.get());
    aliveCount_.Lower();
    DeathReward::PayCoins(record, mon.get(), dropBase);
    gameObject()->SetActive(false);
}

// With `count` false the alive counter is left as it is. Clearing `alive` also keeps a pending
// HookUpIndicator from adding an icon after the one here is deleted.
void TargetE2::QuickDie(bool count) {
    alive = false;
    if (shadow) shadow->SetActive(false);
    if (tg) tg->DeleteIcon();
    if (count) aliveCount_.Lower();
    gameObject()->SetActive(false);
}

void TargetE2::speedStopDie() {
    QuickDie(true);
}

void TargetE2::FixPose() {}

}  // namespace pb
