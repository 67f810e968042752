#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

/// The upgrade shop as the start menu and the end-of-round screen see it. The shop sits above
/// both (it reaches them through their own types); they reach it through this, linked in the
/// level scene (`Ref<UpgradeShop>`). The shop implements it.
class UpgradeShop : public Behaviour {
  public:
    /// Shows the shop (its activation redraws every row) and offers the coin video the first
    /// time in the scene.
    virtual void Open() = 0;
    /// Where the back button returns: the end-of-round screen (true) or the start menu.
    virtual void RegisterBackButton(bool fromDeath) = 0;
    /// The next BackButton brings the shop to its first page instead of leaving it.
    virtual void ReturnToFirstPage() = 0;
    /// The back button: the first page when asked for, otherwise leaves the shop.
    virtual void BackButton() = 0;
    /// Lights the end screen's shop-button hint when the first unfinished upgrade is affordable.
    virtual void CheckUpgradesAurasDM() = 0;
    /// The round has ended (set at every end-of-round screen): the shop's play button then
    /// follows the progress rather than the level chosen on the map.
    virtual void SetWin() = 0;
    /// The end screen takes the bank display back from the daily reward's hold.
    virtual void ClearDailyRewardHold() = 0;
};

}  // namespace pb
