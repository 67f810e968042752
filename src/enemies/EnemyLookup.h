#pragma once
#include <string_view>

namespace pb {

class GameObject;
class Money;
class Player;
class WaveSpawner;

/// Where enemies find the round's shared pieces in a level scene: the round context's pieces, and
/// the markers set-up code finds by tag. A piece that cannot be found is logged once per run and
/// reads as nullptr.
class EnemyLookup {
  public:
    /// The round context's player, coin counter and round controller, warning once when missing.
    static Player* FindPlayer();
    static Money* FindMoney();
    static WaveSpawner* FindRoundController();
    /// The first active object tagged `tag`, else the active object named `fallbackName` (when given).
    static GameObject* FindTagged(std::string_view tag, std::string_view fallbackName = {});
    /// Logs `message` the first time it is seen in this run.
    static void WarnOnce(std::string_view message);
};

}  // namespace pb
