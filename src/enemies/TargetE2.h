#pragma once
#include <optional>
#include <vector>

#include "enemies/AliveCount.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "round/GrenadeTarget.h"
#include "round/HitReceiver.h"

namespace pb {

class Animator;
class Enemy2Controller;
class FeatherPuff;
class GameObject;
class MeshRenderer;
class Money;
class Player;
class Renderer;
class TargetIndicator;

/// The jumping chicken's hit target: 60 health, a hit flash that restarts with every hit, the
/// explosion every death ends in, the 25 s self-destruct that still pays, and its quick removal at
/// the player. Lives on the chicken's root (tag "Enemy2") with its Enemy2Controller; weapons,
/// blasts and the player reach it as its HitReceiver.
class TargetE2 : public HitReceiver, public GrenadeTarget {
  public:
    /// Seconds a jumping chicken lives before it blows itself up.
    static constexpr float kLifeSeconds = 25.0f;
    /// The self-destruct's damage.
    static constexpr float kSelfDestructDamage = 200;
    /// Straight-line distance to the player at which the nearing warning fires, metres.
    static constexpr float kWarnRange = 8.0f;
    /// Coins a jumper wearing the hat is worth.
    static constexpr int kHatDrop = 200;
    /// Seconds after activation before the off-screen indicator is hooked up.
    static constexpr float kIndicatorDelay = 1.0f;
    /// Seconds after the killing hit within which the explosion clip's event is expected; without
    /// one it explodes anyway (a clip without the event must not leave it standing).
    static constexpr float kExplosionEventTimeout = 3.0f;

    /// A target that counts itself in Player::aliveCountE2.
    TargetE2();

    float health = 60;        ///< back to its authored value (60) at every activation
    bool alive = true;        ///< false from the killing hit on
    int dropBase = 100;       ///< coins paid at death
    int dropMulti = 0;        ///< kept for scenes; nothing reads it
    Ref<Money> mon;           ///< the coin counter, found at creation
    Ref<Player> pl;           ///< the player, found at creation
    int rand = 0;             ///< kept for scenes; nothing reads it
    Ref<TargetIndicator> tg;  ///< on the same object
    Ref<Animator> ani;        ///< the model's animator (looked up when empty)
    /// The chicken's renderers; the own materials of the first two (body, head) flash when hit.
    std::vector<Ref<MeshRenderer>> rend;
    bool startFlash = false;             ///< kept for scenes; nothing reads it
    Color colorStart = Color::white;     ///< base colour of the flashing materials at each activation
    Color colorEnd = Color::red;         ///< kept for scenes; nothing reads it
    Ref<Enemy2Controller> ec2;           ///< on the same object
    float fadeInTime = 0.5f;             ///< hit flash rise (0.1 a frame)
    float fadeOutTime = 1.0f;            ///< hit flash fall (0.1 a frame)
    Ref<GameObject> hatChild;            ///< the hat on the chicken's head
    Ref<GameObject> spaceSphere;         ///< space-helmet bubble (space level)
    bool hatDoubleCoin = false;          ///< wears the hat (hat coin burst, kHatDrop coins)
    Ref<GameObject> shadow;              ///< blob shadow, shown while the chicken stands on a point
    Ref<GameObject> hideChick;           ///< the object tagged "HideExploChick"; its source plays the warning
    AssetRef<AudioClip> targetWarning;   ///< nearing warning sound
    bool warnOnce = false;               ///< the nearing warning has fired this life
    bool explode = false;                ///< the blast of this life has gone off
    float autoDeathTime = kLifeSeconds;  ///< seconds left before the self-destruct
    bool autoDeadFinished = false;       ///< the self-destruct has struck this life
    Ref<FeatherPuff> featherPuff;        ///< feathers shed where a damaging hit lands

    /// Creation: finds its parts and the round's pieces, and takes back the pool's switch-on.
    void Awake() override;
    /// Activation starts a life (reset, the smoke, the hat, the indicator 1 s later).
    void OnEnable() override;
    /// Deactivation hides the shadow.
    void OnDisable() override;
    /// The nearing warning and the self-destruct clock.
    void Update() override;

    /// Damage from a weapon, blast, train or the self-destruct; kills once when health reaches 0.
    void TakeDamage2(float amount);
    /// Removal without reward (reached the player, end-of-round wipe); `count` lowers the alive counter.
    void QuickDie(bool count) override;
    /// Hit routing: TakeDamage2, with the feathers where the shot struck.
    void TakeHit(float amount, HitZone zone, const std::optional<HitPlace>& place) override;
    /// The end-of-round wipe: QuickDie(true).
    void speedStopDie();
    /// The explosion clip's blow-up frame: the pooled "EnExplo", the body drops out of sight and
    /// 1 s later Die(). Once per death.
    void Explode();
    /// The explosion clip's second event; nothing to do.
    void FixPose();
    /// The death's bookkeeping: counters, coins (unless boss mode), and the object goes. Once a life.
    void Die();

    /// Whether this life still counts in Player::aliveCountE2.
    bool countedAlive() const { return aliveCount_.counted(); }

    /// A grenade blast hurts (and marks) it while `alive`.
    bool GrenadeCanHurt() const override { return alive; }

    /// Reflected fields and methods (scene files, the console, calls by name).
    static void Fields(Reflect<TargetE2>& r);

  private:
    void SetUp();
    void KillingHit();
    void NearingWarning();
    void HookUpIndicator();
    void ShedFeathers(const std::optional<HitPlace>& place);
    Sequence ExplosionFailsafe();

    AliveCount aliveCount_;
    bool setUp_ = false;
    bool diedThisLife_ = false;
    bool spaceLevel_ = false;
    float startHealth_ = 60;
    std::vector<Ref<Renderer>> flashing_;
    SequenceHandle flash_;
};

}  // namespace pb
