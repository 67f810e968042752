/*
 * Each activation starts two timed sequences side by side: one ends the coin's life, the other
 * hands the drop to the counter's flyer. The flag counted_ pairs each raise of the shared count
 * with one lowering, so Land may run at every switch-off.
 */
#include "round/CoinInFlight.h"

#include "round/CoinFlyer.h"
#include "round/Money.h"
#include "round/Player.h"
#include "round/RoundContext.h"

namespace pb {

void CoinInFlight::Fields(Reflect<CoinInFlight>& r) {
    r.Field("burst", &CoinInFlight::burst).Field("flyGold", &CoinInFlight::flyGold);
}

void CoinInFlight::OnEnable() {
    // With the count already at 3, counted_ stays false and this coin's switch-off lowers nothing.
    if (Player::coinGoing <= 2) {
        ++Player::coinGoing;
        counted_ = true;
    }
    if (burst && !burst->activeSelf()) burst->SetActive(true);
    StartSequence(Life());
    StartSequence(FlyToCounter());
}

Sequence CoinInFlight::FlyToCounter() {
    co_await NextFrame();  // a copy the pool is only making is switched off before this
    Money* money = RoundContext::money();
    if (CoinFlyer* flyer = money ? money->GetComponent<CoinFlyer>() : nullptr)
        flyer->Launch(transform().position(), flyGold);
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
