/*
 * Turns the object's view with the phone. Each Update writes the phone's attitude to a helper
 * object, corrects it by the stored calibration angles, blends the view towards the result and, if
 * switched on, filters it. SetUp creates the helper and runs the first calibration; until then
 * Update does nothing. Calibration and Update share the raw yaw and the smoothing value, so their
 * order matters.
 */
#include "weapons/GyroControl.h"

#include "persist/sm.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"

namespace pb {

namespace {
/// The view sits this many degrees above the phone after a calibration.
constexpr float kCalibrationPitch = 9.0f;
}  // namespace

// The result is added to the starting yaw: a start of 90 in level 2 without the sensitive mode
// gives 95.
float GyroControl::YawOffset(bool sensitive, int lvlnum) {
    // The first two level scenes face the arena straight on; the later ones were built 5° to the left.
    if (lvlnum < 2) return sensitive ? -42.0f : 0.0f;
    return sensitive ? -37.0f : 5.0f;
}

Quaternion GyroControl::ConvertAttitude(const Quaternion& attitude, bool portrait) {
    // Own axes multiply on the right, world axes on the left.
    if (portrait) return Quaternion::Euler(90, 0, 0) * (attitude * Quaternion::Euler(0, 0, -270));
    return Quaternion::Euler(90, 180, 0) * (attitude * Quaternion::Euler(0, 0, 180));
}

// For yaws between 0 and 180 the x part fades out and the z part grows. At 45 both are scaled by
// 0.625, at 90 x is 0 and z is scaled by 1.25, and from 108 on z stays at 1.5. Multiplying a
// rotation by itself doubles its angle, so an unscaled 20° turn becomes 40°.
Quaternion GyroControl::SensitiveAdjust(const Quaternion& calibrated) {
    const float e = calibrated.eulerAngles().y;
    Quaternion q = calibrated;
    if (e > 0.0f && e < 180.0f) {
        const float k = e / 90.0f;
        q.x = Mathf::Max(0.0f, 1.0f - k) * 1.25f * calibrated.x;
        q.z = Mathf::Min(k, 1.2f) * 1.25f * calibrated.z;
    }
    return q * q;
}

// `sensitive` and the starting yaw must be set before AdjustCali, which reads both.
void GyroControl::Awake() {
    sensitive = sm::Load().Sensitive == 1;
    _initialYAngleOriginal = transform().eulerAngles().y;
    AdjustCali();
}

void GyroControl::Start() {
    StartSequence(SetUp());
}

void GyroControl::OnEnable() {
    Input::gyro.enabled = true;
}

void GyroControl::OnDisable() {
    // The gyro is one shared input, so this switches it off for other readers too.
    Input::gyro.enabled = false;
    // Deactivation stops the calibration sequences: give the smoothing back.
    if (calibrationsRunning_ > 0 && !gameObject()->activeInHierarchy()) {
        // With the count at 0, a calibration that still resumed would not restore the smoothing a
        // second time.
        calibrationsRunning_ = 0;
        _smoothing = _tempSmoothing;
    }
}

Sequence GyroControl::SetUp() {
    Input::gyro.enabled = true;
    GameObject* raw = GameObject::Create("GyroRaw");
    raw->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    _rawGyroRotation = raw;
    // The wait is in real time, so a slowed or paused game does not delay it. Meanwhile Update
    // records the phone's yaw, which the calibration needs.
    co_await WaitRealtime(0.5f);
    co_await CalibrateYAngle();
}

void GyroControl::AdjustCali() {
    // The offset is added to the untouched starting yaw, so repeated calls do not add up.
    _initialYAngle = _initialYAngleOriginal + YawOffset(sensitive, sm::Load().lvlnum);
    if (sensitive) _smoothing = _smoothingSens;
}

void GyroControl::StartCali() {
    StartSequence(CalibrateYAngle());
}

// The argument is ignored: true and false both switch the component on and recalibrate.
void GyroControl::EnableAndCalibrate(bool /*value*/) {
    SetEnabled(true);
    StartCali();
}

Sequence GyroControl::CalibrateYAngle() {
    // A second calibration inside the first one's frame must not save the temporary 1 as the smoothing.
    if (calibrationsRunning_++ == 0) _tempSmoothing = _smoothing;
    _smoothing = 1;
    // With the phone at yaw 130 and a wanted yaw of 90 this stores 40, which ApplyCalibration
    // takes off again. The pitch correction does not depend on how the phone is tilted now.
    _calibrationYAngle = _appliedGyroYAngle - _initialYAngle;
    _calibrationXAngle = kCalibrationPitch - _initialXAngle;
    // Smoothing stays at 1 until the next frame, so the view jumps to the new heading instead of
    // drifting there. With two calibrations overlapping, only the last to finish restores the
    // saved value.
    co_await NextFrame{};
    if (calibrationsRunning_ > 0 && --calibrationsRunning_ == 0) _smoothing = _tempSmoothing;
}

void GyroControl::Update() {
    GameObject* rawObject = _rawGyroRotation.get();
    if (!rawObject) return;  // before the set-up, or the scene removed it
    Transform& raw = rawObject->transform();
    ApplyGyroRotation(raw);
    ApplyCalibration(raw);
    const Quaternion target = raw.rotation();
    if (sensitive) gyroAdjust = SensitiveAdjust(target);
    // In the sensitive mode the blend starts from the adjusted rotation, not from the current
    // view, so the smoothing sets the mix of adjusted and plain rotation. Otherwise it is the
    // share of the remaining turn made per frame.
    const Quaternion start = sensitive ? gyroAdjust : transform().rotation();
    transform().SetRotation(Quaternion::Lerp(start, target, Mathf::Clamp01(_smoothing)));
    if (kalOnOff) Filter();
}

void GyroControl::ApplyGyroRotation(Transform& raw) {
    // Overwriting the helper's rotation each frame keeps the calibration from piling up. The
    // angles are read before the correction because CalibrateYAngle needs the phone's own yaw.
    raw.SetRotation(ConvertAttitude(Input::gyro.attitude(), fixPortraitBug));
    const Vector3 e = raw.eulerAngles();
    _appliedGyroYAngle = e.y;
    _appliedGyroXAngle = e.x;
}

void GyroControl::ApplyCalibration(Transform& raw) {
    // Yaw turns about the world's vertical so the horizon stays level; pitch turns about the
    // view's own side axis.
    raw.Rotate(Vector3{0, -_calibrationYAngle, 0}, Space::World);
    raw.Rotate(Vector3{-_calibrationXAngle, 0, 0}, Space::Self);
}

void GyroControl::Filter() {
    Transform& cam = transform();
    // The first run has no earlier axes to blend with, so it only stores them.
    if (firstFrame) {
        old_forward = cam.forward();
        old_right = cam.right();
        firstFrame = false;
        return;
    }
    // A weight of 0.2 takes 20% of the new axes and 80% of the old; 1 leaves the view unfiltered.
    const float w = Mathf::Clamp01(weight);
    const Vector3 forward = Vector3::Normalize(cam.forward() * w + old_forward * (1.0f - w));
    const Vector3 right = Vector3::Normalize(cam.right() * w + old_right * (1.0f - w));
    const Vector3 up = Vector3::Normalize(Vector3::Cross(forward, right));
    cam.SetRotation(Quaternion::LookRotation(forward, up));
    // The axes are read back from the view because the blended pair need not be at right angles.
    old_forward = cam.forward();
    old_right = cam.right();
}

void GyroControl::kalmanOnOffButton() {
    GameObject* indicator = greenKalIndicator.get();
    if (kalOnOff) {
        if (indicator) indicator->SetActive(true);
        kalOnOff = false;
    } else {
        if (indicator) indicator->SetActive(false);
        kalOnOff = true;
    }
}

// The filter takes the new `multiHigh` value, whatever kalmanOnOffButton had set.
void GyroControl::multiHighOnOff() {
    multiHigh = !multiHigh;
    kalOnOffActive = multiHigh;
    kalOnOff = multiHigh;
}

// Callers using the name "SetEnabled" reach EnableAndCalibrate, so they also trigger a
// calibration.
void GyroControl::Fields(Reflect<GyroControl>& r) {
    r.Field("_initialYAngle", &GyroControl::_initialYAngle)
        .Field("_initialXAngle", &GyroControl::_initialXAngle)
        .Field("_initialYAngleOriginal", &GyroControl::_initialYAngleOriginal)
        .Field("_appliedGyroYAngle", &GyroControl::_appliedGyroYAngle)
        .Field("_appliedGyroXAngle", &GyroControl::_appliedGyroXAngle)
        .Field("_calibrationYAngle", &GyroControl::_calibrationYAngle)
        .Field("_calibrationXAngle", &GyroControl::_calibrationXAngle)
        .Field("_rawGyroRotation", &GyroControl::_rawGyroRotation)
        .Field("_tempSmoothing", &GyroControl::_tempSmoothing)
        .Field("gyroAdjust", &GyroControl::gyroAdjust)
        .Field("sensitive", &GyroControl::sensitive)
        .Field("firstFrame", &GyroControl::firstFrame)
        .Field("old_right", &GyroControl::old_right)
        .Field("old_forward", &GyroControl::old_forward)
        .Field("kalOnOff", &GyroControl::kalOnOff)
        .Field("kalOnOffActive", &GyroControl::kalOnOffActive)
        .Field("greenKalIndicator", &GyroControl::greenKalIndicator)
        .Field("multiHigh", &GyroControl::multiHigh)
        .Field("weight", &GyroControl::weight)
        .Field("fixPortraitBug", &GyroControl::fixPortraitBug)
        .Field("_smoothing", &GyroControl::_smoothing)
        .Field("_smoothingSens", &GyroControl::_smoothingSens)
        .Method("AdjustCali", &GyroControl::AdjustCali)
        .Method("StartCali", &GyroControl::StartCali)
        .Method("SetEnabled", &GyroControl::EnableAndCalibrate)
        .Method("kalmanOnOffButton", &GyroControl::kalmanOnOffButton)
        .Method("multiHighOnOff", &GyroControl::multiHighOnOff);
}

}  // namespace pb
