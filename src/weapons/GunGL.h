#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "round/LauncherEvent.h"
#include "round/Weapon.h"

namespace pb {

/// The grenade launcher (weapon number 3): while the fire button is held it fires 1.5 grenades a
/// second from `grenadeStartPoint` along that point's forward axis (pooled "gren", see
/// grenadeScript). Full mode (the launcher chosen in the shop) fires without limit; the launcher's
/// heat lives in its keeper (`abcc`, the army-chicken controller): overheated, a shot only clicks.
/// Bonus mode (the army-chicken event's reward) holds `ammo` grenades and shows them on
/// `ammoUiCount`; the display flashes at the last one, and the last one hands the player's own
/// weapon back (`StopBonusGL`). Timing uses scaled game time.
/// CONTRACT: the public operations and fields below are used by other systems; keep them.
class GunGL : public Weapon {
  public:
    /// Grenades a second while the button is held.
    static constexpr float kFireRate = 1.5f;
    /// Grenades of a bonus launcher.
    static constexpr int kBonusAmmo = 5;
    /// Volume scale of the launch sound.
    static constexpr float kShotVolumeScale = 0.4f;

    bool buttonPressed = false;                ///< the fire button is held
    bool bonusMode = false;                    ///< bonus mode: limited ammunition
    float nextTimeToFire = 0;                  ///< game time before which no grenade fires
    float fireRateSG = kFireRate;              ///< grenades a second, set before each shot
    Ref<LauncherEvent> abcc;                   ///< heat state and sounds (empty: the scene's live one)
    std::vector<AssetRef<AudioClip>> shotsGL;  ///< launch sounds, one chosen at random
    AssetRef<AudioClip> shootClipGL;           ///< the clip last chosen
    Ref<AudioSource> shotSourceGL;             ///< plays the launch sounds
    int ammo = kBonusAmmo;                     ///< grenades left in bonus mode
    Ref<GameObject> grenadeStartPoint;         ///< where grenades start, and their direction
    Ref<Animator> modelAnim;                   ///< the launcher model: triggers "shot" and "off"
    Ref<Animator> uiAmmoLastAnim;              ///< the grenade display: trigger "flash" at the last grenade
    std::vector<Ref<GameObject>> ammoUiCount;  ///< one display object per grenade

    /// The firing loop: a shot while the button is held, once the game time has reached
    /// `nextTimeToFire` (none in bonus mode with no grenade left).
    void Update() override;
    /// A launcher put away lets go of its button.
    void OnDisable() override;

    /// Fire button pressed / released.
    void OnPointerDownDupe();
    void OnPointerUpDupe();
    /// The bonus launcher is handed over: with the save record's "bonusGL" 1, bonus mode with 5
    /// grenades.
    void StartBonus();
    /// One shot now (the click when overheated; otherwise the "shot" clip, the launch sound, a
    /// grenade from the pool and, in bonus mode, the ammunition). The firing loop calls it; the
    /// console and the benchmarks fire with it.
    void Shoot();

    // --- The weapon in hand (number 3) ----------------------------------------------------------
    int WeaponNumber() const override { return 3; }
    void FirePress() override { OnPointerDownDupe(); }
    void FireRelease() override { OnPointerUpDupe(); }
    /// The launcher has no controls of its own (its heat shows on the model); hiding lets go of
    /// the button.
    void ShowControls(bool on) override;
    void ChangeToInfiniteMode() override {}
    bool Upgraded() const override { return false; }
    void UpgradesBought() override {}

    /// The keeper: `abcc`, else the scene's live one (null when the scene has none).
    LauncherEvent* Keeper() const;

    static void Fields(Reflect<GunGL>& r);

  private:
    void ShowAmmo();
};

}  // namespace pb
