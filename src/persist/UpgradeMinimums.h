#pragma once
#include "persist/Entries.h"

namespace pb {

/// The least value of every bought upgrade. A fresh record holds zeros; every scene start and
/// every return from the shop raises the values below these before a weapon reads them.
class UpgradeMinimums {
  public:
    static constexpr float kFireRate = 5.5f;       ///< machine gun, shots per second ("frNew")
    static constexpr float kSniperRate = 1.3f;     ///< sniper rifle, shots per second ("frsnNew")
    static constexpr float kCoolDown = 0.24f;      ///< machine gun, heat shed per second ("ohNew")
    static constexpr float kCharge = 0.02f;        ///< slow-motion meter, charge per second ("chNew")
    static constexpr float kPellets = 6.0f;        ///< shotgun pellets per blast ("blNew")
    static constexpr float kPelletDamage = 15.0f;  ///< shotgun damage per pellet ("dmNew")
    static constexpr int kHealth = 3;              ///< hits that kill ("hNew")

    /// Raises every value below its minimum (health when it is 2 or less); true when one changed.
    static bool Raise(Entries& e);
};

}  // namespace pb
