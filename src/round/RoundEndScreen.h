#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

/// The end-of-round screen as the round controller sees it: the waves each level needs and the
/// flags the controller sets at set-up. The front end implements it.
class RoundEndScreen : public Behaviour {
  public:
    /// The number of waves of level index `lvlnum` (0..9); 0 outside the table.
    virtual int TargetFor(int lvlnum) const = 0;
    /// Levels in the wave table.
    virtual int TargetCount() const = 0;
    /// The round is the boss level's.
    virtual void SetBossMode() = 0;
    /// The screen may offer sharing the round's clip.
    virtual void AllowShare() = 0;
    /// The round was won: the win sequence sets it right after it has shown the screen, so the
    /// screen's activation steps still see a round without a result and its timed result sequence
    /// sees the win.
    virtual void SetWin() = 0;
    /// The win sequence hides the screen's chicken-bomb and freeze-bomb buttons before it opens.
    virtual void HideBombButtons() = 0;
};

}  // namespace pb
