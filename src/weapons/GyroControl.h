#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "round/AimInput.h"

namespace pb {

class GameObject;

/// Gyroscope aiming, on the camera object: the camera follows the device attitude (Input::gyro), turned
/// into the arena's frame and re-centred by calibration. Runs every frame while enabled, whatever the time
/// scale, so the view also follows the phone while the game is paused. On the desktop the virtual gyroscope
/// feeds the same attitude, so captured mouse motion and the right stick aim through this class unchanged.
///
/// Switching the aiming mode on and off is the engine's Behaviour::SetEnabled (the options, the player's
/// death and revive). Angles are degrees; yaw and pitch read back from a rotation are its Euler y and x in
/// 0..360. Creates one scene object "GyroRaw" when it starts (the raw attitude, calibrated).
/// CONTRACT: the public operations below are used by other systems; keep their signatures.
class GyroControl : public AimInput {
  public:
    Kind AimKind() const override { return Kind::Gyroscope; }
    float _initialYAngle = 0;           ///< the yaw a calibration turns the view to
    float _initialXAngle = 0;           ///< pitch base of the calibration (nothing sets it)
    float _initialYAngleOriginal = 0;   ///< the camera's yaw when the object was created
    float _appliedGyroYAngle = 0;       ///< yaw of the converted attitude this frame, before calibration
    float _appliedGyroXAngle = 0;       ///< pitch of the converted attitude this frame, before calibration
    float _calibrationYAngle = 0;       ///< yaw offset taken off the attitude
    float _calibrationXAngle = 0;       ///< pitch offset taken off the attitude (9: the view is 9° above it)
    Ref<GameObject> _rawGyroRotation;   ///< the "GyroRaw" object: the converted, calibrated attitude
    float _tempSmoothing = 0.1f;        ///< `_smoothing` saved during a calibration
    Quaternion gyroAdjust;              ///< the amplified attitude of sensitive mode (not unit length)
    bool sensitive = false;             ///< sensitive mode: turns about 1.5 times as far as the phone
    bool firstFrame = false;            ///< the direction filter has no previous directions yet
    Vector3 old_right;                  ///< the filter's previous right direction (world)
    Vector3 old_forward;                ///< the filter's previous forward direction (world)
    bool kalOnOff = false;              ///< the direction filter is on (the pause turns it on)
    bool kalOnOffActive = false;        ///< mirror of the filter switch for the tuning panel
    Ref<GameObject> greenKalIndicator;  ///< indicator of the tuning panel (may stay empty)
    bool multiHigh = false;             ///< state of the tuning panel's second switch
    float weight = 0.08f;               ///< the filter's share of the newest direction, 0..1
    bool fixPortraitBug = false;        ///< use the portrait mapping of the attitude (set by Orientation)
    float _smoothing = 0.1f;            ///< interpolation factor per frame (clamped to 0..1 when used)
    float _smoothingSens = 0.5f;        ///< interpolation factor in sensitive mode

    /// Reads "Sensitive", remembers the camera's yaw and runs AdjustCali().
    void Awake() override;
    /// Starts the set-up sequence: gyroscope on, "GyroRaw" made, 0.5 s of real time, calibration.
    void Start() override;
    /// Switches the device (and virtual) gyroscope on.
    void OnEnable() override;
    /// Switches the virtual gyroscope off so the sticks turn nothing while this aiming is off.
    void OnDisable() override;
    /// Attitude → "GyroRaw" → camera, then the direction filter when it is on.
    void Update() override;

    /// Recomputes `_initialYAngle` from `sensitive` and the record's "lvlnum" (and in sensitive mode sets
    /// `_smoothing` to `_smoothingSens`; turning sensitivity off leaves `_smoothing` alone).
    void AdjustCali();
    /// Starts the calibration sequence: for one frame the view jumps to the calibrated attitude, and the
    /// phone's current heading looks along `_initialYAngle` from then on.
    void StartCali();
    /// The calibrate button: enables this component (whatever `value` is) and starts the calibration
    /// sequence. Reflected as "SetEnabled".
    void EnableAndCalibrate(bool value);
    /// Tuning panel: toggles the direction filter and shows its indicator while the filter is off.
    void kalmanOnOffButton();
    /// Tuning panel: toggles `multiHigh` and copies it into `kalOnOffActive` and `kalOnOff`.
    void multiHighOnOff();

    /// The yaw offset of a calibration: 0 (normal) or -42 (sensitive) for "lvlnum" below 2, else +5 or -37.
    static float YawOffset(bool sensitive, int lvlnum);
    /// The converted attitude: the device attitude turned by Euler(0, 0, 180) about its own axes and then by
    /// Euler(90, 180, 0) about the world axes; with `portrait`, by Euler(0, 0, -270) and Euler(90, 0, 0).
    static Quaternion ConvertAttitude(const Quaternion& attitude, bool portrait);
    /// The sensitive-mode attitude from the calibrated one: with its yaw e in (0, 180), x scaled by
    /// max(0, 1 - e/90) * 1.25 and z by min(e/90, 1.2) * 1.25, then squared (q * q, not normalised).
    static Quaternion SensitiveAdjust(const Quaternion& calibrated);

    static void Fields(Reflect<GyroControl>& r);

  private:
    Sequence SetUp();
    Sequence CalibrateYAngle();
    void ApplyGyroRotation(Transform& raw);
    void ApplyCalibration(Transform& raw);
    void Filter();

    int calibrationsRunning_ = 0;  ///< calibration sequences waiting for their frame
};

}  // namespace pb
