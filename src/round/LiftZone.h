#pragma once

namespace pb {

/// A lift's boarding zone as the round controller sees it: endless mode makes the lifts of level
/// scene 9 run faster. The lift's zone behaviour (src/enemies) implements it (found with
/// GetComponent<LiftZone>() on the objects tagged "elev1" … "elev4").
class LiftZone {
  public:
    virtual ~LiftZone() = default;
    /// The platform's speed from now on, metres per second.
    virtual void SetLiftSpeed(float speed) = 0;
};

}  // namespace pb
