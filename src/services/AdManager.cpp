/*
 * Turns a press on the revive button into a revived player. PlayRewardedVideoAd checks that a
 * revive is on offer, then RevivePlayer restarts game time and starts a sequence that flashes,
 * waits and brings the player back. RevivePlayer makes no such check itself, so a direct call
 * skips it.
 */
#include "services/AdManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "round/Player.h"
#include "round/RewardOffer.h"
#include "round/RoundContext.h"

namespace pb {

Ref<AdManager> AdManager::inst;

void AdManager::Fields(Reflect<AdManager>& r) {
    r.Field("pl", &AdManager::pl)
        .Method("PlayRewardedVideoAd", &AdManager::PlayRewardedVideoAd)
        .Method("RevivePlayer", &AdManager::RevivePlayer);
}

void AdManager::Awake() {
    inst = this;
}

Player* AdManager::FindPlayer() {
    if (!pl) pl = RoundContext::player();
    return pl.get();
}

void AdManager::PlayRewardedVideoAd(int boolnum) {
    if (boolnum != kRevive) {
        Log::Info("AdManager: rewarded videos are not available yet (reward kind " + std::to_string(boolnum) +
                  ")");
        if (RewardOffer* offer = RewardOffer::Current()) offer->RewardUnavailable(boolnum);
        return;
    }
    Player* player = FindPlayer();
    if (!player) {
        Log::Warning("AdManager: no player to revive");
        return;
    }
    if (!player->dead || player->revived || player->failedReviveOnce) {
        Log::Info("AdManager: no revive is on offer");
        return;
    }
    player->StopCountdown();
    // Set before the flash starts, so a second press during the wait is refused by the check
    // above.
    player->revived = true;
    RevivePlayer();
}

void AdManager::RevivePlayer() {
    Time::SetTimeScale(1);
    Player* player = FindPlayer();
    if (!player) {
        Log::Warning("AdManager: no player to revive");
        return;
    }
    player->StopCountdown();
    StartSequence(ScreenWipeWithEnemyWipe());
    if (player->reviveButton) player->reviveButton->SetActive(false);
}

Sequence AdManager::ScreenWipeWithEnemyWipe() {
    // RevivePlayer has already filled `pl` through FindPlayer. The sequence keeps its own
    // reference and tests it again after the wait, because the player may be gone by then.
    Ref<Player> player = pl;
    if (player && player->reviveFlashBg) player->reviveFlashBg->SetActive(true);
    co_await WaitRealtime(kReviveFlashSeconds);
    // In the boss level the boss is told the player is back (with the boss).
    if (!player) co_return;
    player->WipeBoard();
    player->PlayerShowGameStuffAgain();
}

}  // namespace pb
