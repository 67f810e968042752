#pragma once

namespace pb {

/// A running chicken that can carry one of the level's keys, as the round controller sees it:
/// in endless mode the controller makes a freshly placed chicken the carrier now and then.
/// The chicken's hit target implements it (found with GetComponent<KeyCarrier>()).
class KeyCarrier {
  public:
    virtual ~KeyCarrier() = default;
    /// Shows (true) or hides (false) the key above the chicken; a level whose three keys are
    /// already won, or a level outside the map, gets no key.
    virtual void TurnKeyOn(bool onOff) = 0;
};

}  // namespace pb
