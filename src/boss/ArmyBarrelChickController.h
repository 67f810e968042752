#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"
#include "round/LauncherEvent.h"

namespace pb {

class CameraShaker;
class Crosshair;
class GunGL;
class Player;
class WaveSpawner;
class armyBarrelChick;

/// The grenade launcher's keeper, one per level scene (its shared instance is `Inst()`): the
/// launcher's heat in full mode and the start of full mode.
///
/// Heat: a grenade going off within `circleSize` of the player adds `heatRate` (the warning circle
/// around the player flashes); every frame while `overheatMode` and a launcher is in hand the heat
/// falls by `coolRate` a second and the launcher model takes the colour of `gradient` at the heat.
/// At 0.99 the launcher overheats (the overheat sound loops, a shot only clicks) until the heat is
/// down to 0.05. Five close blasts in quick succession lock it; it cools from 0.99 to 0.05 in about
/// 4.9 s.
///
/// The army-chicken event (rounds with another weapon, outside the boss level): after a completed
/// wave (2 to 6 s later, once in six) or now and then in endless mode (every 5 to 29 s) the army
/// chicken rises out of a free barrel spot under its warning light; 3 s of steady light and 2 s of
/// blinking later it escapes. Shot, it drops a launcher part that floats to the part display
/// ("glParts" in the save record, 0 to 3). The third part starts the hand-over: the game freezes
/// (time scale 0), the part display flies to the centre, a white flash, the launcher model swings
/// into place — all in real time — then the bonus launcher (5 grenades) is in hand and the game runs
/// again. Its last grenade brings the player's own weapon back (StopBonusGL). An appearance is
/// followed by a cool-off of 30 to 79 s; the hand-over and the bonus are cool-off too.
/// CONTRACT: the public operations and fields below are used by other systems; keep them.
class ArmyBarrelChickController : public LauncherEvent {
  public:
    /// Heat from which the launcher is overheated, and to which it must cool.
    static constexpr float kOverheatAt = 0.99f;
    static constexpr float kCooledAt = 0.05f;
    /// Level scene 1's closer circle and its larger warning ring.
    static constexpr float kLevel1CircleSize = 3.1f;
    static constexpr float kLevel1RingGrowth = 0.5f;
    /// The warning circle lies this far under the player's view (when no ground is found), and
    /// this far above the ground.
    static constexpr float kEyeHeight = 1.7f;
    static constexpr float kRingLift = 0.04f;

    // --- Launcher heat and full mode ----------------------------------------------------------
    float heat = 0;                           ///< 0 cold … 1 full
    float heatRate = 0.21f;                   ///< heat added per close blast
    float coolRate = 0.19f;                   ///< heat lost per second
    float multiplier = 1;                     ///< scales the logged closeness of a blast
    float circleSize = 2.5f;                  ///< a blast closer than this heats the launcher
    bool overheatMode = false;                ///< the heat is in use
    bool gunTime = false;                     ///< a launcher is in hand
    bool activeOverheat = false;              ///< the launcher is overheated
    bool trigHeatSound = false;               ///< the overheat sound was started in this overheat
    Ref<GameObject> OHSound;                  ///< the overheat sound (active while overheated)
    Ref<Renderer> modelMat;                   ///< the launcher model's part coloured by the heat
    std::vector<Color> gradient;              ///< the heat's colours, evenly spread from cold to full
    Ref<GameObject> warnCicle;                ///< the warning circle around the player (shown while active)
    Ref<Animator> warnCircleAnim;             ///< its animator: trigger "warn"
    Ref<AudioSource> OutsideArmyChickSource;  ///< event and launcher sounds
    AssetRef<AudioClip> handleSound;          ///< the launcher's handle
    AssetRef<AudioClip> handleSound2;         ///< the overheated click
    Ref<CameraShaker> css;                    ///< the impact shake
    Ref<Player> pl;                           ///< the player (empty: the round's)
    bool boss = false;                        ///< the boss level (set at the first frame)
    bool bonus = false;                       ///< the army-chicken event runs in this round
    bool coolOff = false;                     ///< no army chicken may appear
    Ref<Crosshair> crosshairScript;           ///< the crosshair (hit markers, the launcher's sprite)
    Ref<GunGL> gunGL;                         ///< the launcher
    Ref<GameObject> fullGunModel;             ///< the launcher's model
    Vector3 fullGunModelShootPos;             ///< the model's shooting position (local)
    Vector3 fullGunModelShootRot;             ///< the model's shooting angles (local, degrees)

    // --- The army-chicken event ----------------------------------------------------------------
    /// Rise speed of the army chicken, the hiding point's depth under its spot.
    static constexpr float kRiseSpeed = 8;
    static constexpr float kHideDepth = 1;
    /// The hand-over: the part display's speed (canvas units a second) and its scale at the centre.
    static constexpr float kDisplaySpeed = 600;
    static constexpr float kDisplayScale = 3.5f;
    /// The model's turn (degrees a second) and moves (units a second) of the hand-over.
    static constexpr float kModelTurn = 120.9f;
    static constexpr float kModelDown = 0.7f;
    static constexpr float kModelUp = 0.9f;
    /// The crosshair's scale with the bonus launcher.
    static constexpr float kBonusCrossScale = 0.76f;

    Ref<GameObject> ArmyChick;             ///< the army chicken (one, reused)
    std::vector<Ref<GameObject>> la;       ///< light candidates: children of "G1" from index 3 on
    std::vector<Ref<GameObject>> lights;   ///< the warning light of each barrel spot
    std::vector<Ref<Animator>> animParts;  ///< the three part icons: trigger "squish"
    Ref<GameObject> UiGlIndicator;         ///< the part display: children 0-2 frame, 3-5 slots
    Ref<GameObject> UiGlAmmoIndicator;     ///< the bonus launcher's grenade display
    Ref<AudioSource> cs;                   ///< the interface click source (the end sound)
    Ref<Animator> UiGlIndicatorAnim;       ///< the part display: trigger "InPos"
    Vector3 UiGlIndicator_OriginPoint;     ///< where the part display returns to (anchored)
    Vector3 UiGlIndicator_OriginScale = Vector3::one;
    Ref<WaveSpawner> ws;       ///< the barrel spots and their occupants
    Ref<armyBarrelChick> abc;  ///< the army chicken's script
    AssetRef<AudioClip> jingle2, hitSciFi, gunPartUISound, looseSound, uiCenterSound, electric;
    std::vector<Vector3> slotForRandomChoose;  ///< free barrel spots of the current check
    Vector3 pos, target, targetDown;           ///< chosen spot; rise target; hiding point
    bool riseChick = false;                    ///< the army chicken is rising
    int keepNumPosOfArray = -1;                ///< the spot in use
    Ref<GameObject> partFloatingHolder;        ///< the floating part just made
    bool moveUiToCenter = false;               ///< the part display is flying to the centre
    std::vector<Ref<GameObject>> muz;          ///< weapons' muzzles, hidden during the hand-over
    Ref<GameObject> centerUIPartsTarget;       ///< the centre point
    Ref<GameObject> coverEverythingObj;        ///< full-screen cover during the hand-over
    Ref<GameObject> glBonusCompleteParticle1, glBonusCompleteParticle2;
    Ref<GameObject> glBonusCompleteWhiteFlash;  ///< the white flash: trigger "flash"
    Ref<GameObject> shootBtnObj;                ///< the fire button
    bool fullGunModelTransition = false;        ///< the model is moving into place
    bool gunDownMove = false;                   ///< it is first moving down
    Vector3 gunDownPos, fullGunModelSidePos;    ///< the model's lowered and side positions (local)
    Vector3 fullGunModelOriginPos;              ///< the model's starting pose (local)
    Quaternion fullGunModelOriginRot;
    Vector3 v3Current;   ///< the model's angles during the move
    int saveWepNum = 0;  ///< the weapon to return to
    int num = 0;         ///< free spots found by the last check
    bool dead = false;   ///< the round has ended (the end screen opened)

    /// The live controller of the scene, or null.
    static ArmyBarrelChickController* Inst();
    /// Parts held ("glParts" of the save record), kept to 0..3 (a damaged record is read as the
    /// nearest of those and says so in the log).
    static int PartsHeld();
    /// One more part held (at most 3), saved.
    static void AddPart();

    /// Joins as the scene's live controller.
    void Awake() override;
    /// Level scene 1's closer circle; the boss flag.
    void Start() override;
    /// Shows the warning circle (0.5 larger in level scene 1).
    void OnEnable() override;
    void OnDisable() override;
    /// Leaves as the live controller.
    void OnDestroy() override;
    /// The heat step; the army chicken's rise; the hand-over's moves (real time).
    void Update() override;

    /// `bonuss` false: full mode (the launcher chosen): the launcher in hand at its shooting pose,
    /// the other weapons put away. True: the army-chicken event for this round.
    void StartGLBonusOrFull(bool bonuss);
    /// The heat's colour at `h` (0..1) along `gradient` (white without one).
    Color HeatColor(float h) const;

    /// A chance of an army chicken: once in six, outside a cool-off, before the round's end and with
    /// fewer than three parts, on a free barrel spot.
    void CheckArmyChickWave();
    /// A floating part reached the display: its icon fills; the third starts the hand-over.
    void RegisterPart();
    /// The hand-over's steps, called by the display's and the flash's clips.
    void StartNextPartComplete();
    void FlashPoint();
    void FlashFade();
    /// The round ended (the end screen opened): no more army chickens, and a bonus launcher still in
    /// hand gives the chosen weapon back in the record.
    void MarkRoundEnded();
    /// The spot in use: its light off (its blinking stopped), and freed once the chicken has sunk.
    void SpotLightOff();
    void FreeSpot();
    /// The army chicken's sounds played on the event's source.
    void PlayHitSound();
    void PlayLooseSound();
    /// Whether the hand-over is under way (from the third part to the bonus launcher in hand).
    bool HandOverRunning() const { return handOver_; }

    // --- LauncherEvent -------------------------------------------------------------------------
    bool Overheated() const override { return activeOverheat; }
    bool BossLevel() const override { return boss; }
    void CompareBombDistToPlayer(const Vector3& bomb) override;
    /// Two to five camera shakes 0.1 s apart (only while a launcher is in hand).
    void DoShake() override;
    /// The crosshair's red marker.
    void SendHitHair() override;
    void PlayHandleSound(bool overheated) override;
    void StopBonusGL() override;
    void CheckIfCanBonusGun() override;
    void TriggerDelay() override;
    void ShowIndicators(bool on) override;

    static void Fields(Reflect<ArmyBarrelChickController>& r);

  private:
    void ClearOverheat();
    void PlaceWarningCircle();
    void LinkScene();
    Player* ThePlayer();
    Sequence Shakes();
    void StartEvent();
    void AssignLights();
    void ShowHeldParts();
    void Play(const AssetRef<AudioClip>& clip, float volume = 1, float pitch = 1);
    void SetLight(int spot, bool on);
    void MoveDisplay(float dt);
    void MoveModel(float dt);
    void StartBonusGL();
    void GiveWeaponBack();
    Sequence AssignLightsLater();
    Sequence EndlessChecks();
    Sequence CheckLater();
    Sequence CoolOff();
    Sequence LightSequence(int spot);
    Sequence HandOver();
    Sequence ModelMoveLater();
    Sequence EndSounds();

    Vector3 ringScale_ = Vector3::one;
    bool ringGrown_ = false;
    bool listening_ = false;
    bool handOver_ = false;    ///< the hand-over runs (third part until the bonus launcher)
    bool weaponLent_ = false;  ///< "WeaponActive" is 0 in the record for the bonus launcher
    bool modelUp_ = false;     ///< the model's move reached its lowered point
    Vector3 displayGoal_;      ///< the part display's anchored position at the centre
    SequenceHandle lightSeq_;
    SequenceHandle endless_;
};

}  // namespace pb
