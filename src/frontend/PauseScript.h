#pragma once
#include "round/RoundPause.h"

namespace pb {

/// Pause controls of a level scene. This part holds the plain freeze and unfreeze that the
/// player's death and revive use; the full pause (the pause menu, the saved sound, music and
/// control settings re-applied on pause and resume, the end-of-round form that leaves time
/// running) arrives with the pause menu and extends this class.
class PauseScript : public RoundPause {
  public:
    /// Freezes game time (time scale 0): the revive offer after the death fall.
    void JustPause() override;
    /// Game time runs again (time scale 1): a revive or an expired revive offer.
    void EndJustPause() override;

    static void Fields(Reflect<PauseScript>& r);
};

}  // namespace pb
