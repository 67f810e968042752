#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace pb {

struct Entries;
class Gun;
class Money;
class Player;
class WaveSpawner;

/// The start menu of a level scene: the level waits behind it (the round controller does not
/// run until `playtime`), and its play button starts the round in the same scene. This part
/// holds the play button with the play steps whose systems exist; the rest of the start menu (the
/// device checks and layout, the endless-mode switch, keys, leaderboards, the boss start, the
/// tutorials, the developer buttons) arrives with the full start menu and extends this class.
///
/// Links left unset are taken from the round context (the round controller, the player, the coin
/// counter) and the player's machine gun. PLAY raises the round's `playStarted` event.
class menu : public Behaviour {
  public:
    /// The machine gun's fire rate and cool-down never start below these (shots/s, heat/s).
    static constexpr float kMinFireRate = 5.5f;
    static constexpr float kMinCoolDown = 0.24f;

    Ref<WaveSpawner> ws;     ///< round controller
    Ref<Player> pl;          ///< the player
    Ref<Gun> gun;            ///< the machine gun
    Ref<Money> mon;          ///< coin counter
    Ref<GameObject> lufObj;  ///< the look target of the first round (shown while `lookFailsafe` is 0)

    // --- What the level-select map reads and sets -----------------------------------------------
    /// The scene's level number for the leaderboard's name (the map sets it before the scene start).
    int thisIsLvlNumber = 0;
    /// "Lvl " + thisIsLvlNumber + " High Score" (set at the scene start).
    std::string EMLeaderboardName;
    Ref<GameObject> RightLvlArrowDummyIndicator;  ///< the hint arrow towards the map's next level
    Ref<GameObject> SelectLvlDummyIndicator;      ///< the hint on the map's select button
    Ref<GameObject> caliBtnObj;                   ///< the calibrate button of the menu

    /// The boss hints: with `BossSeen` 2 the right-arrow hint hides and, the first time
    /// (`dummyLvlSelect` 0 → 1, saved), the select-level hint shows; with `BossSeen` 1 the
    /// right-arrow hint shows.
    void DummyRightArrow();

    /// Raises the record's fire rate and cool-down to their minimums before the gun reads them.
    void Awake() override;
    /// Scene start: the player shows the weapon in hand.
    void Start() override;

    /// The play button: starts the round (see the .cpp for the steps) and hides the menu.
    void CheckAndChangeMode();

    /// Raises "frNew" below 5.5 to 5.5 and "ohNew" below 0.24 to 0.24; true when one changed.
    static bool RaiseUpgradeMinimums(Entries& e);

    static void Fields(Reflect<menu>& r);

  private:
    void LinkScene();
};

}  // namespace pb
