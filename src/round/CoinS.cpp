/*
 * Reflects the shared coin fields and adds none of its own.
 */
#include "round/CoinS.h"

namespace pb {

void CoinS::Fields(Reflect<CoinS>& r) {
    r.Base<CoinInFlight>();
}

}  // namespace pb
