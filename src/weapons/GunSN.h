#pragma once
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "persist/UpgradeMinimums.h"
#include "round/ScopedWeapon.h"
#include "weapons/HitRouting.h"

namespace pb {

class CameraShaker;
class Crosshair;
class GunKick;
class OverheatBar;
struct RaycastHit;

/// The sniper rifle (weapon number 1): one hard-hitting shot at a time while the fire button is
/// held, at `fireRateSN` shots per second, one ray along the camera's view routed by the rifle's
/// own table (HitRouting::SniperTable). It adds no heat and never clicks.
///
/// The player's zoom eases `fireRateSN` between `originalRate` (the saved "frsnNew") and
/// `doubleRate` (twice that, during a power zoom). Timing uses scaled game time, so at time scale
/// 0.5 with the doubled rate the rifle fires as many shots per real second as unzoomed.
///
/// Each shot leaves its own impact effect (removed after 2 s) and bullet hole (removed after 1 s)
/// at the hit point; the pool's bullets marked for the rifle are never activated.
/// CONTRACT: the public operations and fields below are used by other systems; keep them.
class GunSN : public ScopedWeapon {
  public:
    /// Shot source volume of the upgraded shot.
    static constexpr float kShotVolume = 0.215f;
    /// Volume scale of the plain shot (the source's volume stays as it is).
    static constexpr float kPlainShotScale = 0.15f;
    /// Volume scale of the hit sound.
    static constexpr float kHitVolumeScale = 0.7f;
    /// Fire rate of a fresh game, shots per second (the round start raises "frsnNew" to it).
    static constexpr float kBaseFireRate = UpgradeMinimums::kSniperRate;
    /// How long a shot's impact effect and bullet hole stay, seconds of game time.
    static constexpr float kImpactSeconds = 2.0f;
    static constexpr float kHoleSeconds = 1.0f;

    int freezeDetect = 0;   ///< layer mask the ray passes through; layers 2 and 22 are added at start
    float damageBoss = 25;  ///< base for boss, saucer and TNT damage
    float damageHat = 65;   ///< a big chicken's hat box
    float damageSN = 100;   ///< running chickens' bodies and big chickens
    float damageHSN = 110;  ///< head hits (running chicken, type-2 chicken)
    float damageBSN = 150;  ///< barrel chickens and army chickens
    float damageE2SN = 50;  ///< a type-2 chicken's body
    float rangeSN = 200;    ///< length of the ray, metres
    float fireRateSN = kBaseFireRate;                 ///< current shots per second (eased by the zoom)
    float heatValue = 0.05f;                          ///< carried; the rifle adds no heat
    std::vector<AssetRef<AudioClip>> shotsSN;         ///< plain shot sounds, one chosen at random
    std::vector<AssetRef<AudioClip>> shotsUpgradeSN;  ///< upgraded shot sounds
    AssetRef<AudioClip> shootClipSN;                  ///< the clip last chosen
    AssetRef<AudioClip> GHit;                         ///< hit sound
    AssetRef<AudioClip> click;                        ///< carried; the rifle never clicks
    Ref<AudioSource> shotSourceSN;                    ///< plays the shots
    Ref<AudioSource> source2SN;                       ///< plays the hit sounds
    Ref<Crosshair> ch;                 ///< hit markers and the scoped look (empty: the player's crosshair)
    Ref<CameraShaker> cs;              ///< shake per shot
    Ref<GunKick> kick;                 ///< the model's recoil per shot (empty: one on the rifle's object)
    Ref<Camera> fpsCam;                ///< origin and direction of the ray (empty: the camera above)
    Ref<ParticleSystem> muzzleFlash;   ///< plain muzzle flash
    Ref<ParticleSystem> muzzleFlash2;  ///< upgraded muzzle flash
    Ref<Animator> upgradeMuzFlash;     ///< carried
    Ref<OverheatBar> o;                ///< carried
    Ref<MeshRenderer> muzRen;          ///< carried
    AssetRef<Template> impactEffect;   ///< plain impact effect
    AssetRef<Template> impactEffect2;  ///< upgraded impact effect
    AssetRef<Template> bulletHoleGraphic;  ///< bullet hole (up axis along the surface normal)
    float nextTimeToFire = 0;              ///< game time before which no further shot fires
    bool UpgradedWeaponSN = false;         ///< upgraded sound, flash and impact
    bool buttonPressedSN = false;          ///< the fire button is held
    float doubleRate = 2 * kBaseFireRate;  ///< fire rate during a power zoom
    float originalRate = kBaseFireRate;    ///< the saved fire rate
    Ref<GameObject> controls;              ///< the rifle's HUD (scope and slow-motion buttons, the meter)
    Ref<GameObject> scopeSurround;         ///< the scope's dark surround (sized with the crosshair)

    /// LoadSceneStart, then `freezeDetect` gains layers 2 and 22.
    void Start() override;
    /// The firing loop.
    void Update() override;
    /// Keeps the crosshair's drop shadow and the scope's surround at the size the player's zoom
    /// eases the crosshair image to.
    void LateUpdate() override;
    /// A rifle switched off while held stops firing.
    void OnDisable() override;

    /// CheckUpgradeSN, then the rates from the save record (UpdateFireRateSN).
    void LoadSceneStart();
    /// `fireRateSN` = `originalRate` = "frsnNew", `doubleRate` = twice that (a record below the
    /// round start's minimum, 1.3, fires at the minimum).
    void UpdateFireRateSN();
    /// Turns the upgraded look on when "chLvl" + "rfsnLvl" > 1; never turns it off.
    void CheckUpgradeSN();
    /// The sniper fire button's own press and release.
    void PressSN();
    void ReleaseSN();
    /// One shot now: sound, flash, shake, kick, then the ray with its impact and damage.
    void Shoot();
    /// The damages the hit routing deals for the rifle's numbers.
    HitRouting::Damages Damages() const;

    // --- The weapon in hand (number 1) ----------------------------------------------------------
    int WeaponNumber() const override { return 1; }
    void FirePress() override;
    void FireRelease() override;
    /// Shows or hides `controls`; with the rifle in hand the scope is released first
    /// (Player.ZoomPressedUpNormal).
    void ShowControls(bool on) override;
    /// The rifle has no endless-mode form.
    void ChangeToInfiniteMode() override {}
    bool Upgraded() const override { return UpgradedWeaponSN; }
    /// UpdateFireRateSN, the meter's UpdateChargeBar, then CheckUpgradeSN.
    void UpgradesBought() override;

    // --- The scope, as the player's zoom drives it ----------------------------------------------
    float FireRate() const override { return fireRateSN; }
    void SetFireRate(float rate) override { fireRateSN = rate; }
    float OriginalRate() const override { return originalRate; }
    float DoubleRate() const override { return doubleRate; }
    void ShowScopedCrosshair(bool scoped) override;

    static void Fields(Reflect<GunSN>& r);

  private:
    Crosshair* Cross();
    void PlaceImpact(const RaycastHit& hit);
    void SetCrossSprite(const std::string& sprite, bool shadow);

    HitRouting routing_{HitRouting::SniperTable()};
};

}  // namespace pb
