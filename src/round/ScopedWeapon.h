#pragma once
#include "round/Weapon.h"

namespace pb {

/// A weapon with a scope (the sniper rifle), as the player's zoom sees it: the fire rate the zoom
/// eases between the saved rate and the power zoom's doubled rate, and the scoped crosshair look.
class ScopedWeapon : public Weapon {
  public:
    /// Current shots per second.
    virtual float FireRate() const = 0;
    virtual void SetFireRate(float rate) = 0;
    /// The saved rate, and the power zoom's rate (twice the saved one).
    virtual float OriginalRate() const = 0;
    virtual float DoubleRate() const = 0;
    /// `scoped`: the crosshair shows the scope (and the dark surround); else the rifle's own crosshair.
    virtual void ShowScopedCrosshair(bool scoped) = 0;
};

}  // namespace pb
