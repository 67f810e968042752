#pragma once
#include "round/CoinInFlight.h"

namespace pb {

/// The gold coin drop of a caught barrel chicken (pool key "coinG"): in flight for 6 s of game
/// time after each activation (the long count-up of the 5000 coins), then it switches itself off.
class coinG : public CoinInFlight {
  public:
    /// Seconds a gold drop stays in flight.
    static constexpr float kLifeSeconds = 6.0f;

    /// A gold coin: 6 s in flight per drop.
    coinG() : CoinInFlight(kLifeSeconds) {}

    /// Reflection: the shared coin fields.
    static void Fields(Reflect<coinG>& r);
};

}  // namespace pb
