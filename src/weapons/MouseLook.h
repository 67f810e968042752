#pragma once
#include "platform/core/Reflect.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"

namespace pb {

class Transform;

/// The look of touch aiming, a plain record owned by FirstPersonController: the drag of this frame
/// (`LookAxis`, pixels) turns the character about the world's up axis (yaw) and the camera about its own
/// right axis (pitch), with the pitch kept within [MinimumX, MaximumX] (degrees; positive looks down).
/// The character may be the camera itself: its local rotation is then the yaw followed by the pitch.
/// The scene may set the tuning fields; the defaults hold otherwise.
struct MouseLook {
    float XSensitivity = 2;             ///< degrees of yaw per pixel of drag
    float YSensitivity = 2;             ///< degrees of pitch per pixel of drag
    bool clampVerticalRotation = true;  ///< keep the pitch within the limits
    float MinimumX = -90;               ///< highest look up, degrees (negative is up)
    float MaximumX = 90;                ///< lowest look down, degrees
    bool smooth = false;                ///< ease towards the targets instead of jumping
    float smoothTime = 5;               ///< easing factor per second (× frame time per frame)
    bool lockCursor = true;             ///< kept for scenes; the desktop capture belongs to DesktopControls
    Quaternion m_CharacterTargetRot;    ///< the character's local rotation to reach
    Quaternion m_CameraTargetRot;       ///< the camera's local rotation to reach (w is 1 after a clamp)
    bool m_cursorIsLocked = true;       ///< kept for scenes; see lockCursor
    Vector2 LookAxis;                   ///< the drag of this frame, pixels (+x right, +y up)

    /// Remembers the current local rotations of the character and of the camera as the targets (one object
    /// for both: its yaw goes to the character's target, its pitch to the camera's).
    void Init(const Transform& character, const Transform& camera);
    /// One frame of looking: turns the targets by `LookAxis`, cancels any roll, clamps the pitch and sets
    /// the local rotations (eased by smoothTime × deltaTime when `smooth`). A non-finite drag counts as 0.
    void LookRotation(Transform& character, Transform& camera, float deltaTime);
    /// `q` with its pitch kept within [MinimumX, MaximumX]: x, y and z are divided by w, w becomes 1, the
    /// pitch 2·atan(x) is clamped and x = tan(pitch / 2); not renormalised. A w of 0 is a 180° pitch
    /// (towards the sign of x), so it clamps to the nearer limit and never gives NaN.
    Quaternion ClampRotationAroundXAxis(Quaternion q) const;

    /// Reflected as a nested record of FirstPersonController.
    static void Fields(Reflect<MouseLook>& r);
};

}  // namespace pb
