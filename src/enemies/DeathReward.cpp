/*
 * Offers the shared steps of a kill as separate static calls, with the save record, the body and
 * the amounts passed in by the caller. The pool and the round's events are fetched from
 * RoundContext on each call, and when one is absent only that step is skipped.
 */
#include "enemies/DeathReward.h"

#include "platform/core/GameObject.h"
#include "round/GameNames.h"
#include "round/Money.h"
#include "round/ObjectPooler.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "round/WaveSpawner.h"

namespace pb {

int DeathReward::killSounds = 0;

void DeathReward::CountEndlessKill(const Entries& record, int endlessDrop, int& dropBase) {
    if (record.infinitMode != 1) return;
    WaveSpawner::chickens += 1;
    dropBase = endlessDrop;
}

bool DeathReward::PayCoins(const Entries& record, Money* mon, int amount) {
    if (record.BossMode == 1) return false;
    Money::roundMoney += amount;
    // roundMoney has been raised by now, so without a counter only these two calls are left out
    // and the result is still true.
    if (mon) {
        mon->CoinAdder(amount, false);
        mon->ReadyToPumpStarter();
    }
    return true;
}

GameObject* DeathReward::ShowCoinBurst(const Entries& record, const Transform& body, const std::string& tag) {
    if (record.BossMode == 1) return nullptr;
    ObjectPooler* pool = RoundContext::pool();
    GameObject* burst = pool ? pool->GetPooledObject(tag) : nullptr;
    if (!burst) return nullptr;
    const Vector3 e = body.eulerAngles();
    burst->transform().SetPositionAndRotation(body.position() + Vector3::up,
                                              Quaternion::Euler(-90.0f, e.y, e.z));
    // Activated only after it has been placed, so what starts on activation starts over the body.
    burst->SetActive(true);
    return burst;
}

void DeathReward::SetOffBlast(const Transform& body) {
    ObjectPooler* pool = RoundContext::pool();
    GameObject* blast = pool ? pool->GetPooledObject(names::pool::kEnExplo) : nullptr;
    if (!blast) return;
    blast->transform().SetPositionAndRotation(body.position() + Vector3::up, body.rotation());
    blast->SetActive(true);
}

void DeathReward::PlayKillSound(Player* pl) {
    if (!pl) return;
    // Counted only when there is a player, so the number matches the PlayPunch() calls made here.
    ++killSounds;
    pl->PlayPunch();
}

void DeathReward::AnnounceKill() {
    if (RoundEvents* events = RoundContext::events()) events->enemyKilled.Raise();
}

}  // namespace pb
