#pragma once
#include "weapons/CameraShakeBase.h"

namespace pb {

/// The softer shake: 2 mm steps for 0.05 s, for the big chickens' death shakes that the round
/// controller starts (see CameraShakeBase).
class CameraShaker2 : public CameraShakeBase {
  public:
    /// The softer shake's defaults.
    CameraShaker2() {
        shakeMagnitude = 0.002f;
        shakeTime = 0.05f;
    }
    /// The shared fields and ShakeIt.
    static void Fields(Reflect<CameraShaker2>& r) { r.Base<CameraShakeBase>(); }
};

}  // namespace pb
