#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

/// The pause controls as the round sees them: a freeze without the pause menu (the revive offer).
/// The front end implements it.
class RoundPause : public Behaviour {
  public:
    /// Freezes the game (time scale 0, sounds paused) without showing the pause menu.
    virtual void JustPause() = 0;
    /// Ends JustPause.
    virtual void EndJustPause() = 0;
};

}  // namespace pb
