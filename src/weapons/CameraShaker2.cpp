/*
 * Turns two round events into shakes: ground shakes use the inherited magnitude and time, kills
 * their own pair.
 */
#include "weapons/CameraShaker2.h"

#include "round/RoundContext.h"

namespace pb {

void CameraShaker2::Awake() {
    CameraShakeBase::Awake();
    if (RoundEvents* events = RoundContext::events()) {
        events->groundShake.Listen(*this, [this] { ShakeIt(); });
        events->enemyKilled.Listen(*this, [this] { Shake(killShakeMagnitude, killShakeTime); });
    }
}

}  // namespace pb
