#pragma once
#include <string>

#include "persist/Entries.h"

namespace pb {

class GameObject;
class Money;
class Player;
class Transform;

/// The reward steps every enemy kind's death shares: the endless-mode kill count, the coins paid,
/// the pooled coin burst shown over the body and the kill sound. Boss mode pays nothing and shows
/// no burst; the kill sound and the counters work in every mode.
class DeathReward {
  public:
    /// Kill sounds handed to the player since the program started (read by tests and the console).
    static int killSounds;

    /// Endless mode (`infinitMode` 1): one more kill for WaveSpawner::chickens and `dropBase` becomes
    /// the kind's endless value (kept by the pooled object from then on). Otherwise nothing.
    static void CountEndlessKill(const Entries& record, int endlessDrop, int& dropBase);
    /// Unless boss mode: Money::roundMoney += amount, then the counter's "+ amount" and its pulse
    /// (when `mon` is known). True when coins were paid.
    static bool PayCoins(const Entries& record, Money* mon, int amount);
    /// Unless boss mode: the pooled object `tag` ("coinS", "coinGShort", "coinG") 1 unit above
    /// `body`, turned (-90°, the body's yaw, the body's roll) and activated. nullptr when boss mode
    /// skips it or the pool has none free (then the rest of the death goes on without it).
    static GameObject* ShowCoinBurst(const Entries& record, const Transform& body, const std::string& tag);
    /// The pooled blast "EnExplo" 1 unit above `body`, turned as the body, set off (it hurts what is
    /// around it). Without a free one the death goes on without a blast.
    static void SetOffBlast(const Transform& body);
    /// The kill sound (Player::PlayPunch) when the player is known; counted in killSounds.
    static void PlayKillSound(Player* pl);
    /// Tells the round a kill happened (RoundEvents::enemyKilled); nothing without a running engine.
    static void AnnounceKill();
};

}  // namespace pb
