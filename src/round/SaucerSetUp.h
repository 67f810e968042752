#pragma once

namespace pb {

/// A flying saucer as the round controller sees it right after creating one in a slot, before its
/// first frame: a story level's saucer learns its slot and finds that slot's path marker, a boss
/// saucer learns its number and whether it greets first. The saucer's behaviour implements it
/// (found with GetComponent<SaucerSetUp>()); the chicken bomb asks it which kind of saucer it is.
class SaucerSetUp {
  public:
    virtual ~SaucerSetUp() = default;
    /// A story level's saucer in slot `slot` (1 to 3): it drifts towards that slot's marker.
    virtual void SetUpLevelSaucer(int slot) = 0;
    /// A boss saucer with number `number` (1 to 3); `sayHi`: it greets before it heals.
    virtual void SetUpBossSaucer(int number, bool sayHi) = 0;
    /// Whether this is one of the boss level's saucers (blasts that spare them read it).
    virtual bool IsBossSaucer() const = 0;
};

}  // namespace pb
