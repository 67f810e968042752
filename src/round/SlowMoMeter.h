#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

/// The slow-motion meter as the player sees it: whether a power zoom may start, starting its
/// drain, and the reset at the player's death. The sniper rifle's meter implements it.
class SlowMoMeter : public Behaviour {
  public:
    /// The meter is full: the slow-motion button starts a power zoom.
    virtual bool IsReady() const = 0;
    /// A power zoom is draining the meter.
    virtual bool IsDraining() const = 0;
    /// The charge shared by the whole game, 0..0.99.
    virtual float Charge() const = 0;
    /// Starts draining (the slow-motion button was pressed while full).
    virtual void StartDraining() = 0;
    /// The player died: empty, not draining, its sound off.
    virtual void ResetForDeath() = 0;
    /// Switches the slow-motion sound on or off (the revive's invincibility plays it).
    virtual void SetSlowMoSound(bool on) = 0;
};

}  // namespace pb
