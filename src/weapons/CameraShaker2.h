#pragma once
#include "weapons/CameraShakeBase.h"

namespace pb {

/// The camera's own shaker. The softer shake: 2 mm steps for 0.05 s, for the big chickens' shakes:
/// it shakes at each of the round's `groundShake` events (see CameraShakeBase). At each
/// `enemyKilled` event it gives the kill shake: a little stronger and longer than a shot's, so a
/// kill is felt through the machine gun's own shaking.
class CameraShaker2 : public CameraShakeBase {
  public:
    /// The softer shake's defaults.
    CameraShaker2() {
        shakeMagnitude = 0.002f;
        shakeTime = 0.05f;
    }
    float killShakeMagnitude = 0.008f;  ///< the kill shake's largest move per step (metres)
    float killShakeTime = 0.12f;        ///< the kill shake's length (seconds of game time)

    /// The base set-up; listens to the round's ground shakes and kills.
    void Awake() override;
    /// The shared fields, ShakeIt and the kill shake's numbers.
    static void Fields(Reflect<CameraShaker2>& r) {
        r.Base<CameraShakeBase>()
            .Field("killShakeMagnitude", &CameraShaker2::killShakeMagnitude)
            .Field("killShakeTime", &CameraShaker2::killShakeTime);
    }
};

}  // namespace pb
