#pragma once
#include <vector>

#include "enemies/AliveCount.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "round/GrenadeTarget.h"
#include "round/HitReceiver.h"

namespace pb {

class Animator;
class Enemy4Controller;
class FeatherPuff;
class GameObject;
class MeshRenderer;
class Money;
class NavMeshAgent;
class Player;
class Renderer;
class TargetIndicator;

/// The big chicken's hit target: 500 health, one stagger (a 1.1 s halt; frozen when it ends, it
/// stays still until the ice breaks) the first time health drops below half, and a heavy death (the death
/// clip, 7 s on the ground, then it sinks away). Lives on the big chicken's root (tag "Enemy4"); weapons,
/// blasts and the player reach it as its HitReceiver. Its legs, voice and crash are the Enemy4Controller next
/// to it. CONTRACT: the public operations below are used by other systems; keep their signatures.
class TargetE4 : public HitReceiver, public GrenadeTarget {
  public:
    /// Health at every activation.
    static constexpr float kStartHealth = 500;
    /// The stagger comes the first time health falls below this.
    static constexpr float kStaggerBelow = 250;
    /// Seconds the stagger halts it.
    static constexpr float kHurtHalt = 1.1f;
    /// Path length to the player at which the nearing warning fires, metres.
    static constexpr float kWarnRange = 7.0f;
    /// Coins it is worth; with the hat bonus; in endless mode.
    static constexpr int kDrop = 300, kHatDrop = 600, kEndlessDrop = 300;

    /// A target that counts itself in Player::aliveCountE4.
    TargetE4();

    float health = kStartHealth;          ///< refilled at every activation
    int dropBase = kDrop;                 ///< coins paid at death
    bool alive = true;                    ///< false from the killing hit on
    Ref<TargetIndicator> tg;              ///< on the same object
    Ref<Player> pl;                       ///< the player, found at creation
    Ref<NavMeshAgent> nav;                ///< the path-finding agent (looked up)
    Ref<Money> mon;                       ///< the coin counter, found at creation
    Ref<Enemy4Controller> ec;             ///< on the same object
    Ref<GameObject> plusEffect;           ///< a saucer's healing effect (never used on this kind)
    Ref<GameObject> tophatChild;          ///< the top hat worn with the hat bonus
    Ref<GameObject> hideChick;            ///< the object tagged "HideExploChick"; plays the warning
    Ref<GameObject> ufo;                  ///< a saucer (never chooses this kind)
    std::vector<Ref<MeshRenderer>> rend;  ///< renderers whose own materials flash when hit
    Ref<GameObject> boxColliderParent;    ///< the hit boxes, shown at activation, hidden at death
    Ref<GameObject> boxColliderChild;     ///< kept for the scenes
    AssetRef<AudioClip> targetWarning;    ///< nearing warning sound
    Ref<Animator> ani;                    ///< the model's animator (looked up)
    Color colorStart = Color::white;      ///< base colour of the flashing materials
    Color colorEnd = Color::red;          ///< kept for the scenes
    bool ufoTargeted = false;             ///< a saucer has chosen it (never)
    bool ufoTargetReady = false;          ///< alive and walking
    float fadeInTime = 0.4f;              ///< hit flash rise (0.1 a frame)
    float fadeOutTime = 0.8f;             ///< hit flash fall (0.1 a frame)
    float len = 0;                        ///< path length to the player, last measured
    int rand = 0;                         ///< this life's roll, 0..99 (no further use)
    bool iconPaired = false;              ///< kept for the scenes
    bool beamed = false;                  ///< a saucer's beam (never)
    bool nextFlash = false;               ///< a hit flash is running
    bool hatDoubleCoin = false;           ///< wears the top hat
    bool warnOnce = false;                ///< the nearing warning has fired this life
    bool goingDownDead = false;           ///< the body sinks (2 m/s)
    bool hurtOnce = false;                ///< the stagger has come this life
    Ref<GameObject> spaceSphere;          ///< kept for the scenes
    Ref<GameObject> shadow;               ///< blob shadow
    Ref<FeatherPuff> featherPuff;         ///< feathers shed where a damaging hit lands

    /// Creation: finds its parts and the round's pieces, takes back the pool's switch-on count.
    void Awake() override;
    /// Activation starts a life: full health, hit boxes on, the hat bonus.
    void OnEnable() override;
    /// Deactivation: the dead pose is let go and the agent is back on for the next spawn.
    void OnDisable() override;
    /// The nearing warning and the sinking body.
    void Update() override;

    /// Damage from a weapon, blast, train or the console: the stagger once below 250, death at 0.
    void TakeDamage4(float amount);
    /// Hit routing: feathers where the shot struck (or at the struck zone), then TakeDamage4 (the
    /// head and the body differ only in the amount).
    void TakeHit(float amount, HitZone zone, const std::optional<HitPlace>& place) override;
    /// Removal without reward (reached the player, end-of-round wipe); `count` lowers the alive
    /// counter (never below 0).
    void QuickDie(bool count) override;
    /// The end-of-round wipe: QuickDie(true).
    void speedStopDie();
    /// Shows or hides the hit boxes (`boxColliderParent`).
    void CollidersActive(bool onOff);
    /// Length of the agent's path from here to `targetPosition` (the straight distance when the
    /// agent is off or finds no path).
    float CalculatePathLength(Vector3 targetPosition);
    /// The death's bookkeeping: the dead pose, counters, coins, the kill sound, sink and removal.
    void Die();

    /// Whether this life still counts in Player::aliveCountE4.
    bool countedAlive() const { return aliveCount_.counted(); }

    /// A grenade blast hurts (and marks) it while `alive`.
    bool GrenadeCanHurt() const override { return alive; }

    /// Reflected fields and methods (scene files, the console, calls by name).
    static void Fields(Reflect<TargetE4>& r);

  private:
    void SetUp();
    void BeginLife();
    void KillingHit();
    void NearingWarning();
    void HookUpIndicator();
    void ShedFeathers(HitZone zone, const std::optional<HitPlace>& place);
    Sequence HurtHalt();
    Sequence SinkAndRemove();

    AliveCount aliveCount_;
    bool setUp_ = false;
    bool lifeStarted_ = false;
    bool diedThisLife_ = false;
    std::vector<Ref<Renderer>> flashing_;
};

}  // namespace pb
