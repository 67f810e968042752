#pragma once
#include "weapons/CameraShakeBase.h"

namespace pb {

/// The softer shake: 2 mm steps for 0.05 s, for the big chickens' shakes: it shakes at each of the
/// round's `groundShake` events (see CameraShakeBase).
class CameraShaker2 : public CameraShakeBase {
  public:
    /// The softer shake's defaults.
    CameraShaker2() {
        shakeMagnitude = 0.002f;
        shakeTime = 0.05f;
    }
    /// The base set-up; listens to the round's ground shakes.
    void Awake() override;
    /// The shared fields and ShakeIt.
    static void Fields(Reflect<CameraShaker2>& r) { r.Base<CameraShakeBase>(); }
};

}  // namespace pb
