#pragma once
#include "round/RoundPause.h"

namespace pb {

/// Pause controls of a level scene. This part holds the plain freeze and unfreeze that the
/// player's death and revive use, and the pause and resume of the start menu: the scene waits
/// paused behind its menu and PLAY resumes it. The pause menu itself (its panel, the saved sound
/// and music settings re-applied on pause and resume, the weapon buttons, the boss health bar)
/// arrives with the pause menu and extends this class.
class PauseScript : public RoundPause {
  public:
    bool paused = false;  ///< between PauseGame and UnPauseGame
    /// Set by the end of the round: later pauses leave game time running.
    bool end = false;

    /// Freezes game time (time scale 0): the revive offer after the death fall.
    void JustPause() override;
    /// Game time runs again (time scale 1): a revive or an expired revive offer.
    void EndJustPause() override;

    /// Pause: `paused`; unless `end`, game time freezes and the saved control mode is applied.
    void PauseGame();
    /// Resume: game time runs, sound plays again, the saved control mode is applied.
    void UnPauseGame();
    /// Applies the saved control mode ("Joy": 1 touch, 0 gyroscope) through the scene's AimMode.
    void TouchSetOnStart();

    static void Fields(Reflect<PauseScript>& r);
};

}  // namespace pb
