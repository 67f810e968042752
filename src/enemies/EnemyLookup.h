#pragma once
#include <string_view>

namespace pb {

class GameObject;
class Money;
class Player;
class WaveSpawner;

/// Where enemies find the round's shared pieces in a level scene. Every enemy kind uses these, so
/// a scene laid out a little differently (the player on its own object, a goal marker without its
/// tag) still works. A piece that cannot be found is logged once per run and reads as nullptr.
class EnemyLookup {
  public:
    /// The player: on the object tagged "MainCamera" or one of its children, else on the object
    /// tagged "Player" or one of its children.
    static Player* FindPlayer();
    /// The coin counter on the object tagged "MoneyController".
    static Money* FindMoney();
    /// The round controller on the object tagged "GameController".
    static WaveSpawner* FindRoundController();
    /// The first active object tagged `tag`, else the active object named `fallbackName` (when given).
    static GameObject* FindTagged(std::string_view tag, std::string_view fallbackName = {});
    /// Logs `message` the first time it is seen in this run.
    static void WarnOnce(std::string_view message);
};

}  // namespace pb
