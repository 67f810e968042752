#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

class FirstPersonController;
class GameObject;
class GyroControl;

/// Puts the scene into the saved aiming mode ("Joy": 1 touch, 0 gyroscope) when the level starts, the way
/// the options screen switches it: touch aiming enables the FirstPersonController, shows the touch area,
/// hides the calibrate button and disables GyroControl; gyroscope aiming the reverse. Empty references are
/// looked up (the scene's GyroControl and FirstPersonController).
class AimMode : public Behaviour {
  public:
    Ref<GyroControl> gyro;            ///< gyroscope aiming (on the main camera)
    Ref<FirstPersonController> look;  ///< touch aiming (on the camera's parent)
    Ref<GameObject> touchArea;        ///< the screen-sized touch area
    Ref<GameObject> calibrateButton;  ///< the calibrate button

    /// Applies the saved mode (before the aiming components start).
    void Awake() override;
    /// Switches to touch aiming (true) or gyroscope aiming (false).
    void Apply(bool touch);

    static void Fields(Reflect<AimMode>& r);
};

}  // namespace pb
