#include "round/CoinInFlight.h"

#include "round/Player.h"

namespace pb {

void CoinInFlight::Fields(Reflect<CoinInFlight>& r) {
    r.Field("burst", &CoinInFlight::burst);
}

void CoinInFlight::OnEnable() {
    if (Player::coinGoing <= 2) {
        ++Player::coinGoing;
        counted_ = true;
    }
    if (burst && !burst->activeSelf()) burst->SetActive(true);
    StartSequence(Life());
}

Sequence CoinInFlight::Life() {
    co_await Wait(lifeSeconds_);
    gameObject()->SetActive(false);  // OnDisable takes it out of the count
}

void CoinInFlight::OnDisable() {
    Land();
}

void CoinInFlight::Land() {
    if (!counted_) return;
    counted_ = false;
    if (Player::coinGoing > 0) --Player::coinGoing;
}

}  // namespace pb
