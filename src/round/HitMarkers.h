#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

/// The crosshair's hit markers as enemies see them. The weapons implement it.
class HitMarkers : public Behaviour {
  public:
    /// The red marker of a damaging hit.
    virtual void HitRedIndicator() = 0;
    /// The blue marker (a key carrier reached, a healing beam …).
    virtual void HitBlueIndicator() = 0;
};

}  // namespace pb
