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

namespace pb {

class AudioSource;
class Collider;
class GameObject;
class NavMeshAgent;
class ParticleSystem;
class TargetE4;
class WaveSpawner;

/// The big chicken's legs and voice: it stomps over the nav mesh to the marker tagged "ChickTarget"
/// at the round's big-chicken pace with deep clucks and heavy footsteps, holds running chickens that
/// come up behind it to its pace (its "e1block" trigger), and when its death clip lands the body it
/// crushes the chickens under it, shakes the ground and lets its followers go. Lives on the big
/// chicken's root next to its TargetE4, which owns health and death.
class Enemy4Controller : public Behaviour, public Freezable {
  public:
    /// Seconds a freeze lasts (a new freeze starts it again).
    static constexpr float kIceSeconds = 5.0f;
    /// Damage the crush deals per collider under the falling body.
    static constexpr float kSquishDamage = 100.0f;
    /// How much faster than the big chicken a held running chicken walks, metres per second.
    static constexpr float kFollowerLead = 0.5f;

    float lookRadius = 10;                       ///< editor display only
    Ref<GameObject> target;                      ///< where it walks (the object tagged "ChickTarget")
    Ref<NavMeshAgent> agent;                     ///< on the same object (looked up when empty)
    Ref<TargetE4> t4;                            ///< its hit target (same object)
    float speed = 0;                             ///< current pace, metres per second
    Ref<WaveSpawner> ws;                         ///< the round controller
    Ref<GameObject> gm;                          ///< the round controller's object
    bool clucking = false;                       ///< a deep-cluck sequence runs
    Ref<AudioSource> source;                     ///< voice
    Ref<AudioSource> sourceAlt;                  ///< hurt cry and crash
    Ref<AudioSource> sourceAlt2;                 ///< footsteps (its own clip is the landing thud)
    std::vector<AssetRef<AudioClip>> deepCluck;  ///< random deep clucks
    AssetRef<AudioClip> cluckClipHolder;         ///< the cluck chosen last
    AssetRef<AudioClip> deepCluckDead;           ///< death cry
    AssetRef<AudioClip> deepCluckHurt;           ///< stagger cry
    AssetRef<AudioClip> punchSound;              ///< kept for the scenes; unused
    AssetRef<AudioClip> footstep;                ///< one heavy step
    AssetRef<AudioClip> crashSound;              ///< the body hitting the ground
    Ref<GameObject> squishSpot;                  ///< centre of the crush (where the body lands)
    float squishRadius = 2.5f;                   ///< radius of the crush, metres
    bool navOnOffIndicator = true;               ///< steer toward `target` every frame
    bool footSteps = false;                      ///< the footstep sequence goes on
    Ref<GameObject> e1BlockerObj;                ///< the "e1block" trigger that holds running chickens
    Ref<Collider> e4Col;                         ///< the body collider, off from the crash on
    std::vector<Ref<GameObject>> e1Behind;       ///< running chickens held behind it now
    Ref<ParticleSystem> shockSys;                ///< dust shock wave of the fall
    Ref<GameObject> iceCubeObj;                  ///< ice block shown while frozen
    bool iceCubeOnOff = false;                   ///< frozen
    float holdSpeed = 0;                         ///< pace kept while frozen
    float iceTimeLeft = kIceSeconds;             ///< seconds of ice left
    AssetRef<Template> shardBurst;               ///< made where the ice breaks (no parent)
    std::vector<AssetRef<AudioClip>> shatters;   ///< ice breaking
    std::vector<AssetRef<AudioClip>> freeze;     ///< ice forming
    AssetRef<AudioClip> shatterClip;             ///< the ice sound chosen last
    Ref<AudioSource> iceSource;                  ///< plays the ice sounds

    /// Creation: finds its parts and the round, starts a deep cluck.
    void Awake() override;
    /// Activation: blocker and body collider on, walking at the round's big-chicken pace, clucks
    /// and footsteps.
    void OnEnable() override;
    /// Deactivation: the followers are let go and the ice breaks.
    void OnDisable() override;
    /// Clucks, steering, the last turn toward the player and the ice timer.
    void Update() override;

    /// A running chicken entered the blocker: it is held (listed in `e1Behind`).
    void AddBehind(GameObject& chicken);
    /// A running chicken left, died or was removed: no longer held.
    void RemoveBehind(GameObject& chicken);
    /// Every held running chicken goes back to the round's run speed; the list empties.
    void EnsureRemoveBehindChicks();
    /// The crush: 100 to the running or jumping chicken of every collider tagged "Enemy" or
    /// "Enemy2" within `squishRadius` of `squishSpot`, one hit per collider.
    void SquishRadius();
    /// The stagger's cry (the hurt clip's event).
    void HurtSound();
    /// The death cry (the death clip's first event).
    void DeadSound();
    /// The body hits the ground (the death clip's event): blocker and body collider off, the crash
    /// sound and dust, the ground shake, the crush, the followers let go.
    void CrashEffect();
    /// A freeze from the freeze bomb: only while alive.
    void IcedChicken() override;
    /// Its freeze detector's tag.
    const char* FreezeDetectorTag() const override { return names::tag::kFreezeDetect4; }
    /// Freezes (5 s, refreshed by a new freeze) or thaws.
    void IceOnOffVoid(bool on);

    /// Reflected fields and methods (scene files, the console, calls by name).
    static void Fields(Reflect<Enemy4Controller>& r);

  private:
    void SetUp();
    bool Living() const;
    void StartClucking();
    void TurnToward(const Vector3& point, float rate);
    Sequence DeepCluck();
    Sequence Footsteps();

    bool setUp_ = false;
    bool stepping_ = false;
};

}  // namespace pb
