/*
 * Flies a saucer that hovers over a target and beams it: a chicken for a level saucer, a health
 * spot for a boss saucer. One of the two set-up calls must come before Start, which branches on
 * bossTypeUfo. A level saucer drifts with its path marker while SearchLoop looks for a free
 * chicken; ChooseChicken claims one, FixedUpdate follows it, and Reached turns the beam on. A boss
 * saucer gets its spot in SetUpBoss and may greet first. Update handles facing, beam opacity and
 * the ice timer. TakeDamage3 leads to Die, which frees the chicken, starts the slot's cooldown and
 * destroys the object.
 */
#include "enemies/Enemy3Controller.h"

#include <cmath>

#include "enemies/DeathReward.h"
#include "enemies/EnemyLookup.h"
#include "enemies/EnemySound.h"
#include "enemies/HitFlash.h"
#include "enemies/OneOffEffect.h"
#include "enemies/Target.h"
#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/ReflectedCall.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "round/BossLink.h"
#include "round/GameNames.h"
#include "round/HitMarkers.h"
#include "round/Money.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "round/WaveSpawner.h"

namespace pb {

namespace {
constexpr float kSearchPeriod = 1.0f;     // seconds between two looks for a chicken
constexpr float kGreetingWait = 3.0f;     // seconds boss saucer 2 hangs over the greeting spot
constexpr float kTurnRate = 8.0f;         // rotation blend towards the chicken, per second
constexpr float kLowZoneCoolDown = 1.0f;  // seconds after leaving a "LowZone" before another lowers it
constexpr float kBossLaserDamage = 9999.0f;
constexpr float kBossFreezeDamage = 100.0f;
constexpr float kFreezeSeconds = 5.0f;
constexpr float kBossHealth = 500.0f;
const Vector3 kBossBoxSize{4.5f, 4.0f, 4.5f};
const Vector3 kBossBoxCentre{0.0f, 2.0f, 0.0f};
constexpr float kBossChild1Scale = 1.1f;
constexpr float kBossChild2Scale = 1.3f;
constexpr float kGlowPeak = HitFlash::kPeak;

// Exact comparison without tolerance. Callers test right after a MoveTowards step to the same
// goal, so it turns true when that step lands on the goal's x and z; height is left out.
bool SameXZ(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.z == b.z;
}
}  // namespace

// The counter works on the shared count of living saucers: Start raises it, Die and OnDestroy
// lower it.
Enemy3Controller::Enemy3Controller() : aliveCount_(Player::aliveCountE3) {}

void Enemy3Controller::Fields(Reflect<Enemy3Controller>& r) {
    r.Field("HealthBarParent", &Enemy3Controller::HealthBarParent)
        .Field("HealthBarFill", &Enemy3Controller::HealthBarFill)
        .Field("lightEffect", &Enemy3Controller::lightEffect)
        .Field("visualEffects", &Enemy3Controller::visualEffects)
        .Field("availableChicksArray", &Enemy3Controller::availableChicksArray)
        .Field("targetedChick", &Enemy3Controller::targetedChick)
        .Field("availableChicksList", &Enemy3Controller::availableChicksList)
        .Field("lowering", &Enemy3Controller::lowering)
        .Field("following", &Enemy3Controller::following)
        .Field("endTarget", &Enemy3Controller::endTarget)
        .Field("reachedPos", &Enemy3Controller::reachedPos)
        .Field("checkSwitch", &Enemy3Controller::checkSwitch)
        .Field("minimum", &Enemy3Controller::minimum)
        .Field("maximum", &Enemy3Controller::maximum)
        .Field("speed2", &Enemy3Controller::speed2)
        .Field("threshold", &Enemy3Controller::threshold)
        .Field("nextFlash", &Enemy3Controller::nextFlash)
        .Field("alive", &Enemy3Controller::alive)
        .Field("maxHealth", &Enemy3Controller::maxHealth)
        .Field("health", &Enemy3Controller::health)
        .Field("fadeInTime", &Enemy3Controller::fadeInTime)
        .Field("fadeOutTime", &Enemy3Controller::fadeOutTime)
        .Field("colorStart", &Enemy3Controller::colorStart)
        .Field("colorEnd", &Enemy3Controller::colorEnd)
        .Field("dropBase", &Enemy3Controller::dropBase)
        .Field("rend", &Enemy3Controller::rend)
        .Field("rend2", &Enemy3Controller::rend2)
        .Field("rend3", &Enemy3Controller::rend3)
        .Field("mon", &Enemy3Controller::mon)
        .Field("ws", &Enemy3Controller::ws)
        .Field("pl", &Enemy3Controller::pl)
        .Field("faded", &Enemy3Controller::faded)
        .Field("chiBombHitFailsafe", &Enemy3Controller::chiBombHitFailsafe)
        .Field("beam", &Enemy3Controller::beam)
        .Field("parentSource", &Enemy3Controller::parentSource)
        .Field("sprite", &Enemy3Controller::sprite)
        .Field("spriteObj", &Enemy3Controller::spriteObj)
        .Field("NotUpSoon", &Enemy3Controller::NotUpSoon)
        .Field("speed", &Enemy3Controller::speed)
        .Field("bossTypeUfo", &Enemy3Controller::bossTypeUfo)
        .Field("ufoEndTargetName", &Enemy3Controller::ufoEndTargetName)
        .Field("ufoBossNumber", &Enemy3Controller::ufoBossNumber)
        .Field("ufoLevelEndTargetNumber", &Enemy3Controller::ufoLevelEndTargetNumber)
        .Field("ufoBossIntroSayHi", &Enemy3Controller::ufoBossIntroSayHi)
        .Field("tempHiBool", &Enemy3Controller::tempHiBool)
        .Field("runOnce", &Enemy3Controller::runOnce)
        .Field("Effect", &Enemy3Controller::Effect)
        .Field("box", &Enemy3Controller::box)
        .Field("anim", &Enemy3Controller::anim)
        .Field("animUfo", &Enemy3Controller::animUfo)
        .Field("iceCubeObj", &Enemy3Controller::iceCubeObj)
        .Field("iceCubeOnOff", &Enemy3Controller::iceCubeOnOff)
        .Field("holdSpeed", &Enemy3Controller::holdSpeed)
        .Field("iceTimeLeft", &Enemy3Controller::iceTimeLeft)
        .Field("shardBurst", &Enemy3Controller::shardBurst)
        .Field("holdOldSpeed", &Enemy3Controller::holdOldSpeed)
        .Field("shatters", &Enemy3Controller::shatters)
        .Field("freeze", &Enemy3Controller::freeze)
        .Field("shatterClip", &Enemy3Controller::shatterClip)
        .Field("iceSource", &Enemy3Controller::iceSource)
        .Field("wreck", &Enemy3Controller::wreck)
        .Method("TakeDamage3", &Enemy3Controller::TakeDamage3)
        .Method("IcedChicken", &Enemy3Controller::IcedChicken)
        .Method("setEndTarget", &Enemy3Controller::setEndTarget)
        .Method("ChooseChicken", &Enemy3Controller::ChooseChicken)
        .Method("InitiateChickCheck", &Enemy3Controller::InitiateChickCheck)
        .Method("ShushUfoSound", &Enemy3Controller::ShushUfoSound)
        .Method("IceOnOffVoid", &Enemy3Controller::IceOnOffVoid)
        .Method("Die", &Enemy3Controller::Die);
}

// --- Set-up ------------------------------------------------------------------------------------------

void Enemy3Controller::SetUpLevelSaucer(int slot) {
    // Must run before Start, which picks the level or the boss set-up by this flag. The slot is
    // stored before setEndTarget because that call reads it.
    bossTypeUfo = false;
    ufoLevelEndTargetNumber = slot;
    setEndTarget();
}

void Enemy3Controller::SetUpBossSaucer(int number, bool sayHi) {
    // Only records the choice; health, collider and first spot are applied by SetUpBoss when Start
    // runs.
    bossTypeUfo = true;
    ufoBossNumber = number;
    ufoBossIntroSayHi = sayHi;
}

void Enemy3Controller::setEndTarget() {
    static const char* const kMarkers[] = {names::tag::kUfoTarget1, names::tag::kUfoTarget2,
                                           names::tag::kUfoTarget3};
    // Slots count from 1 and the array from 0, so slot 2 takes kMarkers[1]. Any other slot leaves
    // the name and the marker as they were.
    const int n = ufoLevelEndTargetNumber;
    if (n < 1 || n > 3) {
        EnemyLookup::WarnOnce("Enemy3Controller: a saucer set up outside slots 1 to 3 has no path marker");
        return;
    }
    ufoEndTargetName = kMarkers[n - 1];
    endTarget = GameObject::FindWithTag(ufoEndTargetName);
    if (!endTarget) {
        EnemyLookup::WarnOnce("Enemy3Controller: no object tagged \"" + ufoEndTargetName +
                              "\": the saucer hangs where it was made until it finds a chicken");
        return;
    }
    // The marker's animation is held here until the saucer touches the marker; OnTriggerEnter then
    // lets it run.
    if (Animator* a = MarkerAnimator()) a->speed = kMarkerHold;
}

// Looks on the marker first and then up its parents. Gives nullptr without a marker or an
// Animator, so callers test the result.
Animator* Enemy3Controller::MarkerAnimator() const {
    GameObject* marker = endTarget.get();
    if (!marker) return nullptr;
    if (auto* a = marker->GetComponent<Animator>()) return a;
    return marker->GetComponentInParent<Animator>();
}

void Enemy3Controller::Start() {
    started_ = true;
    // Taken before the boss branch, because SetUpBoss replaces both values with 500.
    maxHealth = health;
    if (bossTypeUfo) {
        SetUpBoss();
    } else {
        // Only level saucers start a search here. A boss saucer also skips the money and round
        // lookups: Die pays no coins for it and falls back to RoundContext for the round.
        StartSequence(SearchLoop());
        if (!mon) mon = EnemyLookup::FindMoney();
        if (!ws) ws = EnemyLookup::FindRoundController();
    }
    aliveCount_.Activated();
    if (!pl) pl = EnemyLookup::FindPlayer();
}

void Enemy3Controller::SetUpBoss() {
    // A saucer that greets first stays out of follow mode; Greeting turns it on after the wait.
    if (!ufoBossIntroSayHi) following = true;
    boss_ = GameObject::FindWithTag(names::tag::kBoss);
    if (Transform* c1 = transform().GetChild(1)) c1->SetLocalScale(Vector3::one * kBossChild1Scale);
    if (Transform* c2 = transform().GetChild(2)) c2->SetLocalScale(Vector3::one * kBossChild2Scale);
    if (!box) box = GetComponent<BoxCollider>();
    if (BoxCollider* b = box.get()) {
        b->size = kBossBoxSize;
        b->center = kBossBoxCentre;
    }
    // Update fades the cone for level saucers only, so the zero opacity set here is not raised
    // again by FadeBeam.
    if (Renderer* s = sprite.get()) s->material().SetColor(Color{0, 0, 0, 0});
    maxHealth = health = kBossHealth;
    // The boss hands out the spot each saucer starts on: saucer 1 its first health spot, saucer 2
    // the greeting spot (or the second health spot), saucer 3 the third. A scene without them
    // leaves the saucer a ready spot tagged "BossHealthSpots".
    if (!targetedChick)
        if (BossLink* b = Boss()) {
            Transform* spot = ufoBossNumber == 1   ? b->HealthSpot(0)
                              : ufoBossNumber == 2 ? (ufoBossIntroSayHi ? b->HiTarget() : b->HealthSpot(1))
                              : ufoBossNumber == 3 ? b->HealthSpot(2)
                                                   : nullptr;
            if (spot) targetedChick = &spot->gameObject();
        }
    if (!targetedChick) {
        // ChooseChicken switches following on when it finds a spot. The old value is put back so
        // that a greeting saucer does not count as following before its greeting ends.
        const bool wasFollowing = following;
        ChooseChicken();
        following = wasFollowing;
    }
}

// Resolved anew on each call through the boss object's children. The result is nullptr once that
// object is gone or when it has no BossLink, so each caller needs its own test.
BossLink* Enemy3Controller::Boss() const {
    GameObject* b = boss_.get();
    return b ? b->GetComponentInChildren<BossLink>() : nullptr;
}

// --- Looking for a chicken ------------------------------------------------------------------------

Sequence Enemy3Controller::SearchLoop() {
    while (true) {
        // The wait comes first, so the first look happens one second after the start. A saucer
        // that is following or frozen skips its turn but keeps the loop, which lets it choose
        // again after a lost chicken or a thaw.
        co_await Wait(kSearchPeriod);
        if (!following && !iceCubeOnOff) ChooseChicken();
    }
}

void Enemy3Controller::InitiateChickCheck() {
    StartSequence(SearchLoop());
}

// Rebuilds both lists from the scene, then picks one ready candidate at random. With none ready it
// returns early and leaves targetedChick and following untouched.
void Enemy3Controller::ChooseChicken() {
    availableChicksArray.clear();
    availableChicksList.clear();
    for (GameObject* g : GameObject::FindGameObjectsWithTag(bossTypeUfo ? names::tag::kBossHealthSpots
                                                                        : names::tag::kEnemy)) {
        availableChicksArray.emplace_back(g);
        bool ready = false;
        if (bossTypeUfo) {
            // The spot's ready flag is read by name through reflection; a spot without that
            // component or field counts as not ready.
            const bool* r = ReflectedCall::BoolField(ReflectedCall::Find(g, names::partner::kBossHealthSpot),
                                                     names::partner::kBossHealthSpotReady);
            ready = r && *r;
        } else if (const Target* t = g->GetComponent<Target>()) {
            // A chicken already claimed by a saucer is passed over, so two saucers do not choose
            // the same one.
            ready = t->ufoTargetReady && !t->ufoTargeted;
        }
        if (ready) availableChicksList.emplace_back(g);
    }
    if (availableChicksList.empty()) return;
    // Records that a candidate was found at least once; Die calls ReleaseChick only when this is
    // set.
    chiBombHitFailsafe = true;
    GameObject* pick = availableChicksList[static_cast<std::size_t>(
                                               Random::Index(static_cast<int>(availableChicksList.size())))]
                           .get();
    if (bossTypeUfo) {
        targetedChick = pick;
        following = true;
        return;
    }
    // An inactive pick is dropped without a second draw; the next turn of SearchLoop tries again.
    if (!pick || !pick->activeInHierarchy()) return;
    targetedChick = pick;
    if (Target* t = pick->GetComponent<Target>()) {
        // The claim has two halves: ufoTargeted hides the chicken from other searches, and ufo
        // names the owner that ReleaseChick checks before letting go.
        t->ufo = gameObject();
        t->ufoTargeted = true;
    }
    following = true;
}

Target* Enemy3Controller::ChickTarget() const {
    GameObject* g = targetedChick.get();
    return g ? g->GetComponent<Target>() : nullptr;
}

// Undoes the claim from ChooseChicken and the beam from Reached, which makes the chicken available
// again. targetedChick keeps pointing at it, so callers that stay alive must clear following
// themselves.
void Enemy3Controller::ReleaseChick() {
    // A pooled chicken outlives the life this saucer chose: by now it may be another saucer's.
    Target* t = ChickTarget();
    if (!t || t->ufo.get() != gameObject()) return;
    t->ufoOnOff(false);
    t->ufoTargeted = false;
    t->ufo = Ref<GameObject>();
}

// --- Movement ----------------------------------------------------------------------------------------

void Enemy3Controller::FixedUpdate() {
    // The farthest the saucer may move in this physics step: speed 5 at 0.02 s gives 0.1. Freezing
    // sets speed to 0, so the moves below then hold it in place.
    const float step = speed * Time::fixedDeltaTime();
    if (bossTypeUfo && ufoBossIntroSayHi && !tempHiBool) {
        GameObject* spot = targetedChick.get();
        if (!spot) return;
        const Vector3 goal = spot->transform().position() + Vector3::up * kHover;
        transform().SetPosition(Vector3::MoveTowards(transform().position(), goal, step));
        if (SameXZ(transform().position(), goal)) {
            // Closes this branch so that Greeting starts once. During its wait following is still
            // off and a boss saucer has no marker to drift to, so it hangs over the spot.
            tempHiBool = true;
            StartSequence(Greeting());
        }
        return;
    }
    // Follow dereferences targetedChick without a test, so this check must come first.
    if (following && !targetedChick) following = false;  // the chicken's object is gone
    if (following) {
        Follow(step);
        return;
    }
    if (!bossTypeUfo)
        if (GameObject* marker = endTarget.get())
            transform().SetPosition(
                Vector3::MoveTowards(transform().position(), marker->transform().position(), step));
    // Reached when the target was lost or released with the beam still on. ShowBeam clears
    // reachedPos, so this runs once per loss.
    if (reachedPos) {
        if (bossTypeUfo && Effect) Effect->Stop();
        ShowBeam(false);
    }
}

Sequence Enemy3Controller::Greeting() {
    co_await Wait(kGreetingWait);
    ufoBossIntroSayHi = false;
    following = true;
    // After its greeting saucer 2 heals the boss's second health spot (a scene without one keeps
    // the spot it greeted over).
    if (BossLink* b = Boss())
        if (Transform* spot = b->HealthSpot(1)) targetedChick = &spot->gameObject();
}

void Enemy3Controller::Follow(float step) {
    // Needs a live targetedChick, which FixedUpdate has just checked.
    Transform& chick = targetedChick->transform();
    const Vector3 at = chick.position();
    // In a low zone the height comes from the chicken's local y plus kLowHover, elsewhere from its
    // world y plus kHover.
    const float height = lowering ? chick.localPosition().y + kLowHover : at.y + kHover;
    const Vector3 goal{at.x, height, at.z};
    transform().SetPosition(Vector3::MoveTowards(transform().position(), goal, step));
    // Arrival depends on x and z alone, so the beam may start while the saucer is still changing
    // height. It then takes the chicken's rotation, and Reached runs only on the first step of an
    // arrival.
    if (SameXZ(transform().position(), goal)) {
        transform().SetRotation(chick.rotation());
        if (!reachedPos) Reached();
    } else if (reachedPos) {
        ShowBeam(false);
    }
    Vector3 toward = goal - transform().position();
    toward.y = 0;
    toward = toward.normalized();
    // A normalised direction has length 1, or 0 when the saucer is straight above, where there is
    // no way to look; the test separates the two. At 0.02 s the blend covers 0.16 of the remaining
    // turn.
    if (toward.sqrMagnitude() > 0.1f)
        transform().SetRotation(Quaternion::Slerp(transform().rotation(), Quaternion::LookRotation(toward),
                                                  kTurnRate * Time::deltaTime()));
}

void Enemy3Controller::ShowBeam(bool on) {
    // reachedPos marks the arrival, while faded tells FadeBeam which way to move the opacity: true
    // heads for maximum, false for minimum.
    reachedPos = faded = on;
    if (Animator* a = anim.get()) a->SetBool("beaming", on);
}

void Enemy3Controller::Reached() {
    // Sets reachedPos before anything else, so the early returns below still count as an arrival
    // and Follow does not call this again on the next step.
    ShowBeam(true);
    if (bossTypeUfo) {
        if (Effect) Effect->Play();
        // When the boss reports this saucer's number as beamed, the particles play but neither
        // beam nor BossBeam is started.
        if (BossLink* b = Boss(); b && b->Beamed(ufoBossNumber)) return;
        if (beam) beam->Play();
        BossBeam(true);
        return;
    }
    Target* t = ChickTarget();
    // A chicken that is already beamed, or a target without a Target component, gets the beam
    // animation only.
    if (!t || t->beamed) return;
    if (beam) beam->Play();
    t->ufoOnOff(true);
}

void Enemy3Controller::BossBeam(bool on) {
    if (BossLink* b = Boss()) b->ufoOnOff(on, ufoBossNumber);
}

// --- Every frame -------------------------------------------------------------------------------------

void Enemy3Controller::Update() {
    const float dt = Time::deltaTime();
    if (GameObject* bar = HealthBarParent.get(); bar && pl)
        bar->transform().LookAt(pl->transform().position());
    if (bossTypeUfo) {
        if (Effect) {
            // The beam particles fly where the boss says (its ufoEffectTarget), else at the boss.
            BossLink* b = Boss();
            if (Transform* at = b ? b->UfoEffectTarget() : nullptr)
                Effect->transform().LookAt(at->position());
            else if (GameObject* bo = boss_.get())
                Effect->transform().LookAt(bo->transform().position());
        }
    } else {
        if (!iceCubeOnOff) {
            // checkSwitch remembers which side of zero the chicken count was on, so each branch
            // runs once per change and not every frame. A change during a freeze is noticed after
            // the thaw.
            if (Player::aliveCountE1 > 0 && !checkSwitch) {
                availableChicksList.clear();
                InitiateChickCheck();
                checkSwitch = true;
            } else if (Player::aliveCountE1 <= 0 && checkSwitch) {
                availableChicksList.clear();
                checkSwitch = false;
            }
        }
        FadeBeam(dt);
        if (GameObject* s = spriteObj.get())
            if (const Camera* view = Camera::main())
                s->transform().LookAt(view->transform().position(), Vector3::down);
    }
    if (iceCubeOnOff) {
        iceTimeLeft -= dt;
        if (iceTimeLeft < 0) IceOnOffVoid(false);
    }
}

void Enemy3Controller::FadeBeam(float dt) {
    Renderer* s = sprite.get();
    if (!s) return;
    // The cone keeps its own tint (a white sprite tint); only its opacity fades.
    Color c = s->material().color();
    const float bound = faded ? maximum : minimum;
    // Covers a share of the remaining distance each frame: from 0.2 toward 1 with speed2 * dt at
    // 0.1, the next opacity is 0.28. The cap at 1 makes a very long frame land on the bound
    // instead of passing it.
    const float next = c.a + (bound - c.a) * std::min(1.0f, speed2 * dt);
    c.a = next;
    s->material().SetColor(c);
    // The approach never quite arrives, so threshold decides when it is close enough. From then on
    // the bound is minimum, and the opacity sinks until ShowBeam(true) starts another rise.
    if (faded && std::fabs(bound - next) <= threshold) faded = false;
}

// --- Zones -------------------------------------------------------------------------------------------

void Enemy3Controller::OnTriggerEnter(Collider& other) {
    // The name stays empty for a saucer without a path slot, which skips the marker test.
    if (!ufoEndTargetName.empty() && other.CompareTag(ufoEndTargetName)) {
        if (Animator* a = MarkerAnimator()) a->speed = kMarkerRun;
    } else if (other.CompareTag(names::tag::kLowZone)) {
        // Only entering sets the flag, so a saucer that comes in during the cooldown keeps its
        // normal height for its whole stay in that zone.
        if (!NotUpSoon) lowering = true;
    } else if (other.CompareTag(names::tag::kBossLaser)) {
        TakeDamage3(kBossLaserDamage);
    }
}

void Enemy3Controller::OnTriggerExit(Collider& other) {
    if (!ufoEndTargetName.empty() && other.CompareTag(ufoEndTargetName)) {
        // The marker changes to its follow speed only if the saucer left it to chase a chicken;
        // otherwise its animation keeps its pace.
        if (Animator* a = MarkerAnimator(); a && following) a->speed = kMarkerFollow;
    } else if (other.CompareTag(names::tag::kLowZone)) {
        lowering = false;
        NotUpSoon = true;
        Invoke([this] { NotUpSoon = false; }, kLowZoneCoolDown);
    }
}

// --- Damage and death --------------------------------------------------------------------------------

void Enemy3Controller::TakeHit(float amount, HitZone /*zone*/, const std::optional<HitPlace>& /*place*/) {
    // Where the hit landed makes no difference; every hit counts at its full amount.
    TakeDamage3(amount);
}

// Has no effect on a saucer: health, count and rewards stay as they are.
void Enemy3Controller::QuickDie(bool /*count*/) {}

void Enemy3Controller::TakeDamage3(float amount) {
    // Hits that arrive after the killing one stop here, so coins and blast are given once.
    if (!alive) return;
    // With a NaN health the test "health > 0" below would be false, and the saucer would die at
    // once.
    if (!std::isfinite(amount)) {
        EnemyLookup::WarnOnce("Enemy3Controller: damage that is not a number was ignored");
        return;
    }
    health -= amount;
    // While nextFlash is set, further hits still cost health but start no second flash or glow on
    // the same renderers.
    if (!nextFlash) {
        StartSequence(HitFlash::Run({Ref<Renderer>(rend.get()), Ref<Renderer>(rend3.get())}, fadeInTime,
                                    fadeOutTime, &nextFlash));
        StartSequence(GlowShellPulse());
    }
    if (GameObject* fill = HealthBarFill.get())
        fill->transform().SetLocalScale({std::max(0.0f, health / maxHealth), 1, 1});
    if (health > 0) return;
    alive = false;
    const Entries record = sm::Load();
    // The coin burst and the blast belong to death by damage; a direct call to Die goes without
    // them.
    if (GameObject* coins = DeathReward::ShowCoinBurst(record, transform(), names::pool::kCoinS);
        coins && record.infinitMode == 1) {
        // Endless waves come thick: the burst is cut short.
        if (auto* ps = coins->GetComponent<ParticleSystem>()) ps->duration = 1.0f;
        if (Transform* first = coins->transform().GetChild(0))
            if (auto* ps = first->gameObject().GetComponent<ParticleSystem>()) ps->duration = 1.0f;
    }
    // Must come before Die, which hands the object over for destruction.
    DeathReward::SetOffBlast(transform());
    Die();
}

Sequence Enemy3Controller::GlowShellPulse() {
    // The glow shell lights up white and dies away red, and keeps its last shade.
    Renderer* shell = rend2.get();
    if (!shell) co_return;
    // t grows by a fixed amount per frame, so the length of the pulse follows the frame rate. A
    // fade time of 0.01 or less skips the loop and thus the division. rend2 is read again each
    // frame because the renderer may vanish between frames.
    for (float t = 0.01f; t < fadeInTime; t += HitFlash::kStepPerFrame) {
        const float k = kGlowPeak * (t / fadeInTime);
        if (Renderer* r = rend2.get()) r->material().SetColor(Color{k, k, k, k});
        co_await NextFrame{};
    }
    for (float t = 0.01f; t < fadeOutTime; t += HitFlash::kStepPerFrame) {
        const float k = kGlowPeak * (1.0f - t / fadeOutTime);
        if (Renderer* r = rend2.get()) r->material().SetColor(Color{k, 0, 0, k});
        co_await NextFrame{};
    }
}

void Enemy3Controller::Die() {
    // Guarded by its own flag and not by alive, because TakeDamage3 has already cleared alive when
    // it calls this.
    if (died_) return;
    died_ = true;
    alive = false;
    const Entries record = sm::Load();
    // A throwaway copy for the third argument; nothing reads it afterwards. The call comes before
    // PayCoins so that a change to dropBase reaches the payout.
    int unchanged = dropBase;
    DeathReward::CountEndlessKill(record, dropBase, unchanged);
    if (!bossTypeUfo) DeathReward::PayCoins(record, mon.get(), dropBase);
    DeathReward::PlayKillSound(pl.get());
    DeathReward::AnnounceKill();
    aliveCount_.Lower();
    // A boss saucer usually gets here with ws empty, since Start looks it up for level saucers
    // only.
    WaveSpawner* round = ws ? ws.get() : RoundContext::controller();
    if (bossTypeUfo) {
        BossBeam(false);
        if (round) round->StartE3Cooldown(ufoBossNumber);
    } else {
        // The cooldown is started under the saucer's own slot number, the same one that chose its
        // marker.
        if (round) round->StartE3Cooldown(ufoLevelEndTargetNumber);
        // A saucer killed while frozen has already let go; ReleaseChick then finds another owner
        // or none and returns.
        if (chiBombHitFailsafe) ReleaseChick();
    }
    following = false;
    if (wreck) OneOffEffect::Spawn(wreck, transform().position());
    // Last, since the steps above still use this object's transform and components.
    if (Engine* e = Engine::Current()) e->Destroy(gameObject());
}

void Enemy3Controller::OnDestroy() {
    // A saucer removed before Start never raised the count, so it must not lower it. One that went
    // through Die calls Lower a second time, so the count relies on a repeated Lower changing
    // nothing.
    if (started_) aliveCount_.Lower();
}

// --- Sound and ice -----------------------------------------------------------------------------------

void Enemy3Controller::ShushUfoSound(bool yes) {
    if (AudioSource* hum = parentSource.get()) hum->SetEnabled(!yes);
}

void Enemy3Controller::IcedChicken() {
    // Boss saucers take 100 damage instead of freezing, so five such hits use up their 500 health.
    if (bossTypeUfo) {
        TakeDamage3(kBossFreezeDamage);
        return;
    }
    if (const AssetRef<AudioClip>* clip = EnemySound::Pick(freeze))
        EnemySound::PlayOnce(iceSource.get(), *clip, 1.0f);
    if (Player* p = pl.get(); p && p->cross) p->cross->HitBlueIndicator();
    IceOnOffVoid(true);
}

void Enemy3Controller::IceOnOffVoid(bool on) {
    if (on) {
        // Set before the early return, so a new freeze restarts the five seconds.
        iceTimeLeft = kFreezeSeconds;
        // Without this return a second freeze would store the current speed of 0 in holdOldSpeed,
        // and the saucer would stay still after the thaw.
        if (iceCubeOnOff) return;
        if (animUfo) animUfo->speed = 0;
        // The chicken is freed for other saucers during the freeze. With following off,
        // FixedUpdate also shuts a beam that was on.
        if (following) {
            ReleaseChick();
            following = false;
        }
        availableChicksList.clear();
        holdOldSpeed = speed;
        speed = 0;
        if (anim) anim->speed = 0;
        if (iceCubeObj) iceCubeObj->SetActive(true);
        iceCubeOnOff = true;
        return;
    }
    // Expects an earlier freeze, since holdOldSpeed is filled there; Update calls this only while
    // iceCubeOnOff is set. A saucer frozen at speed 4 gets 4 back, and a dead one stays at 0.
    if (alive) speed = holdOldSpeed;
    if (animUfo) animUfo->speed = 1;
    if (anim) anim->speed = 1;
    OneOffEffect::Spawn(shardBurst, transform().position());
    iceCubeOnOff = false;
    if (iceCubeObj) iceCubeObj->SetActive(false);
    if (const AssetRef<AudioClip>* clip = EnemySound::Pick(shatters))
        EnemySound::PlayOnce(iceSource.get(), *clip, 1.0f);
}

}  // namespace pb
