#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "round/Weapon.h"
#include "weapons/HitRouting.h"

namespace pb {

class CameraShaker;
class Crosshair;
class GunKick;
class OverheatBar;
class WaveSpawner;
struct RaycastHit;

/// The machine gun, the default weapon: fires at `fireRate` while the fire button is held, one
/// ray per shot from the camera through the screen centre, routed to the hit target by tags
/// (HitRouting). Every shot adds heat to the shared OverheatBar heat; while the bar reports a
/// lock-out the gun only clicks, at the same rate, adding no heat.
///
/// Timing uses scaled game time, so slow motion slows the gun: a shot fires in the first frame
/// in which the game time has reached `nextTimeToFire`, which each shot or click sets to
/// now + 1 / `fireRate`.
/// CONTRACT: the public operations and fields below are used by other systems; keep them.
class Gun : public Weapon {
  public:
    /// Hold length that finishes the fire tutorial, seconds of game time.
    static constexpr float kTutorialHold = 0.5f;
    /// Shot sound source volume (0..1).
    static constexpr float kShotVolume = 0.215f;
    /// Volume scale of the hit sounds.
    static constexpr float kHitVolumeScale = 0.7f;
    /// Fire rate of a fresh game, shots per second.
    static constexpr float kBaseFireRate = 5.5f;

    int freezeDetect = 0;   ///< layer mask the ray passes through; layers 2 and 22 are added at start
    float damageHat = 35;   ///< the peeking big chick's hat box
    float damageBoss = 10;  ///< boss base damage; a boss hit deals damageBoss - 2
    float damage = 11;      ///< a running chicken's body
    float damageH = 11;     ///< head hits; also saucers and big chickens
    float damageB = 15;     ///< barrel chickens, TNT barrels and army chickens
    float damageE2 = 10;    ///< a type-2 chicken's body
    float range = 100;      ///< length of the ray, metres
    float fireRate = kBaseFireRate;                 ///< shots per second (from the save record's "frNew")
    float impactForce = 30;                         ///< carried; no shot pushes anything
    float heatValue = 0.08f;                        ///< heat added per shot
    std::vector<AssetRef<AudioClip>> shots;         ///< shot sounds, one chosen at random per shot
    std::vector<AssetRef<AudioClip>> shotsUpgrade;  ///< the upgraded shot sounds
    AssetRef<AudioClip> click;                      ///< dry click while overheated
    AssetRef<AudioClip> shootClip;                  ///< the clip last chosen
    Ref<Animator> upgradeMuzFlash;     ///< upgraded muzzle flash, bool parameter "UpgradeShotBool"
    AssetRef<AudioClip> GHit;          ///< flesh hit sound
    AssetRef<AudioClip> ElectricHit;   ///< TNT barrel hit sound
    Ref<AudioSource> shotSource;       ///< plays shots and clicks
    Ref<AudioSource> source2;          ///< plays hit sounds
    Ref<OverheatBar> o;                ///< the heat display and lock-out flag
    Ref<Crosshair> ch;                 ///< hit markers
    Ref<CameraShaker> cs;              ///< shake per shot
    Ref<GunKick> kick;                 ///< the model's recoil per shot (empty: one on the gun's object)
    Ref<Camera> fpsCam;                ///< origin and direction of the ray (empty: the camera above the gun)
    Ref<ParticleSystem> muzzleFlash;   ///< plain muzzle flash
    Ref<ParticleSystem> muzzleFlash2;  ///< upgraded muzzle flash
    Ref<MeshRenderer> muzRen;          ///< upgraded muzzle mesh, shown while the button is held
    float nextTimeToFire = 0;          ///< game time before which no further shot fires
    bool UpgradedWeapon = false;       ///< upgraded look and sound
    bool buttonPressed = false;        ///< the fire button is held
    bool fireTutListen = false;        ///< the fire tutorial waits for a 0.5 s hold
    float tutFireTimer = 0;            ///< length of the current hold while listening, seconds
    Ref<WaveSpawner> wp;               ///< the round controller (told of the tutorial by event)
    bool inTut = false;                ///< the tutorial screen is open: shots add no heat

    /// LoadSceneStart, then `freezeDetect` gains layers 2 and 22.
    /// Listens to the round: PLAY with the fire tutorial, the tutorial screen.
    void Awake() override;
    void Start() override;
    /// The fire tutorial's hold, then the firing loop.
    void Update() override;
    /// A gun switched off while held stops firing.
    void OnDisable() override;

    /// CheckUpgrade, then the fire rate from the save record ("frNew").
    void LoadSceneStart();
    /// Fire button pressed (the player's fire routing, the tutorial). With the upgraded weapon it
    /// also switches the upgraded muzzle flash ("UpgradeShotBool") and mesh on.
    void OnPointerDownDupe();
    /// Fire button released; with the upgraded weapon the upgraded muzzle flash and mesh go off.
    void OnPointerUpDupe();
    /// Turns the upgraded look on at three or more bought fire-rate + cool-down levels ("rfLvl" +
    /// "ohLvl" > 2); never turns it off.
    void CheckUpgrade();
    /// Re-reads the fire rate from the save record ("frNew"); a missing value gives 5.5.
    void UpdateFireRate();
    /// The endless-mode damages (35, 30, 30, 15, 20 for hat, body, head, B, type 2).
    void ChangeGunToInfinitMode();

    // --- The weapon in hand (number 0) ----------------------------------------------------------
    int WeaponNumber() const override { return 0; }
    /// OnPointerDownDupe / OnPointerUpDupe.
    void FirePress() override;
    void FireRelease() override;
    /// Shows or hides the heat bar (`o`'s object).
    void ShowControls(bool on) override;
    /// ChangeGunToInfinitMode.
    void ChangeToInfiniteMode() override;
    /// `fireTutListen`.
    bool ListensForTutorial() const override { return fireTutListen; }
    /// `UpgradedWeapon`.
    bool Upgraded() const override { return UpgradedWeapon; }
    /// UpdateFireRate, the heat bar's cool-down (`o`), then CheckUpgrade.
    void UpgradesBought() override;
    /// One shot now: sound, muzzle flash, shake, kick, heat, then the ray with its impact and damage.
    /// The firing loop calls it while the button is held and the gun is not overheated.
    void Shoot();
    /// The damages the hit routing deals for this gun's numbers (the boss gets damageBoss - 2).
    HitRouting::Damages Damages() const;

    /// Reflected fields (scene files, console) and the callable operations above.
    static void Fields(Reflect<Gun>& r);

  private:
    void PlaceImpact(const RaycastHit& hit);
    void DryClick();

    HitRouting routing_;
};

}  // namespace pb
