#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/core/Sequence.h"
#include "platform/core/Template.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "round/BossLink.h"

namespace pb {

class Animator;
class AudioSource;
class BossEnvironmentController;
class EffectTimeControllerScript;
class GameObject;
class Image;
class ParticleSystem;
class Renderer;
class Slider;
class Transform;
class WaveSpawner;

/// The giant chicken of the boss level. One health pool on a bar, four levels (3, 2, 1, 0): each
/// time health falls through a quarter it is hurt, gets faster and ends the change with a vomit
/// that sets off a spike of running chickens. Between attacks it idles, then pecks (two TNT
/// barrels parachute to the pillars beside it), pops up to fire eye lasers (shooting the charging
/// eye cancels the shot) or vomits. Saucers beam health into it below half health. The clips of
/// its animator pace the fight: they call the *AnimEvent handlers with set numbers, and the
/// handlers answer with triggers, sounds and timed sequences. Its three hit boxes reach
/// TakeDamageBoss through BossHitTarget; eye hits count double.
class EnemyBossController : public BossLink {
  public:
    // The round and the arena.
    Ref<WaveSpawner> ws;                   ///< the round controller (found at start)
    Ref<GameObject> ms;                    ///< the music's object (tag "Music", found at start)
    Ref<BossEnvironmentController> bEnv;   ///< the arena's storm ("BossEnvironment")
    Ref<EffectTimeControllerScript> etcs;  ///< the eye laser

    // Health and levels.
    float bossMaxHealth = 1000;
    float bossCurrentHealth = 0;
    float bossDivider = 0;           ///< health per level: max / (level + 1)
    float bossLevelMultiplier = 4;   ///< 3, 2, 1, 0, −1 dead; one is taken off at start
    std::vector<Ref<Renderer>> mat;  ///< [0] glows before the laser; all flash red on hits
    Ref<GameObject> parentObj;       ///< moved for the laser pop-ups
    Ref<GameObject> SmackL, SmackR;  ///< wing-smack effects
    bool alive = true;
    float fadeInTime2 = 0.8f, fadeOutTime2 = 0.8f;  ///< red hit flash in and out
    Ref<Renderer> rend;                             ///< the body, source of `mat` when it is left empty
    bool nextFlash = false;                         ///< a hit flash runs
    Ref<Slider> bossBarSlider;                      ///< the health bar (tag "BossHealth", found)
    Ref<Image> bossBarFill;                         ///< its fill (tag "BossHealthFill", found)
    std::vector<Color> bossBarGradient;             ///< fill colour keys from empty (first) to full (last)
    Ref<Animator> bossAnimator;
    Ref<Animator> LPAnimator, RPAnimator;                        ///< the left and right pillars
    Ref<AudioSource> bossSource, environSource, environSource2;  ///< voice; arena; hits and effects
    AssetRef<AudioClip> singleBok, stretchBok, ufoBok, hurtBok, hurtMidBok, eyeHurt, laserUpBok, smack,
        wingThump, peckChargeBok, peckBok, punchEcho, heliPass, deathThump;
    std::vector<Ref<GameObject>> transArray;  ///< the laser pop-up spots

    // The fight's state.
    float randDifficultyRate = 0;      ///< seconds of the current idle
    bool lvlChangeCooldown = false;    ///< the vomit is barred (40 s after a vomit)
    bool eyeShotFreezeLaser = false;   ///< an eye charges: an eye hit cancels the laser
    bool eyeShotJustHitBoss = false;   ///< a laser was just cancelled by a hit
    int hurtTypeAnimation = 0;         ///< 0 none, 1 pillar, 2 eye, 3 level change
    bool midLevelHit = false;          ///< a level change happened during lasers
    float laserTime = 0;               ///< the laser freeze lasts laserTime + 1 s
    int randAttack = 0;                ///< 1 peck, 2 laser, 3 vomit
    int wasRandAttack = 0;             ///< 1 while a peck runs
    int randAttackHolder = 0;          ///< the attack drawn at the idle's start
    int randLaser = 0;                 ///< pop-up spot in use
    int randLaserTotal = 0;            ///< laser shots left
    int eyeChargeTime = 0;             ///< seconds of eye charge
    int laserUpSpeed = 40;             ///< pop-up rise, units per second
    bool laserUp = false;              ///< a pop-up rises
    bool dontRunLaserOnFinal = false;  ///< the laser attack is ending
    bool effectTrigger = false;        ///< start the eye charge when the rise ends
    Ref<GameObject> sparkEffectObj;
    Ref<ParticleSystem> sparkSys;
    Ref<ParticleSystem> vomSys, vomAltSys, healthPlusSys, thumpL, thumpR;
    bool waitForWaveSpike = false;                ///< the next idle is 11 s longer
    bool skyChange = false, skyExposure = false;  ///< the intro's sky transition
    Vector3 defaultPos;                           ///< where parentObj stands between laser attacks
    /// Its turn there (local Euler angles): the arena decides which way the boss must face.
    Vector3 defaultRot{0, -50.4f, 0};
    float emission = 0;       ///< eye-glow strength
    bool eyeColorUp = false;  ///< the glow rises
    float peckSpeed = 0.2f;   ///< animation speed while a peck charges
    int wingCount = 0;        ///< wings struck by pillars in this peck
    AssetRef<Template> tntObj;
    Ref<GameObject> TNTSpawnPoint, BarrelL, BarrelR;
    bool beamed1 = false, beamed2 = false, beamed3 = false;  ///< saucer n heals the boss
    float spikeLower = 0, spikeUpper = 0, spikeSpeed = 0;    ///< handed to the wave spike
    float spikeNum = 0;                                      ///< extra idle seconds
    std::vector<Ref<GameObject>> healthSpots;                ///< saucers' first spots
    Ref<GameObject> ufoEffectTarget, hiTarget;
    Ref<GameObject> vomWorldTargeter;
    Vector3 vomWorldAxis;
    Ref<GameObject> vomSysObject, vomSysObjectParent;
    Ref<GameObject> coinsFinal;  ///< the final coin shower
    bool altVom = false, altVomSwitch = false;
    bool justGotMidLevelHurt = false;  ///< a level-change hurt runs
    float tempMulti = 0;
    bool endPunches = false;         ///< the death punches are over
    bool rotateSkyAllowed = false;   ///< the sky turns with time
    bool downTime = false;           ///< below the floor after a cancelled laser
    bool playerDead = false;         ///< no further attack starts
    int a1Repeat = 0, a2Repeat = 0;  ///< the peck / laser chosen in a row
    bool GLMode = false;             ///< the grenade launcher is the weapon in hand
    int normVomCounter = 0;          ///< normal vomits shown

    /// Scene entry: the record's boss flags and the sky's starting look.
    void Awake() override;
    /// The round controller, the music and the level taken off; the revive listener.
    void Start() override;
    /// Rise, eye glow, safeguard, healing, sky.
    void Update() override;

    /// Play begins: full health on the bar, then the intro.
    void SetStart();
    /// Damage: `eye` 0 body, 1 left eye, 2 right eye (double), 3 pillar.
    void TakeDamageBoss(float amount, int eye);
    void PeckAnimEvent(int setting);
    void LaserAnimEvent(int setting);
    void VomitAnimEvent(int setting);
    void HurtAnimEvent(int hurtType);
    void DeathAnimEvent(int setting);
    /// The laser cancelled by a hit.
    void EyeHit();
    /// Bar and level after a change of health.
    void SetHealth();
    /// The idle (handle `idleWaitHandle`), stopping a running one first.
    void StartIdle();
    /// The boss level's current values (idle seconds, peck speed, laser times, spike).
    void DrawLevelValues();

    // BossLink
    void ufoOnOff(bool state, int ufoNum) override;
    bool Beamed(int ufoNum) const override;
    Transform* HealthSpot(int index) const override;
    Transform* HiTarget() const override;
    Transform* UfoEffectTarget() const override;
    void PillarFaller(bool isLeft) override;
    void PlayerDied() override;

    /// The trigger each level-0 step sets (and the death sets when a hit skipped it).
    static constexpr const char* kDeadTrig = "Dead_Trig";
    /// The arena's objects the boss links by name when the scene leaves them empty.
    static constexpr const char* kLeftPillar = "LeftPillar";
    static constexpr const char* kRightPillar = "RightPillar";
    static constexpr const char* kTntSpawnPoint = "TNTSpawnPoint";
    static constexpr const char* kBossEnvironment = "BossEnvironment";
    /// Where a sunk boss waits between pop-ups.
    static constexpr Vector3 kBelowArena{40, -55, -40};

    static void Fields(Reflect<EnemyBossController>& r);

  private:
    /// Starts `s` through `handle`, stopping the sequence it held first; only while enabled
    /// and active.
    void Restart(SequenceHandle& handle, Sequence s);
    /// Stops the handle's sequence (if any) and clears it.
    void Stop(SequenceHandle& handle);
    void Play(const Ref<AudioSource>& source, const AssetRef<AudioClip>& clip, float pitch,
              float volume) const;
    void Trigger(const Ref<Animator>& a, const char* name) const;
    void ResetTrig(const Ref<Animator>& a, const char* name) const;
    void SetSpeed(float speed) const;
    void LinkArena();
    void StartAttack();
    void PillarReset();
    void MakeBarrel(Ref<GameObject>& slot, bool left);
    void DetachVomit();
    void SetEmission(float e) const;
    void SetHealthBarColour() const;
    void ShowFor(const Ref<GameObject>& obj, float seconds);
    void Die();
    float ParentHeight() const;
    int Level() const { return static_cast<int>(bossLevelMultiplier); }
    void MusicCall(const char* method) const;

    Sequence SwitchRoundOff();
    Sequence Intro();
    Sequence Idle();
    Sequence LaserDown(bool end);
    Sequence LaserFreeze();
    Sequence Safeguard();
    Sequence HitFlashRun();
    Sequence After(float seconds, std::function<void()> fn);
    Sequence Punches();
    Sequence VomitSounds();

    SequenceHandle upWaitHandle, idleWaitHandle, downWaitHandle, downTimeSafeguardHandle;
    SequenceHandle cooldown_;  ///< the vomit's 40 s bar
    bool deadTrigSet_ = false;
    bool died_ = false;
};

}  // namespace pb
