#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

/// The player at the firing spot. This part holds the counters of living enemies that the wave
/// cycle waits on; the player's health, death and revive arrive with the player's own work.
class Player : public Behaviour {
public:
    /// Running, jumping chickens, flying saucers and big chickens alive (raised and lowered by
    /// the enemies' hit targets). All four are set to 0 when the player is created.
    static int aliveCountE1;
    static int aliveCountE2;
    static int aliveCountE3;
    static int aliveCountE4;
    /// Coins in flight to the counter.
    static int coinGoing;

    void Awake() override;
};

}  // namespace pb
