#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

class GameObject;

/// The calibrate button of gyroscope aiming (its Button's onClick calls Cali): the current heading of the
/// phone becomes the arena's forward direction.
class calibrateButtonScript : public Behaviour {
  public:
    Ref<GameObject> cali;  ///< the object tagged "MainCamera" (looked up when the scene leaves it empty)

    /// Finds the main camera object when `cali` is empty.
    void Start() override;
    /// GyroControl.SetEnabled(true) on the camera: enables gyroscope aiming and recalibrates.
    void Cali();

    static void Fields(Reflect<calibrateButtonScript>& r);

  private:
    bool warned_ = false;
};

}  // namespace pb
