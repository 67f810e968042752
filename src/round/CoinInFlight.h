#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pb {

/// What the two dropped coins (CoinS, coinG) share: each activation puts the coin in flight for
/// a fixed life, then it switches its object off. While in flight it counts in
/// `Player::coinGoing` (raised only while that is 2 or less, so it stops at 3), which keeps the
/// counter's coin sounds going.
///
/// A coin lowers the count exactly once for each activation that raised it: when its life ends,
/// or earlier if its object is switched off first (a scene wipe, a level change). So the pool's
/// creation of a copy, which activates the copy and switches it off at once, leaves the count
/// as it was, and only real drops count.
///
/// One frame after a real drop the counter's CoinFlyer (on the round's Money) sends coins from
/// the drop's point on screen to the counter; the pool's creation never gets that far.
class CoinInFlight : public Behaviour {
  public:
    /// The visible burst shown with each drop (a child carrying coinsBurstParticleSysScript);
    /// switched back on at each activation if it hid itself. May be empty.
    Ref<GameObject> burst;
    /// Whether the coins seen flying to the counter are gold ones.
    bool flyGold = false;

    /// Seconds of game time a drop stays in flight.
    float lifeSeconds() const { return lifeSeconds_; }
    /// Whether this coin currently counts in Player::coinGoing.
    bool counted() const { return counted_; }

    /// Puts the coin in flight: raises the count (if 2 or less), shows the burst, starts the life.
    void OnEnable() override;
    /// Takes the coin out of the count if its life was cut short.
    void OnDisable() override;

    /// Reflection: `burst`, `flyGold`.
    static void Fields(Reflect<CoinInFlight>& r);

  protected:
    explicit CoinInFlight(float lifeSeconds) : lifeSeconds_(lifeSeconds) {}

  private:
    Sequence Life();
    Sequence FlyToCounter();
    void Land();

    float lifeSeconds_;
    bool counted_ = false;
};

}  // namespace pb
