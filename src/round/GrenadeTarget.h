#pragma once

namespace pb {

/// What a grenade blast asks of the hit targets that care: whether the target can still be hurt
/// (the blast's hit marker shows only for a live one) and, for a running chicken, that the blast is
/// what struck it (its body falls without the upward kick). Found with GetComponent beside the
/// target's HitReceiver; targets without it count as alive.
class GrenadeTarget {
  public:
    virtual ~GrenadeTarget() = default;
    virtual bool GrenadeCanHurt() const = 0;
    /// The blast is about to deal its damage.
    virtual void MarkGrenadeHit() {}
};

}  // namespace pb
