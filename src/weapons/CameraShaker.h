#pragma once
#include "weapons/CameraShakeBase.h"

namespace pb {

/// The shot shake: 3 mm steps for 0.05 s, on every machine-gun and sniper shot and on grenade
/// impacts (see CameraShakeBase).
class CameraShaker : public CameraShakeBase {
  public:
    /// The shot shake's defaults.
    CameraShaker() {
        shakeMagnitude = 0.003f;
        shakeTime = 0.05f;
    }
    /// The shared fields and ShakeIt.
    static void Fields(Reflect<CameraShaker>& r) { r.Base<CameraShakeBase>(); }
};

}  // namespace pb
