/*
 * Moves a hopping chicken along a list of jump points. OnTriggerEnter() gives it a route through
 * TakeRoute(), Launch() throws it in an arc at the next point, Update() replaces the fall with a
 * glide, and Land() starts WaitOnPoint(), which launches it again. `count` is the index of the
 * point it aims at, and `enter`, while true, holds back the landing check and the start of a glide
 * from a fall. Freezing sets stopAll, which suspends this cycle until IceOnOffVoid(false) resumes
 * it.
 */
#include "enemies/Enemy2Controller.h"

#include <algorithm>
#include <cmath>

#include "enemies/EnemyLookup.h"
#include "enemies/EnemySound.h"
#include "enemies/OneOffEffect.h"
#include "enemies/TargetE2.h"
#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "round/HitMarkers.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"

namespace pb {

namespace {
// Tags of the start zones that hand out jumpPointsG1, jumpPointsG2 and jumpPointsG3.
constexpr char kRoute1[] = "g11";
constexpr char kRoute2[] = "g21";
constexpr char kRoute3[] = "g31";
constexpr float kRisingLimit = 0.1f;       // vertical speed below which the glide takes over
constexpr float kLevel9GlideBelow = 5.0f;  // level scene 9: a thaw below this height glides
constexpr float kShortHop = 2.5f;
constexpr float kFlatHop = 1.2f;
}  // namespace

void Enemy2Controller::Fields(Reflect<Enemy2Controller>& r) {
    r.Field("rb", &Enemy2Controller::rb)
        .Field("f_RotSpeed", &Enemy2Controller::f_RotSpeed)
        .Field("enter", &Enemy2Controller::enter)
        .Field("count", &Enemy2Controller::count)
        .Field("rotSpeed", &Enemy2Controller::rotSpeed)
        .Field("moveForwardSpeed", &Enemy2Controller::moveForwardSpeed)
        .Field("parentAni", &Enemy2Controller::parentAni)
        .Field("jumpPoints", &Enemy2Controller::jumpPoints)
        .Field("t2", &Enemy2Controller::t2)
        .Field("slow", &Enemy2Controller::slow)
        .Field("slowFall", &Enemy2Controller::slowFall)
        .Field("gm", &Enemy2Controller::gm)
        .Field("ws", &Enemy2Controller::ws)
        .Field("source", &Enemy2Controller::source)
        .Field("boingClip", &Enemy2Controller::boingClip)
        .Field("cluckExplo", &Enemy2Controller::cluckExplo)
        .Field("seconds", &Enemy2Controller::seconds)
        .Field("h", &Enemy2Controller::h)
        .Field("gravity", &Enemy2Controller::gravity)
        .Field("g1", &Enemy2Controller::g1)
        .Field("g2", &Enemy2Controller::g2)
        .Field("g3", &Enemy2Controller::g3)
        .Field("g4", &Enemy2Controller::g4)
        .Field("g5", &Enemy2Controller::g5)
        .Field("g6", &Enemy2Controller::g6)
        .Field("isIn", &Enemy2Controller::isIn)
        .Field("lvl9DoOnce", &Enemy2Controller::lvl9DoOnce)
        .Field("stopAll", &Enemy2Controller::stopAll)
        .Field("iceCubeObj", &Enemy2Controller::iceCubeObj)
        .Field("iceCubeOnOff", &Enemy2Controller::iceCubeOnOff)
        .Field("holdSpeed", &Enemy2Controller::holdSpeed)
        .Field("iceTimeLeft", &Enemy2Controller::iceTimeLeft)
        .Field("shardBurst", &Enemy2Controller::shardBurst)
        .Field("wasInWaitInZoneWhenFrozen", &Enemy2Controller::wasInWaitInZoneWhenFrozen)
        .Field("shatters", &Enemy2Controller::shatters)
        .Field("freeze", &Enemy2Controller::freeze)
        .Field("shatterClip", &Enemy2Controller::shatterClip)
        .Field("iceSource", &Enemy2Controller::iceSource)
        .Field("watchGPointIfIce", &Enemy2Controller::watchGPointIfIce)
        .Field("maxHeight", &Enemy2Controller::maxHeight)
        .Field("failsafeOnce", &Enemy2Controller::failsafeOnce)
        .Method("IcedChicken", &Enemy2Controller::IcedChicken)
        .Method("IceOnOffVoid", &Enemy2Controller::IceOnOffVoid)
        .Method("AboutToExplode", &Enemy2Controller::AboutToExplode)
        .Method("Launch", &Enemy2Controller::Launch)
        .Method("CalculateLaunchVelocity", &Enemy2Controller::CalculateLaunchVelocity);
}

// --- Creation and lives ---------------------------------------------------------------------------

void Enemy2Controller::Awake() {
    SetUp();
}

void Enemy2Controller::SetUp() {
    // Both Awake() and OnEnable() call this; whichever runs first does the work.
    if (setUp_) return;
    setUp_ = true;
    if (!ws) ws = gm ? gm->GetComponent<WaveSpawner>() : EnemyLookup::FindRoundController();
    if (!gm && ws) gm = ws->gameObject();
    if (!rb) rb = GetComponent<Rigidbody>();
    if (!t2) t2 = GetComponent<TargetE2>();
    ani_ = GetComponentInChildren<Animator>(true);
    level_ = sm::Load();  // the level scene stays the same for the object's whole life
    // If the search came back with parentAni itself, there is no separate animator for the model,
    // and the hop, land and glide calls are skipped.
    if (ani_.get() == parentAni.get()) ani_ = nullptr;
}

void Enemy2Controller::OnEnable() {
    SetUp();
    failsafeOnce = false;
    maxHeight = 11;
    lvl9DoOnce = false;
    slow = slowFall = false;
    enter = true;
    h = 5;
    // Point 0 is where a route starts, so the first hop aims at point 1. The level 9 entry in
    // TakeRoute() sets this back to 0.
    count = 1;
    g1 = g2 = g3 = g4 = g5 = g6 = false;
    moveForwardSpeed = 3;
    stopAll = false;
    // A pooled chicken starts each life outside any route: until its start zone hands it one, the
    // last life's route must not steer it.
    isIn = false;
    jumpPoints.clear();
    wasInWaitInZoneWhenFrozen = false;
    // Forgotten so that the zone of the last life can hand out a route again, even within the same
    // frame.
    lastZone_ = nullptr;
    standing_ = true;
    SetGlide(false);
    if (Rigidbody* body = rb.get()) {
        body->useGravity = false;
        body->isKinematic = false;
        body->velocity = Vector3::zero;
    }
}

void Enemy2Controller::OnDisable() {
    // A thaw spawns shards, plays a sound and may launch the chicken, so an object that is being
    // destroyed skips it.
    if (gameObject()->IsDestroying()) return;
    watchGPointIfIce = false;
    // Without this a chicken pooled while frozen would begin its next life with the cube shown and
    // its animators stopped.
    if (iceCubeOnOff) IceOnOffVoid(false);
}

// --- The start zone ---------------------------------------------------------------------------------

void Enemy2Controller::OnTriggerEnter(Collider& other) {
    GameObject& zone = *other.gameObject();
    if (!zone.CompareTag(kRoute1) && !zone.CompareTag(kRoute2) && !zone.CompareTag(kRoute3)) return;
    // Each of the chicken's colliders reports the same zone: one entry per zone and frame.
    if (lastZone_ == &zone && lastZoneFrame_ == Time::frameCount()) return;
    lastZone_ = &zone;
    lastZoneFrame_ = Time::frameCount();
    TakeRoute(zone);
}

// Picks the jump points by the zone's tag and sets the g flags by the active level scene;
// ApexHeight() later turns those flags into hop heights. Route 1 in scene 6 sets g1 and g3, which
// gives apex heights of 5, 2.5 and 1.2 for points 1, 2 and 3.
void Enemy2Controller::TakeRoute(GameObject& zone) {
    const Entries& e = level_;
    WaveSpawner* spawner = ws.get();
    bool hop = true;
    if (zone.CompareTag(kRoute1)) {
        if (spawner) jumpPoints = spawner->jumpPointsG1;
        if (e.Scene2Active == 1 || e.Scene7Active == 1) g1 = true;
        if (e.Scene5Active == 1) g1 = watchGPointIfIce = true;
        if (e.Scene6Active == 1) g1 = g3 = true;
        if (e.Scene9Active == 1) {
            g5 = true;
            h = kFlatHop;
            if (Transform* start = zone.transform().GetChild(0)) transform().SetPosition(start->position());
            if (!lvl9DoOnce) {
                // The first move of this life is a glide from the ledge onto the route's start.
                enter = false;
                // The glide heads for point 0, and Land() then raises this to 1, where the other
                // routes begin.
                count = 0;
                slowFall = true;
                lvl9DoOnce = true;
                hop = false;
            }
        }
    } else if (zone.CompareTag(kRoute2)) {
        if (spawner) jumpPoints = spawner->jumpPointsG2;
        if (e.Scene5Active == 1) g2 = watchGPointIfIce = true;
        if (e.Scene8Active == 1) g1 = true;
        if (e.Scene6Active == 1 || e.Scene7Active == 1) g4 = true;
        if (e.Scene6Active == 1) maxHeight = 13.5f;
        if (e.Scene9Active == 1) {
            g6 = true;
            // Set here because the Launch() below reads h before Update() can apply g6 through
            // ApexHeight().
            h = 6;
        }
    } else {
        if (spawner) jumpPoints = spawner->jumpPointsG3;
        if (e.Scene2Active == 1 || e.Scene4Active == 1 || e.Scene8Active == 1) g1 = true;
        if (e.Scene6Active == 1) g3 = true;
        if (e.Scene9Active == 1) g6 = true;
    }
    isIn = true;
    if (hop) Launch();
}

// --- Hops ---------------------------------------------------------------------------------------------

GameObject* Enemy2Controller::NextPoint() const {
    // Null means the end of the route, no route, or an empty entry; callers then neither steer nor
    // launch.
    if (count < 0 || static_cast<std::size_t>(count) >= jumpPoints.size()) return nullptr;
    return jumpPoints[static_cast<std::size_t>(count)].get();
}

// Splits the flight into the time up to the apex and the time down to the point, then spreads the
// level distance over both. With height 5, g -10 and a point 6 units ahead at the same level, each
// part takes 1 second, so the speed is 3 forward and 10 up.
Vector3 Enemy2Controller::LaunchVelocity(const Vector3& from, const Vector3& to, float height, float g) {
    if (!(g < 0)) return Vector3::zero;  // no pull down: no arc to aim
    const float apex = std::max(height, 0.0f);
    const float up = std::sqrt(-2.0f * apex / g);
    // A point above the apex: the arc ends at the apex, where the glide takes over.
    const float down = std::sqrt(std::max(2.0f * (to.y - from.y - apex) / g, 0.0f));
    const float total = up + down;
    Vector3 v{0, std::sqrt(-2.0f * g * apex), 0};
    // Both times are 0 when the height is 0 and the point is not below the start; the division is
    // then skipped and the chicken gets no sideways speed.
    if (total > 1e-4f) {
        v.x = (to.x - from.x) / total;
        v.z = (to.z - from.z) / total;
    }
    return v;
}

Vector3 Enemy2Controller::CalculateLaunchVelocity() {
    GameObject* point = NextPoint();
    if (!point) return Vector3::zero;
    const Vector3 from = rb ? rb->transform().position() : transform().position();
    return LaunchVelocity(from, point->transform().position(), h, gravity);
}

void Enemy2Controller::Launch() {
    if (!NextPoint()) return;  // past the end of the route, or no route at all
    ShowShadow(false);
    if (source) source->clip = boingClip;
    EnemySound::PlayMain(source.get(), boingClip, false);
    failsafeOnce = false;
    // The arc meets its point only if the physics pulls with the same value that LaunchVelocity()
    // is given. This sets the gravity of the physics world, so it reaches other falling bodies
    // too.
    Physics::SetGravity({0, gravity, 0});
    standing_ = false;
    SetGlide(false);
    if (ani_) ani_->SetTrigger("hop");
    if (Rigidbody* body = rb.get()) {
        body->isKinematic = false;
        body->useGravity = true;
        body->velocity = CalculateLaunchVelocity();
    }
    // A timer left from an earlier hop would otherwise clear `enter` too soon in this one.
    StopSequence(takeOff_);
    takeOff_ = StartSequence(TakeOff());
}

// Matters most for the hop out of TakeRoute(), where `enter` is still true from OnEnable(): until
// the wait is over, Update() neither lands the chicken nor starts a glide from its fall.
// WaitOnPoint() and a thaw clear the flag themselves.
Sequence Enemy2Controller::TakeOff() {
    co_await Wait(kTakeOffSeconds);
    enter = false;
}

// Runs on each frame that has a point, so h is set for the coming hop while the chicken waits.
// Later lines win over earlier ones: at point 3, h begins as 2.5 and drops to 0.8 in scene 4. Past
// point 3, h and moveForwardSpeed keep their last values.
void Enemy2Controller::ApexHeight() {
    switch (count) {
        case 1:
            if (g2) h = kShortHop;
            if (g5) h = kFlatHop;
            if (g6) h = 6;
            break;
        case 2:
            if (g1 || g3) h = kShortHop;
            if (g6) h = 4;
            break;
        case 3: {
            h = kShortHop;
            moveForwardSpeed = 2;
            const Entries& e = level_;
            if (e.Scene4Active == 1) h = 0.8f;
            if (e.Scene8Active == 1) h = kFlatHop;
            if (g3 || g4) h = kFlatHop;
            break;
        }
        default:
            break;
    }
}

// --- Every frame -------------------------------------------------------------------------------------

void Enemy2Controller::Update() {
    const float dt = Time::deltaTime();
    Rigidbody* body = rb.get();
    // Stays null while frozen or without a route, which stops the steering, while the ice timer
    // and the height limit below still run.
    GameObject* point = isIn && !stopAll ? NextPoint() : nullptr;
    if (point) {
        const Vector3 p = point->transform().position();
        ApexHeight();
        TurnToward(p, f_RotSpeed * dt);
        if ((body && !body->isKinematic && body->velocity.y < kRisingLimit && !enter) || slowFall)
            Glide(p, dt);
        if (!enter && Vector3::Distance(transform().position(), p) <= kOnPoint) Land();
    }

    // Between hops the chicken floats (gravity off) and must not drift: a body that turns dynamic
    // again can come back with the speed it had before its glide.
    if (standing_ && body && !body->isKinematic && !stopAll) body->velocity = Vector3::zero;

    if (iceCubeOnOff) {
        iceTimeLeft -= dt;
        if (iceTimeLeft < 0) IceOnOffVoid(false);
    }
    // Acts once per hop, since Launch() rearms it. With the rise cut to 0 and `enter` cleared, the
    // next frame passes the kRisingLimit test and the chicken glides to its point instead of
    // climbing on.
    if (body && !body->isKinematic && !failsafeOnce && transform().position().y > maxHeight) {
        body->velocity.y = 0;
        enter = false;
        failsafeOnce = true;
    }
}

void Enemy2Controller::TurnToward(const Vector3& point, float rate) {
    Vector3 dir = point - transform().position();
    dir.y = 0;
    // Straight above or below the point there is no level direction to turn to.
    if (dir.sqrMagnitude() < 1e-8f) return;
    // The rate is a share of the angle that is left: at 0.1, a turn of 90 degrees has 81 left
    // after one frame, so the turn slows as it closes in.
    transform().SetRotation(
        Quaternion::Slerp(transform().rotation(), Quaternion::LookRotation(dir.normalized()), rate));
}

void Enemy2Controller::Glide(const Vector3& point, float dt) {
    Rigidbody* body = rb.get();
    if (!slow) {
        slow = true;
        if (body) body->velocity = Vector3::zero;
    }
    // Keeps the glide going: the body turns kinematic below, and from then on the falling-speed
    // test in Update() no longer holds.
    slowFall = true;
    SetGlide(true);
    if (body) {
        body->useGravity = false;
        body->isKinematic = true;
    }
    transform().SetPosition(Vector3::MoveTowards(transform().position(), point, moveForwardSpeed * dt));
}

void Enemy2Controller::Land() {
    StopSequence(takeOff_);  // a hop shorter than the take-off time must not end the wait early
    if (Rigidbody* body = rb.get()) {
        body->isKinematic = false;
        body->useGravity = false;
        body->velocity = Vector3::zero;  // it stands on the point until the next hop
    }
    StartSequence(WaitOnPoint());
    standing_ = true;
    slowFall = false;
    SetGlide(false);
    if (ani_) ani_->SetTrigger("land");
    count += 1;
    ShowShadow(true);
    // A standing body has no vertical speed and so would pass the kRisingLimit test; without this
    // it would glide off to the next point at once.
    enter = true;
}

Sequence Enemy2Controller::WaitOnPoint() {
    seconds = Random::Range(kWaitMin, kWaitMax);
    co_await Wait(seconds);
    // Freezing does not stop this wait. If it runs out under the ice there is no hop, and the thaw
    // starts the movement again.
    if (!stopAll) {
        Launch();
        enter = false;
    } else if (iceCubeOnOff) {
        wasInWaitInZoneWhenFrozen = true;
    }
}

void Enemy2Controller::SetGlide(bool on) {
    // Glide() calls this every frame, but the animator is told only about changes.
    if (gliding_ == on) return;
    gliding_ = on;
    if (ani_) ani_->SetBool("glide", on);
}

void Enemy2Controller::ShowShadow(bool on) {
    if (TargetE2* t = t2.get())
        if (t->shadow) t->shadow->SetActive(on);
}

// --- Voice ---------------------------------------------------------------------------------------------

void Enemy2Controller::AboutToExplode() {
    EnemySound::PlayMain(source.get(), cluckExplo, false);
}

// --- Ice -----------------------------------------------------------------------------------------------

void Enemy2Controller::IcedChicken() {
    if (const AssetRef<AudioClip>* c = EnemySound::Pick(freeze))
        EnemySound::PlayOnce(iceSource.get(), *c, 1.0f);
    if (TargetE2* t = t2.get())
        if (Player* p = t->pl.get())
            if (HitMarkers* cross = p->cross.get()) cross->HitBlueIndicator();
    IceOnOffVoid(true);
}

void Enemy2Controller::SetAnimationSpeed(float speed) {
    if (ani_) ani_->speed = speed;
    if (parentAni) parentAni->speed = speed;
}

void Enemy2Controller::IceOnOffVoid(bool on) {
    Rigidbody* body = rb.get();
    if (on) {
        stopAll = true;
        standing_ = false;
        slow = slowFall = false;
        SetGlide(false);
        if (body) {
            body->isKinematic = false;
            body->useGravity = true;  // the frozen chicken drops
        }
        SetAnimationSpeed(0);
        iceTimeLeft = kIceSeconds;
        // Another ice hit during a freeze only renews the time, because the cube is already shown.
        if (iceCubeOnOff) return;
        if (iceCubeObj) iceCubeObj->SetActive(true);
        iceCubeOnOff = true;
        return;
    }
    if (!iceCubeOnOff) return;  // nothing to thaw
    TargetE2* t = t2.get();
    // A dead chicken is not sent on its way again, but the cube, the shards and the animation
    // speed are still dealt with below.
    if (t && t->alive) {
        stopAll = false;
        const Entries& e = level_;
        // In scene 5 only a chicken still aiming at point 1 of a watched route glides on. In scene
        // 9 the height decides: thawed at 4 it glides, at 6 it hops.
        const bool glide =
            (e.Scene5Active == 1 && watchGPointIfIce && count == 1) ||
            (e.Scene5Active != 1 && e.Scene9Active == 1 && transform().position().y < kLevel9GlideBelow);
        if (glide) {
            slow = slowFall = true;
            if (body) body->velocity = Vector3::zero;
        } else {
            // Aims a fresh arc from where the chicken has dropped to the point that `count` names.
            Launch();
        }
        enter = false;
    }
    wasInWaitInZoneWhenFrozen = false;
    SetAnimationSpeed(1);
    OneOffEffect::Spawn(shardBurst, transform().position());
    iceCubeOnOff = false;
    if (iceCubeObj) iceCubeObj->SetActive(false);
    if (const AssetRef<AudioClip>* c = EnemySound::Pick(shatters)) {
        shatterClip = *c;
        EnemySound::PlayOnce(iceSource.get(), *c, 1.0f);
    }
}

}  // namespace pb
