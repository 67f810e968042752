#include "weapons/CameraShaker2.h"

#include "round/RoundContext.h"

namespace pb {

void CameraShaker2::Awake() {
    CameraShakeBase::Awake();
    if (RoundEvents* events = RoundContext::events())
        events->groundShake.Listen(*this, [this] { ShakeIt(); });
}

}  // namespace pb
