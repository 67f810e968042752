#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

class FirstPersonController;
class TouchField;

/// Hands the touch area's drag to the look of touch aiming: every frame `MouseLook.LookAxis` of the
/// FirstPersonController on the same object is the touch field's `TouchDist` (× 1.6 when its `sensitiveJoy`
/// is set).
class touchControl : public Behaviour {
  public:
    Ref<TouchField> tf;  ///< the touch area (in the aiming HUD)

    /// Says once in the log when the touch area or the controller is missing.
    void Start() override;
    /// Copies this frame's drag.
    void Update() override;

    static void Fields(Reflect<touchControl>& r);

  private:
    Ref<FirstPersonController> look_;  ///< the controller on this object, found once
};

}  // namespace pb
