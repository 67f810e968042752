#pragma once
#include <string>
#include <vector>

#include "enemies/AliveCount.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/math/Color.h"
#include "round/Freezable.h"
#include "round/GameNames.h"
#include "round/HitReceiver.h"
#include "round/SaucerSetUp.h"

namespace pb {

class Animator;
class AudioSource;
class BoxCollider;
class GameObject;
class MeshRenderer;
class Money;
class ParticleSystem;
class Player;
class Renderer;
class Target;
class WaveSpawner;

/// The flying saucer: a healer that never attacks. It picks a freshly spawned running chicken,
/// hovers exactly above it and beams it (the chicken heals past its normal maximum); without a
/// chicken it drifts towards its slot's path marker, which runs ahead of it along an animated
/// path. It is its own hit target (tag "Enemy3"): 500 health with a bar over the hull, a three-part
/// hit flash, 200 coins at death. The round controller creates it outright in a slot (no pool),
/// sets it up before its first frame (SaucerSetUp) and gets the slot back to cool down when it
/// dies; the saucer is then destroyed. A boss saucer flies the same way but heals the boss's
/// health spots instead, reaching the boss by its registered name until the boss exists.
/// Movement runs on the physics step, the beam fade and the watches every frame, the search
/// for a chicken once a second.
class Enemy3Controller : public HitReceiver, public SaucerSetUp, public Freezable {
  public:
    /// Height of the hover point over the followed chicken (over its local height inside a
    /// "LowZone": kLowHover).
    static constexpr float kHover = 1.8f;
    static constexpr float kLowHover = 1.0f;
    /// Marker animation speeds: held still, the saucer inside it, the saucer left it while following.
    static constexpr float kMarkerHold = 0.0f;
    static constexpr float kMarkerRun = 0.4f;
    static constexpr float kMarkerFollow = 0.12f;

    Enemy3Controller();

    Ref<GameObject> HealthBarParent;  ///< the bar over the hull; turns to face the player
    Ref<GameObject> HealthBarFill;    ///< its horizontal scale is health / maxHealth
    Ref<GameObject> lightEffect, visualEffects;
    std::vector<Ref<GameObject>> availableChicksArray;  ///< candidates found by the last search
    Ref<GameObject> targetedChick;                      ///< the chicken (or boss health spot) followed
    std::vector<Ref<GameObject>> availableChicksList;   ///< filtered candidates
    bool lowering = false;                              ///< inside a "LowZone": hover lower
    bool following = false;                             ///< follows targetedChick
    Ref<GameObject> endTarget;                          ///< the path marker a level saucer drifts to
    bool reachedPos = false;                            ///< hovers exactly above its chicken
    bool checkSwitch = false;                           ///< running chickens were present at the last look
    float minimum = 0;                                  ///< the beam cone's lowest opacity
    float maximum = 1;                                  ///< and its highest
    float speed2 = 5;                                   ///< beam fade rate
    float threshold = 1.4e-45f;                         ///< fade end tolerance (the smallest positive float)
    bool nextFlash = false;                             ///< a hit flash runs
    bool alive = true;
    float maxHealth = 500;
    float health = 500;
    float fadeInTime = 0.5f, fadeOutTime = 1.0f;  ///< hit-flash lengths (0.1 a frame)
    Color colorStart = Color::white, colorEnd = Color::red;
    int dropBase = 200;  ///< coins at death
    /// The three parts that flash: rend and rend3 glow white, rend2 (a glow shell) pulses its colour.
    Ref<MeshRenderer> rend, rend2, rend3;
    Ref<Money> mon;
    Ref<WaveSpawner> ws;
    Ref<Player> pl;
    bool faded = false;               ///< the beam cone is fading in
    bool chiBombHitFailsafe = false;  ///< the saucer has chosen a chicken at least once
    Ref<AudioSource> beam;            ///< beam sound
    Ref<AudioSource> parentSource;    ///< the hum
    Ref<Renderer> sprite;             ///< the beam cone
    Ref<GameObject> spriteObj;        ///< the beam cone's object; turns to face the camera
    bool NotUpSoon = false;           ///< just left a "LowZone"
    float speed = 6;                  ///< flying speed, metres per second
    bool bossTypeUfo = false;         ///< boss saucer
    std::string ufoEndTargetName;     ///< tag of endTarget
    int ufoBossNumber = 0;            ///< slot (1 to 3) of a boss saucer
    int ufoLevelEndTargetNumber = 0;  ///< slot (1 to 3) of a level saucer
    bool ufoBossIntroSayHi = false;   ///< boss saucer 2 greets first
    bool tempHiBool = false;          ///< the greeting has begun
    bool runOnce = false;
    Ref<ParticleSystem> Effect;  ///< a boss saucer's beam particles
    Ref<BoxCollider> box;        ///< the hit box
    Ref<Animator> anim;          ///< the model's animation (hover, beam)
    Ref<Animator> animUfo;       ///< the saucer's own animation (its lights)
    Ref<GameObject> iceCubeObj;  ///< shown while frozen
    bool iceCubeOnOff = false;   ///< frozen
    float holdSpeed = 0;
    float iceTimeLeft = 5;
    AssetRef<Template> shardBurst;  ///< made where the ice breaks
    float holdOldSpeed = 0;         ///< speed before the freeze
    std::vector<AssetRef<AudioClip>> shatters, freeze;
    AssetRef<AudioClip> shatterClip;
    Ref<AudioSource> iceSource;
    AssetRef<Template> wreck;  ///< the falling, spinning wreck shown where the saucer died

    /// The first frame: health, the boss or level set-up, the alive count, the player.
    void Start() override;
    /// Movement: the greeting, following and hovering, or drifting to the marker.
    void FixedUpdate() override;
    /// The health bar, the running-chicken watch, the beam fade, the ice countdown.
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    /// Destroyed alive (its scene is left): it no longer counts.
    void OnDestroy() override;

    /// Damage from a weapon, blast, the boss's laser; kills once when health reaches 0.
    void TakeDamage3(float amount);
    /// Hit routing: TakeDamage3.
    void TakeHit(float amount, HitZone zone, const std::optional<HitPlace>& place) override;
    /// Saucers never reach the player: nothing to remove.
    void QuickDie(bool count) override;
    /// Freeze bomb: a level saucer freezes, a boss saucer takes 100.
    void IcedChicken() override;
    /// Its freeze detector's tag.
    const char* FreezeDetectorTag() const override { return names::tag::kFreezeDetect3; }
    /// Finds the slot's path marker (ufoLevelEndTargetNumber) and holds it still.
    void setEndTarget();
    /// Picks a chicken to heal among the fresh running chickens no other saucer has chosen.
    void ChooseChicken();
    /// Starts another search loop.
    void InitiateChickCheck();
    /// The hum off (true) or on (false).
    void ShushUfoSound(bool yes);
    /// Freeze (true) or thaw (false).
    void IceOnOffVoid(bool on);
    /// The death's bookkeeping: coins, counters, the slot's cool-down, the chicken let go, destroyed.
    void Die();

    void SetUpLevelSaucer(int slot) override;
    void SetUpBossSaucer(int number, bool sayHi) override;
    /// `bossTypeUfo`.
    bool IsBossSaucer() const override { return bossTypeUfo; }

    /// Reflected fields and methods (scene files, the console, calls by name).
    static void Fields(Reflect<Enemy3Controller>& r);

  private:
    Sequence SearchLoop();
    Sequence Greeting();
    Sequence GlowShellPulse();
    void SetUpBoss();
    void Follow(float step);
    void Reached();
    /// The beam on or off (hovering exactly above the chicken): the cone fades, the model beams.
    void ShowBeam(bool on);
    void FadeBeam(float dt);
    /// Lets the chosen chicken go (its beam off, free for other saucers) when it is still ours.
    void ReleaseChick();
    Target* ChickTarget() const;
    Animator* MarkerAnimator() const;
    Component* Boss() const;
    void BossBeam(bool on);

    AliveCount aliveCount_;
    bool started_ = false;
    bool died_ = false;
    Ref<GameObject> boss_;
};

}  // namespace pb
