/*
 * Drives one reusable chicken toward its goal with a NavMeshAgent and lays ice, big-chicken
 * following, lift rides and train jumps over that basic run. BeginLife and EndLife bracket each
 * use of the object, and EndLife undoes modes that were cut short. Update starts clucks, steers,
 * and counts down the lift and ice timers. The modes meet in the speed values: `speed` is the
 * base, the agent carries the speed in effect, and while the chicken is frozen a return to run
 * speed goes into `holdSpeed` and takes effect at the thaw.
 */
#include "enemies/EnemyController.h"

#include <cmath>

#include "enemies/Enemy4Controller.h"
#include "enemies/EnemyLookup.h"
#include "enemies/EnemySound.h"
#include "enemies/OneOffEffect.h"
#include "enemies/Target.h"
#include "enemies/elevatorTargetZoneScript.h"
#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "round/GameNames.h"
#include "round/HitMarkers.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"

namespace pb {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr const char* kChickTarget = names::tag::kChickTarget;
}  // namespace

void EnemyController::Fields(Reflect<EnemyController>& r) {
    r.Field("target", &EnemyController::target)
        .Field("agent", &EnemyController::agent)
        .Field("t", &EnemyController::t)
        .Field("source", &EnemyController::source)
        .Field("cluck", &EnemyController::cluck)
        .Field("shatters", &EnemyController::shatters)
        .Field("freeze", &EnemyController::freeze)
        .Field("shatterClip", &EnemyController::shatterClip)
        .Field("iceSource", &EnemyController::iceSource)
        .Field("cluckExploCharge", &EnemyController::cluckExploCharge)
        .Field("cluckExplo", &EnemyController::cluckExplo)
        .Field("cluckClip", &EnemyController::cluckClip)
        .Field("gm", &EnemyController::gm)
        .Field("ws", &EnemyController::ws)
        .Field("clucking", &EnemyController::clucking)
        .Field("speed", &EnemyController::speed)
        .Field("exploRunner", &EnemyController::exploRunner)
        .Field("shadow", &EnemyController::shadow)
        .Field("jumpPoint", &EnemyController::jumpPoint)
        .Field("initialAngle", &EnemyController::initialAngle)
        .Field("trainMode", &EnemyController::trainMode)
        .Field("elevatorModeNum", &EnemyController::elevatorModeNum)
        .Field("elevatorModeRegistered", &EnemyController::elevatorModeRegistered)
        .Field("elevatorModeWaiting", &EnemyController::elevatorModeWaiting)
        .Field("elevatorModeEntered", &EnemyController::elevatorModeEntered)
        .Field("elevatorObj", &EnemyController::elevatorObj)
        .Field("behindE4", &EnemyController::behindE4)
        .Field("behindE4ButInIce", &EnemyController::behindE4ButInIce)
        .Field("e4BehindObj", &EnemyController::e4BehindObj)
        .Field("elevFailsafeTimer", &EnemyController::elevFailsafeTimer)
        .Field("elevFailsafe", &EnemyController::elevFailsafe)
        .Field("iceCubeObj", &EnemyController::iceCubeObj)
        .Field("iceCubeOnOff", &EnemyController::iceCubeOnOff)
        .Field("holdSpeed", &EnemyController::holdSpeed)
        .Field("iceTimeLeft", &EnemyController::iceTimeLeft)
        .Field("shardBurst", &EnemyController::shardBurst)
        .Field("needTrainRemoveIce", &EnemyController::needTrainRemoveIce)
        .Method("StartClucking", &EnemyController::StartClucking)
        .Method("ExploRunnerSounds", &EnemyController::ExploRunnerSounds)
        .Method("AboutToExplode", &EnemyController::AboutToExplode)
        .Method("IcedChicken", &EnemyController::IcedChicken)
        .Method("IceOnOffVoid", &EnemyController::IceOnOffVoid)
        .Method("StopEnterElevator", &EnemyController::StopEnterElevator)
        .Method("RemoveElevatorStuff", &EnemyController::RemoveElevatorStuff)
        .Method("RemoveFromE4Behind", &EnemyController::RemoveFromE4Behind)
        .Method("RevertSpeed", &EnemyController::RevertSpeed)
        .Method("TrainChickMode", &EnemyController::TrainChickMode)
        .Method("Launch", &EnemyController::Launch);
}

// --- Creation and lives ---------------------------------------------------------------------------

void EnemyController::Awake() {
    SetUp();
}

// Called from both Awake and BeginLife, so it works whichever comes first and does its work once.
// References that are already set are kept; only empty ones are looked up.
void EnemyController::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    goal_ = EnemyLookup::FindTagged(kChickTarget, kChickTarget);
    if (!target) target = goal_;
    if (!agent) agent = GetComponent<NavMeshAgent>();
    if (!t) t = GetComponent<Target>();
    // Remembers the body's constraints with the rotation bits cleared, so any position freeze
    // survives. EndLife and FinishTrainLanding put this value back after a jump; a negative value
    // there means none was recorded.
    if (Rigidbody* rb = GetComponent<Rigidbody>())
        rootConstraints_ = rb->constraints & ~RigidbodyConstraints::FreezeRotation;
    // `gm` and `ws` fill each other in: a set `gm` supplies the spawner, otherwise the spawner
    // found by lookup supplies `gm`.
    if (!ws) ws = gm ? gm->GetComponent<WaveSpawner>() : EnemyLookup::FindRoundController();
    if (!gm && ws) gm = ws->gameObject();
    if (ws) speed = ws->runSpeed;
    SetAgentSpeed(speed);
    if (!t) Log::Error("EnemyController on " + gameObject()->Path() + ": no Target on the same object");
    if (!goal_)
        EnemyLookup::WarnOnce(
            "enemies: no object tagged \"ChickTarget\"; running chickens have nowhere to run");

    // The blob shadow sits a hair above each level's floor.
    if (shadow) {
        // Only the local y changes, and scenes not listed here keep the shadow's own height.
        const Entries e = sm::Load();
        Vector3 p = shadow->transform().localPosition();
        if (e.Scene6Active == 1)
            p.y = -0.007f;
        else if (e.Scene4Active == 1 || e.Scene8Active == 1)
            p.y = 0.001f;
        else if (e.Scene7Active == 1)
            p.y = -0.004f;
        shadow->transform().SetLocalPosition(p);
    }
}

void EnemyController::BeginLife() {
    SetUp();
    // Reset before the lift check so that a marker from an earlier life does not linger; it also
    // remains the goal when no lift marker is found.
    if (goal_) target = goal_;
    // `elevatorModeNum` has to be set before this call. A value of 3 looks for the tag "elev3"; 0
    // means no lift.
    if (elevatorModeNum >= 1 && elevatorModeNum <= 4) {
        const std::string tag = "elev" + std::to_string(elevatorModeNum);
        if (GameObject* marker = GameObject::FindWithTag(tag))
            target = marker;
        else
            EnemyLookup::WarnOnce("enemies: no lift marker tagged \"" + tag +
                                  "\"; the chicken runs for the player");
    }
    if (!trainMode) {
        speed = RunSpeed();
        SetAgentSpeed(speed);
    }
    // Makes Steer ask for a new path on its next run, since the target may have changed.
    hasDestination_ = false;
}

void EnemyController::EndLife() {
    // A jump cut short never reaches FinishTrainLanding, so the body and agent are restored here
    // instead.
    if (trainMode) {
        if (t) t->TurnOnOffRagdollKinematic(true);
        if (Rigidbody* rb = t ? t->rb.get() : GetComponent<Rigidbody>()) {
            rb->isKinematic = true;
            if (rootConstraints_ >= 0) rb->constraints = rootConstraints_;
        }
        if (agent) agent->SetEnabled(true);
        trainMode = false;
    }
    // Cleared before the thaw, which would otherwise finish a train landing for a chicken still
    // marked alive.
    needTrainRemoveIce = false;
    if (iceCubeOnOff) IceOnOffVoid(false);
    // A lift ride never outlives the life it began in: a chicken removed at or in a lift leaves
    // the lift's queue (the pool would hand the same object out again) and comes back free of it
    // (the spawner sets elevatorModeNum again for a lift spawn).
    if (elevatorModeRegistered) SendChickOut(elevatorModeEntered);
    // This test needs the flag that the next line clears, so the chicken must be detached first.
    if (elevatorModeRegistered && transform().parent()) transform().SetParent(nullptr, true);
    elevatorModeRegistered = elevatorModeWaiting = false;
    elevatorModeNum = 0;
    elevFailsafe = false;
    elevatorModeEntered = false;
    // A Cluck cut off during its wait does not clear this itself, and a flag left set would keep
    // Update from starting another.
    clucking = false;
    hasDestination_ = false;
}

// Read from the spawner at each call, so a changed wave speed reaches the chicken when its life
// begins or its run speed is next restored.
float EnemyController::RunSpeed() const {
    return ws ? ws->runSpeed : speed;
}

void EnemyController::SetAgentSpeed(float s) {
    if (agent) agent->speed = s;
}

// --- Every frame -----------------------------------------------------------------------------------

void EnemyController::Update() {
    const float dt = Time::deltaTime();
    Target* tt = t.get();
    // Cluck clears `clucking` after its period, so this test is what makes the sound repeat.
    // Exploding runners and frozen chickens are left out.
    if (!clucking && tt && tt->health > 0 && !exploRunner && !iceCubeOnOff) StartClucking();
    Steer(dt);

    if (elevFailsafe) {
        elevFailsafeTimer -= dt;
        if (elevFailsafeTimer <= 0) {
            // The height is set before RemoveElevatorStuff switches the agent back on, so the
            // agent resumes from the corrected position.
            Vector3 p = transform().position();
            p.y = kLiftFailsafeHeight;
            transform().SetPosition(p);
            // The zone must be told before RemoveElevatorStuff, which clears both flags tested
            // here. Having entered takes priority over waiting.
            if (elevatorModeEntered)
                SendChickOut(true);
            else if (elevatorModeWaiting)
                SendChickOut(false);
            RemoveElevatorStuff();
            elevFailsafe = false;
        }
    }

    if (iceCubeOnOff) {
        iceTimeLeft -= dt;
        if (iceTimeLeft < 0) IceOnOffVoid(false);
    }
}

void EnemyController::Steer(float dt) {
    Target* tt = t.get();
    GameObject* goal = target.get();
    if (!(tt && tt->explode) && !trainMode && !elevatorModeRegistered && goal && agent &&
        agent->isActiveAndEnabled()) {
        // A path search per frame per chicken would cost more than the whole crowd: ask again only
        // when the goal has moved or the agent has lost its path.
        const Vector3 p = goal->transform().position();
        // The limit is a squared distance, equal to 0.01 units: a move of 0.02 gives 0.0004 and
        // searches again, 0.005 gives 0.000025 and does not. `lastDestination_` changes only with
        // a search, so slow drift adds up until it counts.
        if (!hasDestination_ || !agent->hasPath() || (p - lastDestination_).sqrMagnitude() > 1e-4f) {
            // A refused destination leaves the flag false, so the search is tried again next
            // frame.
            hasDestination_ = agent->SetDestination(p);
            lastDestination_ = p;
        }
    }
    if (trainMode) {
        if (jumpPoint) TurnToward(jumpPoint->transform().position(), 3.0f * dt);
    } else if (goal && agent) {
        // Within stopping distance the chicken is turned by hand so that it keeps facing a goal
        // that moves around it.
        if (Vector3::Distance(transform().position(), goal->transform().position()) <=
            agent->stoppingDistance)
            TurnToward(goal->transform().position(), 5.0f * dt);
    }
}

// Turns about the vertical axis only. `rate` is the share of the remaining turn made in this call:
// 5 * dt at 0.02 s is 0.1, so 90 degrees off becomes 81. A point almost directly above or below
// gives no heading and is ignored.
void EnemyController::TurnToward(const Vector3& point, float rate) {
    Vector3 dir = point - transform().position();
    dir.y = 0;
    if (dir.sqrMagnitude() < 1e-8f) return;
    const Quaternion look = Quaternion::LookRotation(dir.normalized());
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), look, rate));
}

// --- Voice -------------------------------------------------------------------------------------------

Sequence EnemyController::Cluck() {
    // Set before the first wait so that Update does not start a second cluck. With no clip to
    // pick, the chicken stays silent for the period and then tries again.
    clucking = true;
    if (const AssetRef<AudioClip>* c = EnemySound::Pick(cluck)) {
        cluckClip = *c;
        if (source) source->clip = *c;
        EnemySound::PlayOnce(source.get(), *c, 1.0f);
    }
    co_await Wait(kCluckPeriod);
    clucking = false;
}

void EnemyController::StartClucking() {
    StartSequence(Cluck());
}

void EnemyController::ExploRunnerSounds(bool on) {
    if (on) {
        EnemySound::PlayMain(source.get(), cluckExploCharge, true);
    } else if (source) {
        // Only the looping ends; the pass now playing is not stopped.
        source->loop = false;
    }
}

void EnemyController::AboutToExplode() {
    EnemySound::PlayMain(source.get(), cluckExplo, false);
}

// --- Ice ---------------------------------------------------------------------------------------------

void EnemyController::IcedChicken() {
    if (const AssetRef<AudioClip>* c = EnemySound::Pick(freeze))
        EnemySound::PlayOnce(iceSource.get(), *c, 1.0f);
    // Any link from target to player to hit markers may be missing; the marker is then skipped and
    // the chicken still freezes.
    if (Target* tt = t.get())
        if (Player* p = tt->pl.get())
            if (HitMarkers* cross = p->cross.get()) cross->HitBlueIndicator();
    IceOnOffVoid(true);
}

void EnemyController::IceOnOffVoid(bool on) {
    if (on) {
        iceTimeLeft = kIceSeconds;
        // A second hit only restarts the timer. Going on would store the already zeroed `speed` in
        // `holdSpeed`: a chicken running at 3 would save 3 on the first hit and 0 on the second,
        // and thaw to a standstill.
        if (iceCubeOnOff) return;
        if (source) source->Stop();
        holdSpeed = speed;
        speed = 0;
        SetAgentSpeed(0);
        if (iceCubeObj) iceCubeObj->SetActive(true);
        if (Target* tt = t.get())
            if (tt->ani) tt->ani->speed = 0;
        iceCubeOnOff = true;
        return;
    }
    if (!iceCubeOnOff) return;  // nothing to thaw
    Target* tt = t.get();
    // A dead chicken still sheds its cube and regains its speed values, but it gets no voice and
    // no train landing.
    if (tt && tt->alive) {
        // The landing here and RevertSpeed below both run while `iceCubeOnOff` is still set, so
        // they write the run speed to `holdSpeed`, which is copied to `speed` at the end. Clearing
        // the flag earlier would let that copy overwrite their result with the old value.
        if (needTrainRemoveIce) FinishTrainLanding();
        if (exploRunner)
            ExploRunnerSounds(true);
        else
            StartClucking();
        if (behindE4ButInIce) {
            behindE4 = false;
            RevertSpeed();
        }
    }
    behindE4ButInIce = false;
    if (const AssetRef<AudioClip>* c = EnemySound::Pick(shatters)) {
        shatterClip = *c;
        EnemySound::PlayOnce(iceSource.get(), *c, 1.0f);
    }
    OneOffEffect::Spawn(shardBurst, transform().position());
    iceCubeOnOff = false;
    if (tt && tt->ani) tt->ani->speed = 1;
    if (iceCubeObj) iceCubeObj->SetActive(false);
    // The base speed comes back as it was; only the agent carries an exploding runner's extra 1.
    speed = holdSpeed;
    SetAgentSpeed(AgentSpeedFor(speed));
}

// --- Following a big chicken -------------------------------------------------------------------------

void EnemyController::OnTriggerEnter(Collider& other) {
    // Frozen chickens are skipped because taking the big chicken's speed would set the agent
    // moving inside the ice.
    if (!other.CompareTag("e1block") || iceCubeOnOff) return;
    Transform* parent = other.transform().parent();
    GameObject* big = parent ? &parent->gameObject() : nullptr;
    Enemy4Controller* e4 = big ? big->GetComponent<Enemy4Controller>() : nullptr;
    if (!e4) {
        EnemyLookup::WarnOnce(
            "enemies: an \"e1block\" blocker whose parent has no Enemy4Controller; ignored");
        return;
    }
    behindE4 = true;
    e4BehindObj = big;
    // Only the agent changes pace; `speed` keeps the base value.
    SetAgentSpeed(e4->speed + Enemy4Controller::kFollowerLead);
    e4->AddBehind(*gameObject());
}

void EnemyController::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("e1block") || !behindE4) return;
    LeaveBigChicken();
    // The chicken has already left the follower list, but its speed cannot change in the ice, so
    // IceOnOffVoid finishes the exit when it thaws.
    if (iceCubeOnOff) {
        behindE4ButInIce = true;
        return;
    }
    behindE4 = false;
    RevertSpeed();
}

// Drops the link without touching the agent's speed; a caller that wants the run speed back also
// needs RevertSpeed.
void EnemyController::RemoveFromE4Behind() {
    LeaveBigChicken();
    e4BehindObj = nullptr;
    behindE4 = false;
}

void EnemyController::LeaveBigChicken() {
    if (GameObject* big = e4BehindObj.get())
        if (Enemy4Controller* e4 = big->GetComponent<Enemy4Controller>()) e4->RemoveBehind(*gameObject());
}

void EnemyController::RevertSpeed() {
    ResumeRunSpeed();
}

// The common way back to run speed after a blocker, a lift or a train jump, usable whether or not
// the chicken is frozen.
void EnemyController::ResumeRunSpeed() {
    if (iceCubeOnOff) {
        // Frozen: the ice keeps the chicken still; it thaws to the run speed.
        holdSpeed = RunSpeed();
        return;
    }
    speed = RunSpeed();
    SetAgentSpeed(AgentSpeedFor(speed));
}

// --- Lift mode ---------------------------------------------------------------------------------------

void EnemyController::StopEnterElevator(bool zoneOnly, GameObject* go) {
    // False releases the chicken from lift mode altogether; true holds it at the zone `go`.
    if (!zoneOnly) {
        RemoveElevatorStuff();
        return;
    }
    // Kept so that SendChickOut can find the zone to notify later.
    elevatorObj = go;
    elevFailsafeTimer = kLiftFailsafeSeconds;
    // Arms the countdown in Update, which frees the chicken if nothing else has released it when
    // the time runs out.
    elevFailsafe = true;
    SetAgentSpeed(0);
    if (agent) agent->SetEnabled(false);
    // Also stops Steer from setting destinations while the agent is switched off.
    elevatorModeRegistered = true;
    elevatorModeWaiting = true;
}

// Does not notify the lift zone. SendChickOut relies on the caller's flags, which are cleared
// here, so it has to come first.
void EnemyController::RemoveElevatorStuff() {
    transform().SetParent(nullptr, true);
    target = goal_ ? goal_.get() : EnemyLookup::FindTagged(kChickTarget, kChickTarget);
    if (agent) agent->SetEnabled(true);
    ResumeRunSpeed();
    elevatorModeRegistered = elevatorModeWaiting = false;
    elevatorModeNum = 0;
    elevFailsafe = false;
    elevatorModeEntered = false;
    hasDestination_ = false;
}

void EnemyController::SendChickOut(bool inside) {
    GameObject* zoneObj = elevatorObj.get();
    elevatorTargetZoneScript* zone = zoneObj ? zoneObj->GetComponent<elevatorTargetZoneScript>() : nullptr;
    // Without a zone this only warns, and the caller carries on with its own cleanup.
    if (!zone) {
        EnemyLookup::WarnOnce(
            "enemies: the chicken's lift zone has no elevatorTargetZoneScript; nothing to tell");
        return;
    }
    zone->SendChickOut(gameObject(), inside);
}

// --- Train jump --------------------------------------------------------------------------------------

void EnemyController::TrainChickMode() {
    // The shadow stays hidden during the flight, and FinishTrainLanding shows it again.
    // `trainMode` is not set here or in Launch, so it must already be set for Steer to face
    // `jumpPoint`.
    if (shadow) shadow->SetActive(false);
    Invoke([this] { Launch(); }, kTrainJumpDelay);
}

// Finds the velocity that carries a body from `from` to `to` when it leaves at `angleDeg` above
// the horizontal. `velocity` is written only when the result is true.
bool EnemyController::LaunchVelocity(const Vector3& from, const Vector3& to, float g, float angleDeg,
                                     Vector3& velocity) {
    const float theta = angleDeg * kDegToRad;
    Vector3 flat = to - from;
    flat.y = 0;
    const float d = flat.magnitude();
    const float dy = from.y - to.y;
    if (d < 1e-4f) return false;  // straight up or down: no angle to jump at
    // This is the horizontal speed, from the fall equation with flight time d / v. With g 9.81, d
    // 10, equal heights and 45 degrees it is about 7.0, giving 7.0 up and 7.0 forward and a flight
    // of about 1.43 s.
    const float v = std::sqrt(0.5f * g * d * d / (dy + d * std::tan(theta)));
    const Vector3 local{0, v / std::cos(theta) * std::sin(theta), v / std::cos(theta) * std::cos(theta)};
    // Angle returns 0 to 180 without a side, so the sign comes from x: a target straight along +x
    // gives 90, one along -x gives -90.
    const float alpha = Vector3::Angle(Vector3::forward, flat) * (to.x > from.x ? 1.0f : -1.0f);
    const Vector3 world = Quaternion::AngleAxis(alpha, Vector3::up) * local;
    // Catches a target on or above the line of the jump. At 45 degrees with d 10 and a target 12
    // higher, the divisor is -2 and the root is not a number.
    if (!std::isfinite(v) || !std::isfinite(world.x) || !std::isfinite(world.y) || !std::isfinite(world.z))
        return false;
    velocity = world;
    return true;
}

void EnemyController::Launch() {
    Target* tt = t.get();
    Rigidbody* rb = tt ? tt->rb.get() : GetComponent<Rigidbody>();
    if (tt) tt->TurnOnOffRagdollKinematic(false);
    if (rb) {
        // The body has to be dynamic before the impulse below, because a kinematic body ignores
        // forces.
        rb->isKinematic = false;
        rb->constraints = RigidbodyConstraints::FreezeRotation;
    }
    // Switched off so that the agent does not steer the chicken while physics carries it.
    if (agent) agent->SetEnabled(false);

    Vector3 v;
    const Vector3 p = jumpPoint ? jumpPoint->transform().position() : transform().position();
    if (!jumpPoint) {
        if (!warnedLaunch_)
            Log::Warning("EnemyController on " + gameObject()->Path() +
                         ": train jump without a jumpPoint; no launch");
        warnedLaunch_ = true;
    } else if (!LaunchVelocity(transform().position(), p, Physics::gravity().magnitude(), initialAngle, v)) {
        if (!warnedLaunch_)
            Log::Warning(
                "EnemyController on " + gameObject()->Path() +
                ": the train jump has no finite launch speed (landing point out of reach); no launch");
        warnedLaunch_ = true;
    } else if (rb) {
        // An impulse divided by mass is the change in speed, so the mass cancels out and heavy and
        // light chickens leave equally fast.
        rb->AddForce(v * rb->mass * kLaunchImpulseFactor, ForceMode::Impulse);
    }
    // Started even when no launch happened, so the chicken still returns to its agent after 1.1 s.
    StartSequence(TrainLanding());
}

Sequence EnemyController::TrainLanding() {
    co_await Wait(0.8f);
    co_await Wait(0.3f);
    Target* tt = t.get();
    // The landing cannot finish in the ice, so the flag leaves it to the thaw in IceOnOffVoid. For
    // a dead chicken the flag simply waits until EndLife clears it.
    if ((tt && !tt->alive) || iceCubeOnOff) {
        needTrainRemoveIce = true;
        co_return;
    }
    FinishTrainLanding();
}

void EnemyController::FinishTrainLanding() {
    Target* tt = t.get();
    Rigidbody* rb = tt ? tt->rb.get() : GetComponent<Rigidbody>();
    if (shadow) shadow->SetActive(true);
    // Lets Steer set destinations again instead of turning toward `jumpPoint`.
    trainMode = false;
    needTrainRemoveIce = false;
    // Physics is stopped before the height is set, and the agent is enabled only after that, so it
    // takes over a body at rest at the landing height.
    if (rb) rb->isKinematic = true;
    Vector3 pos = transform().position();
    pos.y = kTrainLandingHeight;
    transform().SetPosition(pos);
    if (agent) agent->SetEnabled(true);
    if (tt) tt->TurnOnOffRagdollKinematic(true);
    // "Free rotation" after the flight is the template's own setting again: a root whose position was
    // frozen stays frozen, so a later death (body dynamic, collisions off) cannot drop it away.
    if (rb && rootConstraints_ >= 0) rb->constraints = rootConstraints_;
    ResumeRunSpeed();  // when the ice breaks just now, the speed it thaws to
    hasDestination_ = false;
}

}  // namespace pb
