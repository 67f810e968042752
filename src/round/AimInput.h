#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

/// One way of aiming, as the player sees it: switched off at death and on again at the revive.
/// The weapons' aiming classes implement it.
class AimInput : public Behaviour {
  public:
    enum class Kind : int {
        Gyroscope,  ///< turning the device (or the desktop's virtual gyroscope)
        Touch,      ///< dragging on the screen
    };
    virtual Kind AimKind() const = 0;
};

}  // namespace pb
