#include "weapons/MouseLook.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace pb {

namespace {

/// Rolls smaller than this (degrees) are rounding noise: cancelling them would feed the noise into the
/// pitch clamp, which divides by w and so magnifies it when a fast drag swings the target past 90°.
constexpr float kNoiseRoll = 1e-2f;

/// The roll (Euler z, degrees) of a rotation; 0 when it looks straight up or down, where roll and yaw
/// turn about the same axis, and 0 for rounding noise.
float RollOf(const Quaternion& rotation) {
    const Quaternion q = rotation.normalized();
    const float rightUp = 2.0f * (q.x * q.y + q.z * q.w);      // up component of the turned right axis
    const float upUp = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);  // up component of the turned up axis
    if (rightUp * rightUp + upUp * upUp < 1e-6f) return 0;
    const float roll = std::atan2(rightUp, upUp) * Mathf::Rad2Deg;
    return std::fabs(roll) < kNoiseRoll ? 0.0f : roll;
}

}  // namespace

void MouseLook::Init(const Transform& character, const Transform& camera) {
    if (&character == &camera) {
        const Vector3 view = camera.localEulerAngles();
        m_CharacterTargetRot = Quaternion::Euler(0, view.y, 0);
        m_CameraTargetRot = Quaternion::Euler(view.x, 0, 0);
        return;
    }
    m_CharacterTargetRot = character.localRotation();
    m_CameraTargetRot = camera.localRotation();
}

void MouseLook::LookRotation(Transform& character, Transform& camera, float deltaTime) {
    Vector2 axis = LookAxis;
    if (!std::isfinite(axis.x) || !std::isfinite(axis.y)) axis = Vector2::zero;
    const float yRot = axis.x * XSensitivity;
    const float xRot = axis.y * YSensitivity;
    // One object for both: its own roll is that of its rotation after the character's yaw (reading it off
    // the whole rotation would mix yaw into roll when looking straight down).
    const bool oneObject = &character == &camera;
    const float cameraRoll =
        RollOf(oneObject ? Quaternion::Inverse(m_CharacterTargetRot) * camera.localRotation()
                         : camera.localRotation());
    m_CharacterTargetRot = m_CharacterTargetRot * Quaternion::Euler(0, yRot, 0);
    m_CameraTargetRot = m_CameraTargetRot * Quaternion::Euler(-xRot, 0, 0);

    // Nothing here ever rolls the view: take off whatever roll the objects carry (once when they are one).
    if (!oneObject)
        m_CharacterTargetRot =
            m_CharacterTargetRot * Quaternion::Euler(0, 0, -RollOf(character.localRotation()));
    m_CameraTargetRot = m_CameraTargetRot * Quaternion::Euler(0, 0, -cameraRoll);

    if (clampVerticalRotation) m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);

    const Quaternion cameraTarget = m_CameraTargetRot.normalized();
    if (oneObject) {
        const Quaternion both = m_CharacterTargetRot * cameraTarget;
        camera.SetLocalRotation(
            smooth ? Quaternion::Slerp(camera.localRotation(), both, smoothTime * deltaTime) : both);
    } else if (smooth) {
        const float t = smoothTime * deltaTime;
        character.SetLocalRotation(Quaternion::Slerp(character.localRotation(), m_CharacterTargetRot, t));
        camera.SetLocalRotation(Quaternion::Slerp(camera.localRotation(), cameraTarget, t));
    } else {
        character.SetLocalRotation(m_CharacterTargetRot);
        camera.SetLocalRotation(cameraTarget);
    }
    // The cursor lock: on the desktop DesktopControls captures the cursor (gyroscope aiming only, since
    // touch aiming drags with the free cursor); phones have none.
}

Quaternion MouseLook::ClampRotationAroundXAxis(Quaternion q) const {
    float angleX = 0;
    if (std::fabs(q.w) > 1e-6f && std::isfinite(q.w)) {
        q.x /= q.w;
        q.y /= q.w;
        q.z /= q.w;
        angleX = 2.0f * Mathf::Rad2Deg * std::atan(q.x);
    } else {
        // Half a turn about x: tan(90°) would be infinite.
        q.y = q.z = 0;
        angleX = q.x < 0 ? -180.0f : 180.0f;
    }
    q.w = 1;
    if (!std::isfinite(q.y) || !std::isfinite(q.z)) q.y = q.z = 0;
    angleX = Mathf::Clamp(angleX, MinimumX, MaximumX);
    // Limits beyond a half turn would reach tan(±90°).
    angleX = Mathf::Clamp(angleX, -179.0f, 179.0f);
    q.x = std::tan(0.5f * Mathf::Deg2Rad * angleX);
    return q;
}

void MouseLook::Fields(Reflect<MouseLook>& r) {
    r.Field("XSensitivity", &MouseLook::XSensitivity)
        .Field("YSensitivity", &MouseLook::YSensitivity)
        .Field("clampVerticalRotation", &MouseLook::clampVerticalRotation)
        .Field("MinimumX", &MouseLook::MinimumX)
        .Field("MaximumX", &MouseLook::MaximumX)
        .Field("smooth", &MouseLook::smooth)
        .Field("smoothTime", &MouseLook::smoothTime)
        .Field("lockCursor", &MouseLook::lockCursor)
        .Field("m_CharacterTargetRot", &MouseLook::m_CharacterTargetRot)
        .Field("m_CameraTargetRot", &MouseLook::m_CameraTargetRot)
        .Field("m_cursorIsLocked", &MouseLook::m_cursorIsLocked)
        .Field("LookAxis", &MouseLook::LookAxis);
}

}  // namespace pb
