#pragma once
#include "round/CoinInFlight.h"

namespace pb {

/// The silver coin drop (pool key "coinS", and the gold hat burst "coinGShort"): in flight for
/// 2 s of game time after each activation, then it switches itself off.
class CoinS : public CoinInFlight {
  public:
    /// Seconds a silver drop stays in flight.
    static constexpr float kLifeSeconds = 2.0f;

    /// A silver coin: 2 s in flight per drop.
    CoinS() : CoinInFlight(kLifeSeconds) {}

    /// Reflection: the shared coin fields.
    static void Fields(Reflect<CoinS>& r);
};

}  // namespace pb
