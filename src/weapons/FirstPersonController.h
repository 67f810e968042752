#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "round/AimInput.h"
#include "weapons/MouseLook.h"

namespace pb {

class Camera;

/// Touch aiming: the drag turns this object (the character: yaw) and the main camera (pitch) through
/// `m_MouseLook`. Put it on the main camera itself (yaw and pitch then both turn the camera) or on a parent
/// of the camera that may turn (never on the rig that holds the chickens' aim point); touchControl on the
/// same object feeds the drag. Enabled in touch aiming only (AimMode, the options). Looks in LateUpdate,
/// after the touch field has measured the frame's drag.
class FirstPersonController : public AimInput {
  public:
    Kind AimKind() const override { return Kind::Touch; }
    MouseLook m_MouseLook;  ///< the look and its tuning (the scene may set the tuning fields)
    Ref<Camera> m_Camera;   ///< the main camera (taken when the controller starts)
    float m_YRotation = 0;  ///< not used

    /// Takes the main camera and starts the look from the current view.
    void Start() override;
    /// Switched on again (touch aiming chosen): the look goes on from wherever the view is now.
    void OnEnable() override;
    /// One frame of looking.
    void LateUpdate() override;

    static void Fields(Reflect<FirstPersonController>& r);

  private:
    /// Splits the camera's current view into this object's yaw and the camera's pitch (when the camera is
    /// below this object), then MouseLook::Init.
    void InitLook();
    bool started_ = false;
};

}  // namespace pb
