/*
 * Passes the gold coin's reflection on to its base, CoinInFlight.
 */
#include "round/coinG.h"

namespace pb {

void coinG::Fields(Reflect<coinG>& r) {
    r.Base<CoinInFlight>();
}

}  // namespace pb
