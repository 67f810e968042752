#pragma once
#include <vector>

#include "enemies/AliveCount.h"
#include "persist/Entries.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "round/GrenadeTarget.h"
#include "round/HitReceiver.h"
#include "round/KeyCarrier.h"

namespace pb {

class Animator;
class AudioSource;
class BoxCollider;
class CapsuleCollider;
class Collider;
class EnemyController;
class FeatherPuff;
class GameObject;
class MeshRenderer;
class Money;
class NavMeshAgent;
class Player;
class Renderer;
class Rigidbody;
class TargetIndicator;

/// The running chicken's hit target: health, hit flash, death bookkeeping, the key it may carry
/// and its quick removal. Its body handling (ragdoll, explosion) works with EnemyController.
/// Lives on the chicken's root (tag "Enemy"); weapons and the player reach it as its HitReceiver.
/// It starts and ends each life of the pooled object: activation resets it, deactivation puts the
/// body back together for the next spawn.
/// CONTRACT: the public operations below are used by other systems; keep their signatures.
class Target : public HitReceiver, public KeyCarrier, public GrenadeTarget {
  public:
    /// Straight-line distance to the player at which the nearing warning fires, metres.
    static constexpr float kWarnRange = 7.2f;
    /// Coins a chicken wearing the hat is worth.
    static constexpr int kHatDrop = 200;
    /// Coins a chicken is worth in endless mode.
    static constexpr int kEndlessDrop = 70;
    /// The roll a train chicken uses instead of a random one.
    static constexpr int kTrainRoll = 40;
    /// Seconds after the killing hit within which an exploding runner's explosion event is expected;
    /// without one it explodes anyway (a clip without the event must not leave it standing).
    static constexpr float kExplosionEventTimeout = 3.0f;

    /// A target that counts itself in Player::aliveCountE1.
    Target();

    float health = 50;        ///< reset to its authored value (50) at every activation
    bool alive = true;        ///< false from the killing hit on
    bool explode = false;     ///< the chicken died by exploding
    int dropBase = 50;        ///< coins paid at death
    Ref<Money> mon;           ///< the coin counter (object tagged "MoneyController"), found at creation
    Ref<Player> pl;           ///< the player (object tagged "MainCamera", else "Player"), found at creation
    Ref<EnemyController> ec;  ///< on the same object
    int rand = 0;             ///< this life's exploding-runner roll, 0..99 (40 in train mode)
    AssetRef<AudioClip> targetWarning;  ///< nearing warning sound
    Ref<TargetIndicator> tg;            ///< on the same object
    Ref<GameObject> hideChick;          ///< the object tagged "HideExploChick"; its source plays the warning
    /// The chicken's renderers; the own materials of the first two (body, head) flash when hit.
    std::vector<Ref<MeshRenderer>> rend;
    bool nextFlash = false;                  ///< a hit flash is running
    Color colorStart = Color::white;         ///< base colour of the flashing materials at each activation
    float fadeInTime = 0.4f;                 ///< hit flash rise (0.1 a frame)
    float fadeOutTime = 0.8f;                ///< hit flash fall (0.1 a frame)
    Ref<GameObject> hatChild;                ///< the hat on the chicken's head
    bool grenDead = false;                   ///< killed by a grenade: no upward kick
    bool beamed = false;                     ///< a saucer's beam heals it
    bool ufoTargetReady = false;             ///< a saucer may choose it (the first 4 s of a normal life)
    bool ufoTargeted = false;                ///< a saucer has chosen it
    Ref<GameObject> ufo;                     ///< that saucer
    Ref<GameObject> plusEffect;              ///< healing effect shown while beamed
    bool warnOnce = false;                   ///< the nearing warning has fired this life
    Ref<GameObject> keyObj;                  ///< key model above the chicken
    AssetRef<Template> keyEffectObj;         ///< effect made when the key is won
    bool keyOn = false;                      ///< the chicken carries the key
    int slvl = 0;                            ///< selected level read when the key was assigned
    std::vector<Ref<GameObject>> childObjs;  ///< objects whose layer follows the chicken's
    bool hatDoubleCoin = false;              ///< wears the hat (hat coin burst, kHatDrop coins)
    Ref<GameObject> shadow;                  ///< blob shadow
    int exploChickChance = 10;     ///< exploding runner when the roll is at most this (4 in level 1)
    Ref<FeatherPuff> featherPuff;  ///< feathers shed where a damaging hit lands

    // --- Body ------------------------------------------------------------------------------------
    Ref<Animator> ani;                                       ///< the model's animator (looked up when empty)
    Ref<BoxCollider> boxColliderParent;                      ///< box on the root, on while alive
    Ref<BoxCollider> boxColliderChild;                       ///< box in the model, on while alive
    std::vector<Ref<CapsuleCollider>> capsuleColliderChild;  ///< the ragdoll's capsules (looked up)
    std::vector<Ref<Rigidbody>> rbc;        ///< ragdoll bodies below the root, hierarchy order (looked up)
    Ref<Rigidbody> rb;                      ///< the root's own body (looked up)
    Ref<NavMeshAgent> nav;                  ///< the path-finding agent (looked up)
    Ref<AudioSource> whooshFlopSource;      ///< plays the fall sounds
    AssetRef<AudioClip> whoosh;             ///< as the ragdoll falls
    AssetRef<AudioClip> flop;               ///< as it lands
    std::vector<AssetRef<AudioClip>> dead;  ///< death cries
    bool whooshflopReady = false;           ///< the landing thud may play
    float timeDelayFlop = 0.4f;             ///< seconds at rest before the thud
    Ref<GameObject> spaceSphere;            ///< space-helmet bubble (space level)
    Ref<GameObject> wingsParentAlive, wingsParentDead, wing1, wing2;  ///< the wings and their parents
    std::vector<Ref<GameObject>> bones;  ///< bones put back in their authored pose at deactivation
    bool goingDownDead = false;          ///< the corpse sinks (2 m/s)
    bool exploInDirection = false;       ///< a train hit: the directional kick instead of the upward one
    bool startAddingForce = false;       ///< the directional kick is under way
    int forcesAdded = 0;                 ///< frames of the directional kick so far
    Vector3 exploDirection;              ///< direction of the directional kick

    /// Creation: finds its parts and the round's pieces, records the ragdoll's pose, and takes back
    /// the alive count of the pool's switch-on.
    void Awake() override;
    /// Activation starts a life (reset, the exploding-runner roll, the hat).
    void OnEnable() override;
    /// Deactivation ends the life: the body is put back together for the next spawn.
    void OnDisable() override;
    /// The nearing warning, beam healing, the train kick, sinking and the landing thud.
    void Update() override;

    /// Damage from a weapon, blast or train; kills once when health reaches 0 (no-op after death).
    void TakeDamage(float amount);
    /// Removal without reward (reached the player, end-of-round wipe); `count` lowers the alive
    /// counter.
    void QuickDie(bool count) override;
    /// Hit routing: TakeDamage, with the feathers where the shot struck (head and body differ
    /// otherwise only in the amount).
    void TakeHit(float amount, HitZone zone, const std::optional<HitPlace>& place) override;
    /// The end-of-round wipe: QuickDie(true).
    void speedStopDie();
    /// Shows or hides the key this chicken carries (the round controller's key carrier).
    void TurnKeyOn(bool onOff) override;

    /// The death's bookkeeping (after the ragdoll falls, or 1 s after the explosion): layers, counters,
    /// coins, the kill sound and the sink-and-remove sequence. Runs once a life.
    void Die();
    /// The exploding runner's blast (its explosion clip's event): pooled "EnExplo", the body drops out
    /// of sight, and 1 s later Die().
    void Explode();
    /// Ragdoll on (a limp falling body, the animator and agent off) or off (animated and running).
    void RagdolActive(bool active);
    /// Every ragdoll body kinematic (true) or simulated (false).
    void TurnOnOffRagdollKinematic(bool onOff);
    /// A saucer's beam on or off: the healing effect and `beamed`.
    void ufoOnOff(bool state);
    /// The explosion clip's second event; nothing to do.
    void FixPose();

    /// Whether a life with this roll is an exploding runner.
    static bool ExplodesOnRoll(int chance, int roll) { return chance >= roll; }
    /// Whether this life still counts in Player::aliveCountE1.
    bool countedAlive() const { return aliveCount_.counted(); }

    /// A grenade blast: `alive` says whether it can still hurt; the blast sets `grenDead`.
    bool GrenadeCanHurt() const override { return alive; }
    void MarkGrenadeHit() override { grenDead = true; }

    /// Reflected fields and methods (scene files, the console, calls by name).
    static void Fields(Reflect<Target>& r);

  private:
    struct Pose {
        Ref<GameObject> object;
        Vector3 position;
        Quaternion rotation;
    };

    void SetUp();
    void Hurt(float amount, HitZone zone, const std::optional<HitPlace>& place);
    void ShedFeathers(HitZone zone, const std::optional<HitPlace>& place);
    void BeginLife();
    void EndLife();
    void KillingHit();
    void AwardKey(Entries& record);
    void SwitchKey(bool onOff);
    void EndKeyAndSoundTrackerStuff();
    void ReleaseSaucer();
    void NearingWarning();
    void HookUpIndicator();
    GameObject* ModelChild(int index) const;
    Sequence SinkAndRemove();
    Sequence ExplosionFailsafe();

    AliveCount aliveCount_;
    bool setUp_ = false;
    bool lifeStarted_ = false;
    bool diedThisLife_ = false;
    bool spaceLevel_ = false;
    float startHealth_ = 50;
    std::vector<Ref<Renderer>> flashing_;
    Ref<Collider> headHit_;
    std::vector<Pose> bonePoses_;
    std::vector<Pose> wingPoses_;
};

}  // namespace pb
