#pragma once
#include <string>

#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace pb {

class Animator;
class AudioClip;
class AudioSource;
class AimInput;
class BoxCollider;
class Camera;
class HitMarkers;
class Image;
class Money;
class RoundPause;
class ScopedWeapon;
class SlowMoMeter;
class Text;
class WaveSpawner;
class Weapon;

/// The player at the firing spot: health (hits), what happens when an enemy arrives, the hit
/// invincibility, death with its single revive offer, and the fire button's routing to the
/// weapon in hand. Also keeps the counters of living enemies the wave cycle waits on.
///
/// Sits on the camera of the player's rig ("Main Camera", tagged "MainCamera") together with its
/// trigger volume `col` (a BoxCollider on the same object): an enemy entering the volume costs one
/// hit. The fall at death turns and lowers this object, so the view (and the gun under it) falls.
/// Links left unset in the scene are looked up at the first frame: the round controller and the
/// coin counter from the round context, the machine gun below this object, the gyroscope aiming
/// on this object or above it and the end-of-round screen the round controller names.
///
/// The fire button goes to the weapon in hand: the Weapon below this object whose number is
/// `gunType` (an unbuilt weapon's number plays the machine gun). The player raises the round
/// events `playerDied` and `playerRevived`.
///
/// Timing: the hit invincibility (3 s), the revive invincibility (4 s) and the 1.5 s before the
/// end-of-round screen run in game time; the revive countdown runs in real time, because the game
/// is paused (time scale 0) while the revive is offered.
/// CONTRACT: the public operations and fields below are used by other systems; keep them.
class Player : public Behaviour {
  public:
    /// Running, jumping chickens, flying saucers and big chickens alive (raised and lowered by
    /// the enemies' hit targets). All four (and `coinGoing`) start at 0
    /// at each scene load, with the other statics the game shares (platform/core/SharedStatics).
    static int aliveCountE1;
    static int aliveCountE2;
    static int aliveCountE3;
    static int aliveCountE4;
    /// Coins in flight to the counter (0..3).
    static int coinGoing;

    /// Fewest hits that kill, whatever the save record holds.
    static constexpr int kMinHealth = 3;
    /// Length of the invincibility after a hit, seconds of game time.
    static constexpr float kHitInvincibleSeconds = 3.0f;
    /// Length of the invincibility after a revive, seconds of game time.
    static constexpr float kReviveInvincibleSeconds = 4.0f;
    /// From the end of the fall (second death) or a failed revive to the end-of-round screen, s.
    static constexpr float kLostDelaySeconds = 1.5f;
    /// The sniper rifle's weapon number (`gunType`).
    static constexpr int kRifleNumber = 1;
    /// The rifle's zoom easing, each value eased per frame by clamp(rate × frame time, 0, 1) of the
    /// way (frame time in scaled seconds): scoped or power-zoomed the crosshair grows to 6 and the
    /// field of view narrows to 40°; unzoomed they go back to 0.76 and 60°.
    static constexpr float kZoomRate = 5.0f;
    static constexpr float kZoomedScale = 6.0f;
    static constexpr float kZoomedFov = 40.0f;
    static constexpr float kRifleCrossScale = 0.76f;
    static constexpr float kNormalFov = 60.0f;
    /// The power zoom's time scale, and the rate at which the rifle's fire rate reaches its double.
    static constexpr float kSlowTimeScale = 0.5f;
    static constexpr float kPowerRateSpeed = 6.0f;
    /// Coming back from slow motion, a time scale this close to 1 is taken as 1.
    static constexpr float kTimeScaleSnap = 1e-4f;

    // --- State --------------------------------------------------------------------------------
    int strikes = 0;                ///< hits taken this round
    int maxHealth = 3;              ///< hits that kill: the record's hNew (at least 3), +1 after a revive
    bool cantHit = false;           ///< invincible (after a hit, after a revive)
    bool dead = false;              ///< from the death until a revive
    bool playerAliveNot = false;    ///< true from the fall until a revive (read by the army-chicken event)
    bool revived = false;           ///< the revive has been used this round (set by the revive button)
    bool failedReviveOnce = false;  ///< the revive offer has expired this round
    bool isBossPlayer = false;      ///< set by the round controller in the boss level
    int gunType = 0;                ///< weapon in hand: 0 machine gun, 1 sniper, 2 shotgun, 3 launcher
    bool allWepOff = false;         ///< SetWeapon hides every weapon once (army-chicken event)
    bool glWait = false;            ///< SetWeapon leaves the launcher shown (army-chicken event)
    bool exitZoom = false;          ///< weapon-visibility flag of the army-chicken event
    bool zoom = false;              ///< the scope is up (sniper rifle); a double shot's pulse (shotgun)
    bool powerZoom = false;         ///< the slow-motion power zoom is on
    Quaternion originRotation;      ///< world rotation before the death fall
    Vector3 originPosition;         ///< world position before the death fall
    Vector3 chickTargetOriginPosition;  ///< where the chickens' aim point stood at set-up (world)

    // --- Scene links (set in the scene; see the class comment for the ones looked up) ---------
    Ref<GameObject>
        X;  ///< health display: child n−1 is the mark of the n-th strike, 8 and 9 the extra health
    Ref<GameObject> shootButton;      ///< the fire button (its press and release are routed here)
    Ref<GameObject> chiBombButton;    ///< chicken-bomb button
    Ref<GameObject> freBombButton;    ///< freeze-bomb button
    Ref<GameObject> caliButton;       ///< calibrate button (gyroscope aiming)
    Ref<GameObject> touchButon;       ///< touch-aiming area
    Ref<GameObject> puseButtonObj;    ///< pause button
    Ref<GameObject> reviveButton;     ///< revive offer: child 2 the video form, child 5 the no-video form
    Ref<Text> reviveCountdown;        ///< the offer's countdown ("4", "3", "2", "1")
    Ref<GameObject> reviveFlashBg;    ///< full-screen flash of the revive
    Ref<GameObject> reviveExplosion;  ///< the revive blast, shown by WipeBoard
    Ref<GameObject> dm;               ///< the end-of-round screen object (activated when the round is lost)
    Ref<Animator> Flash;              ///< screen flash: "FlashTrig", "FlashFinalTrig", "RevertFinalTrig"
    Ref<Animator> CrossHairFlash;     ///< crosshair flash while invincible: bool "CrossFlashBool"
    Ref<AudioSource> punchSource;     ///< plays punch, punchPlayer, flatline
    Ref<AudioSource> dingSource;      ///< plays ding
    Ref<AudioSource> zoomSource;      ///< zoom sounds (sniper rifle)
    AssetRef<AudioClip> punch;        ///< every enemy death (with ding)
    AssetRef<AudioClip> ding;         ///< every enemy death (with punch)
    AssetRef<AudioClip> punchPlayer;  ///< an enemy reached the player
    AssetRef<AudioClip> flatline;     ///< the player died
    Ref<GameObject> chickTargeter;    ///< the chickens' aim point (tag "ChickTarget")
    Ref<GameObject> deadTarget;       ///< where the aim point moves at death
    Ref<GameObject> deadDownTarget;   ///< where the view falls to at death
    Ref<WaveSpawner> ws;              ///< round controller (`delayFinalHealth`)
    Ref<Money> mon;                   ///< coin counter (banks the round)
    Ref<RoundPause> ps;               ///< pause controls (freeze during the revive offer)
    Ref<HitMarkers> cross;            ///< the crosshair with its hit markers
    Ref<Weapon> gunMG;                ///< the machine gun
    Ref<AimInput> gyro;               ///< gyroscope aiming (switched off at death)
    Ref<Image> crosshairImage;        ///< the crosshair image (off while dead)
    Ref<GameObject> CrosshairObj;     ///< the crosshair object the weapons scale (empty: crosshairImage's)
    // The sniper rifle's zoom (empty links are looked up at the first frame: the camera on this
    // object, the weapon numbered 1, the scene's meter).
    Ref<Camera> mc;                     ///< the main camera, whose field of view the zoom eases
    Ref<ScopedWeapon> gunSN;            ///< the sniper rifle
    Ref<SlowMoMeter> smm;               ///< the slow-motion meter
    AssetRef<AudioClip> zoomNormal;     ///< the scope goes up
    AssetRef<AudioClip> zoomPower;      ///< a power zoom starts
    AssetRef<AudioClip> zoomPowerDown;  ///< a power zoom runs dry

    void Awake() override;
    /// Set-up: the trigger volume, health from the record, the extra health marks, the aim point's
    /// position, the fire button's routing, and the chicken sounds from the saved setting.
    void Start() override;
    /// Watches the machine-gun tutorial (see the .cpp: the invincibility left by a hit during it);
    /// with the shotgun in hand, eases the crosshair's pulse after a double shot, with the sniper
    /// rifle its zoom.
    void Update() override;
    /// A player switched off leaves no slow motion behind.
    void OnDisable() override;
    /// An object entering the trigger volume: a hit, by the object's tag.
    void OnTriggerEnter(Collider& other) override;

    /// Kill sound of every enemy death: punch and ding at volume 0.7.
    void PlayPunch();
    /// The fire button's press and release, to the weapon in hand (a press while dead does nothing).
    void FirePress();
    void FireRelease();
    /// The shotgun fired a double shot: `zoom` is set, and the crosshair swells and shrinks back.
    void DoubleShotPressed();
    /// On resume from the pause menu: the weapon's fire button is released; with the rifle in hand
    /// the scope is released too (a power zoom keeps its scoped crosshair).
    void ResetAfterPause();
    /// The scope button went down: `zoom`; unless a power zoom runs, the zoom sound and the scope.
    void ZoomPressedDownNormal();
    /// The scope button went up (also when the rifle's controls are switched off or on): unless a
    /// power zoom runs, the rifle's own crosshair again; `zoom` cleared.
    void ZoomPressedUpNormal();
    /// The slow-motion button: only with a full meter, starts a power zoom (the meter drains, the
    /// time slows towards half speed and the rifle's rate doubles, all eased by Update).
    /// While the rifle is in hand (or `exitZoom`), each frame with the time scale above 0 eases the
    /// crosshair (`CrosshairObj`), the field of view (`mc`), the time scale and the rifle's rate;
    /// the time scale is only eased back to 1 after a slow motion this player started. When the
    /// meter's drain runs dry (its charge 0), `zoomPowerDown` plays once.
    void ZoomPressedDownPower();
    /// After a health upgrade: `maxHealth` = the record's hNew; the extra marks follow.
    void UpdateHealth();
    /// Shows the equipped weapon ("WeaponActive") and hides the others (all of them once after
    /// `allWepOff`; the launcher stays with `glWait`), then raises the upgrade minimums.
    void SetWeapon();
    /// Shows or hides the controls of the weapon in hand; `turnOthersOff` hides every other
    /// weapon's controls too.
    void EnableDisableWeps(bool on, bool turnOthersOff);
    /// `revive` true: the death starts; false: the round is lost (banked, end-of-round screen).
    void LastStrike(bool revive);
    /// The revive offer expired (at most once a round): the game runs on, 1.5 s later the round is lost.
    void FailedRevive();
    /// Stops the revive countdown.
    void StopCountdown();
    /// Shows the revive blast.
    void WipeBoard();
    /// The revive: health +1, everything back as before the death, 4 s invincible.
    void PlayerShowGameStuffAgain();
    /// Start of death: sound, aim point, trigger off, chicken sounds muted, final flash, the fall.
    void DoDeadStuff();

    /// The tilt of the death fall, degrees (a whole number from −90 to −71).
    int randAngle() const { return randAngle_; }
    /// The trigger volume (nullptr before set-up or when the object has none).
    BoxCollider* triggerVolume() const;
    /// Whether the hit or revive invincibility timer is running.
    bool invincibilityRunning() const;
    /// Whether the revive countdown is running.
    bool countdownRunning() const;

    /// The weapon numbered `number` below this object (active or not); nullptr when not built.
    Weapon* WeaponOfNumber(int number) const;
    /// The weapon the fire button drives: WeaponOfNumber(gunType), else the machine gun (the
    /// first use of an unbuilt number is logged once).
    Weapon* WeaponInHand();

    static void Fields(Reflect<Player>& r);

  private:
    void LinkScene();
    void WireFireButton();
    bool Strike();
    void KillTouching(GameObject& touched);
    void PlayHitSound();
    void RefreshHealthMarks();
    void SetCrossFlash(bool on);
    void SetTouchLook(bool on);
    AimInput* AimOfKind(int kind) const;
    void ChickSoundBack();
    void ShotgunCrosshairPulse();
    /// The object the weapons scale: `CrosshairObj`, else the crosshair image's object.
    GameObject* ScaledCrosshair() const;
    void LogUnbuiltWeapon(int weapon);
    void LinkZoom();
    void EaseZoom();
    void EaseZoomStep(float dt);
    void PowerDownSound();
    void LeaveSlowMotion();
    void SlowMotionOffAtDeath();
    void SetSlowMoSound(bool on);
    void SetScopedLook(bool scoped);
    void PlayZoomClip(const AssetRef<AudioClip>& clip);
    Sequence HitInvincibility();
    Sequence ReviveInvincibility();
    Sequence Fall();
    Sequence ReviveCountdown();
    Sequence LoseAfterDelay();

    int randAngle_ = 0;
    Ref<BoxCollider> col_;
    SequenceHandle invincibility_;
    SequenceHandle countdown_;
    SequenceHandle fall_;
    bool wasTutListening_ = false;
    float chickSoundDb_ = 6.0f;  ///< the chicken group's level before the death
    bool unbuiltWeaponLogged_ = false;
    bool slowedTime_ = false;     ///< the power zoom has eased the time scale below 1
    bool meterDraining_ = false;  ///< the meter was draining at the last frame
};

}  // namespace pb
