#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"
#include "round/LauncherEvent.h"

namespace pb {

class CameraShaker;
class Crosshair;
class GunGL;
class Player;

/// The grenade launcher's keeper, one per level scene (its shared instance is `Inst()`): the
/// launcher's heat in full mode and the start of full mode.
///
/// Heat: a grenade going off within `circleSize` of the player adds `heatRate` (the warning circle
/// around the player flashes); every frame while `overheatMode` and a launcher is in hand the heat
/// falls by `coolRate` a second and the launcher model takes the colour of `gradient` at the heat.
/// At 0.99 the launcher overheats (the overheat sound loops, a shot only clicks) until the heat is
/// down to 0.05. Five close blasts in quick succession lock it; it cools from 0.99 to 0.05 in about
/// 4.9 s.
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

    /// The live controller of the scene, or null.
    static ArmyBarrelChickController* Inst();

    /// Joins as the scene's live controller.
    void Awake() override;
    /// Level scene 1's closer circle; the boss flag.
    void Start() override;
    /// Shows the warning circle (0.5 larger in level scene 1).
    void OnEnable() override;
    void OnDisable() override;
    /// Leaves as the live controller.
    void OnDestroy() override;
    /// The heat step.
    void Update() override;

    /// `bonuss` false: full mode (the launcher chosen): the launcher in hand at its shooting pose,
    /// the other weapons put away. True: the army-chicken event for this round.
    void StartGLBonusOrFull(bool bonuss);
    /// The heat's colour at `h` (0..1) along `gradient` (white without one).
    Color HeatColor(float h) const;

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
    void ShowIndicators(bool on) override;

    static void Fields(Reflect<ArmyBarrelChickController>& r);

  private:
    void ClearOverheat();
    void PlaceWarningCircle();
    void LinkScene();
    Player* ThePlayer();
    Sequence Shakes();

    Vector3 ringScale_ = Vector3::one;
    bool ringGrown_ = false;
};

}  // namespace pb
