#pragma once

namespace pb {

/// A running chicken as the round controller sees it in the level with lifts: before it activates a
/// chicken at a spawn point, the controller hands it the point's lift number (`elevatorSpawn`), and
/// the chicken then runs to that lift instead of straight for the player. The running chicken's
/// controller implements it (found with GetComponent<LiftRider>()).
class LiftRider {
  public:
    virtual ~LiftRider() = default;
    /// The lift this life starts with: 1..4, 0 for none.
    virtual void TakeLiftNumber(int eleNum) = 0;
};

}  // namespace pb
