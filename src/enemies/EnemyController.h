#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/math/Vector3.h"
#include "round/Freezable.h"
#include "round/GameNames.h"
#include "round/LiftRider.h"

namespace pb {

class AudioSource;
class GameObject;
class NavMeshAgent;
class Target;
class WaveSpawner;

/// The running chicken's legs and voice: it runs over the nav mesh to its goal (the marker tagged
/// "ChickTarget", or a lift marker), clucks every few seconds, and handles the four situations that
/// change how it moves: lift mode, the train jump, following a big chicken and being frozen. Lives on
/// the chicken's root next to its Target, which starts and ends each life (this component is
/// switched off while the ragdoll is on, so its per-frame work stops then).
class EnemyController : public Behaviour, public Freezable, public LiftRider {
  public:
    /// Seconds between the start of one cluck and the next.
    static constexpr float kCluckPeriod = 3.0f;
    /// Seconds a freeze lasts (a new freeze starts it again).
    static constexpr float kIceSeconds = 5.0f;
    /// Seconds a lift may hold the chicken before it is sent on regardless.
    static constexpr float kLiftFailsafeSeconds = 24.0f;
    /// Height the failsafe puts the chicken at (the lifts' upper floor), metres.
    static constexpr float kLiftFailsafeHeight = 5.05f;
    /// Height a train chicken lands at, metres.
    static constexpr float kTrainLandingHeight = 2.05f;
    /// Delay between TrainChickMode() and the jump, seconds.
    static constexpr float kTrainJumpDelay = 1.2f;
    /// The launch impulse is the launch velocity times the body's mass times this: 1, so the jump
    /// lands on `jumpPoint` (six times the velocity threw chickens some 20 m past it, off the arena).
    static constexpr float kLaunchImpulseFactor = 1.0f;

    Ref<GameObject> target;                  ///< where the chicken runs ("ChickTarget", or "elev1".."elev4")
    Ref<NavMeshAgent> agent;                 ///< on the same object (looked up when empty)
    Ref<Target> t;                           ///< the chicken's target (same object)
    Ref<AudioSource> source;                 ///< voice: clucks, the charging loop, the last cluck
    std::vector<AssetRef<AudioClip>> cluck;  ///< random clucks
    std::vector<AssetRef<AudioClip>> shatters;  ///< ice breaking
    std::vector<AssetRef<AudioClip>> freeze;    ///< ice forming
    AssetRef<AudioClip> shatterClip;            ///< the ice sound chosen last
    Ref<AudioSource> iceSource;                 ///< plays the ice sounds
    AssetRef<AudioClip> cluckExploCharge;       ///< the exploding runner's loop
    AssetRef<AudioClip> cluckExplo;             ///< its last cluck at the killing hit
    AssetRef<AudioClip> cluckClip;              ///< the cluck chosen last
    Ref<GameObject> gm;                         ///< the round controller's object
    Ref<WaveSpawner> ws;                        ///< the round controller on `gm`
    bool clucking = false;                      ///< a cluck sequence runs
    float speed = 0;                            ///< current base speed, metres per second
    bool exploRunner = false;                   ///< this life is an exploding runner
    Ref<GameObject> shadow;                     ///< blob shadow
    Ref<GameObject> jumpPoint;                  ///< landing point of a train jump
    float initialAngle = 40;                    ///< launch angle of a train jump, degrees
    bool trainMode = false;                     ///< dropped by a train, not landed yet
    int elevatorModeNum = 0;                    ///< lift 1..4; 0 = none
    bool elevatorModeRegistered = false;        ///< a lift zone has taken the chicken over
    bool elevatorModeWaiting = false;           ///< waiting at the lift
    bool elevatorModeEntered = false;           ///< standing inside the lift (set by the lift zone)
    Ref<GameObject> elevatorObj;                ///< the lift zone that holds the chicken
    bool behindE4 = false;                      ///< slowed behind a big chicken
    bool behindE4ButInIce = false;              ///< left the big chicken's blocker while frozen
    Ref<GameObject> e4BehindObj;                ///< the big chicken followed
    float elevFailsafeTimer = 0;                ///< seconds left before the lift failsafe
    bool elevFailsafe = false;                  ///< the lift failsafe runs
    Ref<GameObject> iceCubeObj;                 ///< ice block shown while frozen
    bool iceCubeOnOff = false;                  ///< frozen
    float holdSpeed = 0;                        ///< base speed kept while frozen
    float iceTimeLeft = kIceSeconds;            ///< seconds of ice left
    AssetRef<Template> shardBurst;              ///< made where the ice breaks (no parent)
    bool needTrainRemoveIce = false;            ///< the train landing waits for the ice to break

    /// Creation: finds its parts and the round, takes the run speed, sets the shadow's height.
    void Awake() override;
    /// Steering, clucks, the lift failsafe and the ice timer.
    void Update() override;
    /// Entering a big chicken's "e1block" blocker: follow it at its pace.
    void OnTriggerEnter(Collider& other) override;
    /// Leaving the blocker: back to the run speed (or, when frozen, once the ice breaks).
    void OnTriggerExit(Collider& other) override;

    /// The start of a life, run by the chicken's Target when the object is activated: the lift
    /// marker and the run speed. Also makes sure the creation lookups have been done.
    void BeginLife();
    /// The end of a life (the object is deactivated): train mode, ice and lift mode (with its
    /// failsafe) end.
    void EndLife();

    /// Starts a cluck sequence: one random cluck, then 3 s of quiet.
    void StartClucking();
    /// On: the exploding runner's charging loop on `source`; off: the loop stops looping.
    void ExploRunnerSounds(bool on);
    /// The killing hit of an exploding runner: the loop ends with one last cluck.
    void AboutToExplode();
    /// A freeze: the freeze sound, the blue hit marker, then IceOnOffVoid(true).
    void IcedChicken() override;
    /// Its freeze detector's tag.
    const char* FreezeDetectorTag() const override { return names::tag::kFreezeDetect; }
    /// Freezes (5 s, refreshed by a new freeze) or thaws (ice runs out, death, deactivation).
    void IceOnOffVoid(bool on);
    /// true: stop at the lift zone `go` and wait (the lift moves the chicken); false: RemoveElevatorStuff().
    void StopEnterElevator(bool zoneOnly, GameObject* go);
    /// Leaves lift mode (and its failsafe) and runs for the player again.
    void RemoveElevatorStuff();
    /// LiftRider: the spawn point's lift number for the coming life (set before activation).
    void TakeLiftNumber(int eleNum) override { elevatorModeNum = eleNum; }
    /// Leaves the followed big chicken's list.
    void RemoveFromE4Behind();
    /// Base speed back to the round's run speed (+ 1 on the agent for an exploding runner). While
    /// frozen only the speed to thaw to changes (the big chicken's crash must not free the ice).
    void RevertSpeed();
    /// The train drop: the shadow hides, and 1.2 s later the jump (Launch).
    void TrainChickMode();
    /// The ballistic jump to `jumpPoint`; lands 1.1 s later unless dead or frozen by then.
    void Launch();

    /// The world launch velocity of a train jump from `from` to `to` under gravity `g` (m/s²) at
    /// `angleDeg` above the horizontal, metres per second. False (and `velocity` untouched) when
    /// the jump has no finite solution (the landing point too high for the angle, no distance).
    static bool LaunchVelocity(const Vector3& from, const Vector3& to, float g, float angleDeg,
                               Vector3& velocity);

    /// The agent speed for a base speed: + 1 for an exploding runner.
    float AgentSpeedFor(float base) const { return base + (exploRunner ? 1.0f : 0.0f); }
    /// The round's run speed (this chicken's own speed when there is no round controller).
    float RunSpeed() const;

    /// Reflected fields and methods (scene files, the console, calls by name).
    static void Fields(Reflect<EnemyController>& r);

  private:
    void SetUp();
    void SetAgentSpeed(float s);
    /// The run speed back (+ 1 on the agent for an exploding runner); while frozen, the speed to thaw to.
    void ResumeRunSpeed();
    void Steer(float dt);
    void TurnToward(const Vector3& point, float rate);
    /// Tells the lift zone `elevatorObj` that the chicken leaves its queue (`inside`: from the platform).
    void SendChickOut(bool inside);
    /// Leaves the `e1Behind` list of the big chicken `e4BehindObj` (it stays the one followed).
    void LeaveBigChicken();
    void FinishTrainLanding();
    Sequence Cluck();
    Sequence TrainLanding();

    friend class Target;

    Ref<GameObject> goal_;  ///< the marker tagged "ChickTarget", found at creation
    bool setUp_ = false;
    bool warnedLaunch_ = false;
    Vector3 lastDestination_;
    bool hasDestination_ = false;
    int rootConstraints_ = -1;  ///< the root body's constraints as the template set them, rotation freed
};

}  // namespace pb
