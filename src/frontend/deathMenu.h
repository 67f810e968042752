#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "round/RoundEndScreen.h"

namespace pb {

class Text;

/// The end-of-round screen, inactive while a round is played and activated when the round ends
/// (the player's last strike after a lost round). It holds the data other systems read and set
/// (the number of displayed waves per level index, the boss and share flags).
///
/// Until the full end-of-round screen exists this is a plain panel: its activation writes the
/// round's coins ("Coins: 1,234") into `coinsText` and stops the round controller's spawning, and
/// its one button (Replay) reloads the level scene. The full screen replaces the activation and
/// Replay: the white curtain, the chicken wipe, the result sequence (waves, kills and bests, the
/// bank count-up, progress, the loss streak, the review request, the look check's switch to touch
/// aiming), the coin reward, sharing, the shop button and the continue button through the
/// dispatcher scene.
///
/// A copy without `coinsText` (a holder of the data only) does nothing when activated.
class deathMenu : public RoundEndScreen {
  public:
    /// Displayed waves per `lvlnum` (0..9); every entry at least 1.
    std::vector<int> targets;
    bool win = false;
    bool isBossMode = false;
    bool canOpenShare = false;
    Ref<Text> coinsText;  ///< the panel's coin line

    /// targets[lvlnum], or 0 when the index is outside the table (callers skip their step).
    int TargetFor(int lvlnum) const override {
        return lvlnum >= 0 && lvlnum < static_cast<int>(targets.size())
                   ? targets[static_cast<std::size_t>(lvlnum)]
                   : 0;
    }
    int TargetCount() const override { return static_cast<int>(targets.size()); }
    /// `isBossMode`.
    void SetBossMode() override { isBossMode = true; }
    /// `canOpenShare`.
    void AllowShare() override { canOpenShare = true; }
    /// `win`.
    void SetWin() override { win = true; }
    /// The bomb buttons arrive with the bombs.
    void HideBombButtons() override {}

    /// Activation: the coin line and the end of spawning.
    void OnEnable() override;
    /// Leaves the round: reloads the level scene (by its name) at the end of the frame, with
    /// game time running.
    void Replay();

    /// "Coins: " and the amount with digit grouping ("Coins: 1,234").
    static std::string CoinsLine(int coins);

    static void Fields(Reflect<deathMenu>& r);
};

}  // namespace pb
