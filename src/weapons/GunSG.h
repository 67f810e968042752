#pragma once
#include <cstdint>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "round/Weapon.h"
#include "weapons/HitRouting.h"

namespace pb {

class CameraShaker;
class Crosshair;
class GunKick;
class Player;

/// The shotgun (weapon number 2): while the fire button is held it fires 1.7 blasts a second,
/// each blast `bulletsPerTap` pellets, every pellet its own 1000-unit ray from the camera with a
/// random square spread of ±`spread` units at 1000 units around the crosshair, each pellet that
/// meets a hit target dealing `damageSG` (HitRouting::ShotgunTable). A blast shows at most one
/// hit marker and plays one hit sound, however many pellets hit.
///
/// The double-shot button fires two blasts 0.2 s apart with 2 more pellets, 1 more damage and a
/// spread of 110, then the reload sound, the numbers back (spread 90) and a pause of 1 / 0.7 s
/// from the first barrel for both buttons. A TNT barrel takes damage from the first pellet that
/// meets it and then not for 0.15 s, so one blast damages it once and the second barrel again.
///
/// A double shot cut short (the shotgun switched off between its barrels by a death or a hand-over)
/// puts its numbers back and drops the second barrel, so interrupted double shots never add up.
///
/// Timing uses scaled game time. The shotgun has no heat.
/// CONTRACT: the public operations and fields below are used by other systems; keep them.
class GunSG : public Weapon {
  public:
    /// Blasts per second of a normal blast.
    static constexpr float kFireRate = 1.7f;
    /// Blasts per second of a double shot (the pause after it).
    static constexpr float kDoubleFireRate = 0.7f;
    /// Spread after a double shot and of a fresh scene's shotgun, units at 1000 units.
    static constexpr float kSpread = 90.0f;
    /// Spread of a double shot's barrels.
    static constexpr float kDoubleSpread = 110.0f;
    /// Extra pellets and extra damage per pellet of a double shot's barrels.
    static constexpr float kDoublePellets = 2.0f;
    static constexpr float kDoubleDamage = 1.0f;
    /// Game-time seconds between a double shot's two barrels.
    static constexpr float kSecondBarrelDelay = 0.2f;
    /// Game-time seconds a TNT barrel is left alone after a pellet hit it.
    static constexpr float kTntPause = 0.15f;
    /// Length of a pellet's ray.
    static constexpr float kPelletRange = 1000.0f;
    /// Volume scales of the blast sounds (double shot, normal).
    static constexpr float kDoubleShotVolumeScale = 0.5f;
    static constexpr float kShotVolumeScale = 0.4f;
    /// The shot source's pitch after a plain blast.
    static constexpr float kPlainPitch = 1.3f;
    /// A boss body hit deals damageSG minus this (minus kBossCutCombined at 4 bought levels).
    static constexpr float kBossCut = 12.0f;
    static constexpr float kBossCutCombined = 14.0f;
    /// Most pellets a blast fires, whatever the save record holds (the pool has 24 impacts).
    static constexpr int kMaxPellets = 24;
    /// The double shot's camera shake: this many times the plain blast's step and length.
    static constexpr float kDoubleShake = 1.8f;

    int freezeDetect = 0;      ///< layer mask the pellets pass through; layers 2 and 22 are added at start
    float spread = kSpread;    ///< half-width of the square spread, units at 1000 units
    float bulletsPerTap = 6;   ///< pellets per blast (from the save record's "blNew")
    float nextTimeToFire = 0;  ///< game time before which no blast fires
    float fireRateSG = kFireRate;     ///< blasts per second of the last blast (1.7, or 0.7 for a double shot)
    float damageSG = 24;              ///< damage per pellet (from the save record's "dmNew")
    float rangeSG = 200;              ///< carried; pellet rays are kPelletRange long
    bool UpgradedWeaponSG = false;    ///< upgraded sound and flash (only ever turns on)
    bool buttonPressedSG = false;     ///< the fire button is held
    bool DoubleShotOn = false;        ///< the double-shot button is held (cleared when it fires)
    bool doubleOnce = false;          ///< the second barrel of a double shot is being fired
    bool tntOnce = false;             ///< a TNT barrel was hit less than kTntPause ago
    bool hitonce = false;             ///< a pellet of the current blast hit a target
    bool secondBarrelDue = false;     ///< a double shot's first barrel fired, its second not yet
    Ref<Camera> fpsCam;               ///< origin and axes of the pellets (empty: the camera above)
    RaycastHit rayHit;                ///< the last pellet's ray
    Ref<Crosshair> ch;                ///< hit marker
    Ref<AudioSource> source2SG;       ///< plays the hit sound
    Ref<AudioSource> shotSourceSG;    ///< plays the blasts
    Ref<AudioSource> source3SG;       ///< plays the reload sound
    AssetRef<AudioClip> GHit;         ///< hit sound
    AssetRef<AudioClip> shootClipSG;  ///< the blast clip last chosen
    AssetRef<AudioClip> lockNload;    ///< reload sound after a double shot
    std::vector<AssetRef<AudioClip>> shotsSG;         ///< blast sounds, one chosen at random
    std::vector<AssetRef<AudioClip>> shotsUpgradeSG;  ///< double-shot blast sounds
    Ref<ParticleSystem> muzzleFlash;                  ///< plain muzzle flash
    Ref<ParticleSystem> muzzleFlash2;                 ///< upgraded and double-shot muzzle flash
    Ref<GunKick> kick;               ///< the model's recoil per blast (empty: one on the shotgun's object)
    Ref<CameraShaker> cs;            ///< shake per blast, stronger for a double shot
    Ref<Player> pl;                  ///< told of each double shot (empty: the player above)
    std::vector<Vector3> bunch;      ///< hit point of each pellet of the current blast
    std::vector<Vector3> bunchNorm;  ///< surface normal of each pellet of the current blast
    Ref<Animator> buttonShotAnim;    ///< the double-shot button (its object is the shotgun's HUD)
    int comb = 0;                    ///< bought levels: "dmLvl" + "blLvl"
    Vector3 spread2;                 ///< the last pellet's direction

    /// LoadSceneStart, then `freezeDetect` gains layers 2 and 22.
    void Start() override;
    /// The firing loop: a normal blast while the fire button is held, a double shot when its
    /// button was pressed, each once the game time has reached `nextTimeToFire`.
    void Update() override;
    /// A shotgun switched off lets go of its buttons. Switched off between a double shot's
    /// barrels, the second barrel is dropped and the numbers put back as the second barrel would;
    /// a TNT pause in progress ends.
    void OnDisable() override;

    /// CheckUpgradeSG, `damageSG` from the save record, UpdatePelletsSG.
    void LoadSceneStart();
    /// `comb` = "dmLvl" + "blLvl"; more than 1 turns the upgraded look on (never off).
    void CheckUpgradeSG();
    /// `bulletsPerTap` = the save record's "blNew" (more than kMaxPellets: logged, kMaxPellets).
    void UpdatePelletsSG();
    /// `damageSG` = the save record's "dmNew".
    void UpdateDamageSG();
    /// Fire button pressed / released.
    void OnPointerDownDupe();
    void OnPointerUpDupe();
    /// Double-shot button pressed / released (the desktop's "DoubleShot" binding too).
    void DoubleShot();
    void DoubleShotUp();

    // --- The weapon in hand (number 2) ----------------------------------------------------------
    int WeaponNumber() const override { return 2; }
    /// OnPointerDownDupe / OnPointerUpDupe.
    void FirePress() override;
    void FireRelease() override;
    /// Shows or hides the double-shot button (`buttonShotAnim`'s object); hiding it lets go of it.
    void ShowControls(bool on) override;
    /// The shotgun keeps its numbers in endless mode.
    void ChangeToInfiniteMode() override {}
    /// `UpgradedWeaponSG`.
    bool Upgraded() const override { return UpgradedWeaponSG; }
    /// UpdatePelletsSG, UpdateDamageSG, CheckUpgradeSG.
    void UpgradesBought() override;

    /// One blast now (sound, flash, kick, pellets, impacts, marker); `isDouble`: a double shot's
    /// barrel. The firing loop calls it; the second barrel follows on its own.
    void Shoot(bool isDouble);
    /// The damages a pellet deals: damageSG everywhere but the boss (damageSG − 12, − 14 at four
    /// or more bought levels) and its eyes (damageSG − 12).
    HitRouting::Damages Damages() const;

    /// Reflected fields (scene files, console) and the callable operations above.
    static void Fields(Reflect<GunSG>& r);

  private:
    bool FirePellet(int index, const Vector3& origin, const Vector3& forward, const Vector3& up,
                    const Vector3& right, std::uint32_t mask, const HitRouting::Damages& damages);
    void PlaceImpacts(bool powered);
    void PutBackDoubleShot();
    Sequence SecondBarrel();
    Sequence TntPause();

    HitRouting routing_{HitRouting::ShotgunTable()};
    bool doubleRaised_ = false;    ///< the running double shot added its pellets and damage
    std::vector<char> pelletHit_;  ///< whether each pellet of the current blast hit something
    SequenceHandle secondBarrel_;
    SequenceHandle tntPause_;
};

}  // namespace pb
