#pragma once
#include <string>
#include <string_view>

#include "persist/Entries.h"

namespace pb {

/// Which level scene the save record leads to, and what the record must say before that scene
/// loads. Level index 0..9 is map level 1..10 (`lvlnum`, `targetLvl`); index 3 is the boss arena.
/// The dispatcher scene, the launch scene and a program started on a level scene all go through
/// this one table.
class LevelRoute {
  public:
    static constexpr int kLevels = 10;

    /// The scene of level index `index` ("SampleScene" … "SampleScene9", "SampleSceneBoss" at 3);
    /// empty outside 0..9.
    static std::string SceneOf(int index);
    /// The level index whose scene is `sceneName`; -1 for a scene that is no level.
    static int IndexOf(std::string_view sceneName);

    /// Clears what says which level scene is loaded: `BossMode`, `SceneUfoActive` and
    /// `Scene1Active` … `Scene9Active` (`SceneChungActive` keeps its value).
    static void ClearSceneFlags(Entries& e);
    /// Sets `lvlnum`, `SelectLevel` (index + 1) and the flags of level `index` (its scene flag,
    /// saucers, big chickens; the boss arena sets `BossMode` and leaves endless mode). Clears
    /// nothing; false outside 0..9.
    static bool SetLevel(Entries& e, int index);

    /// The level the progress calls for: level 1 once every level is won (`stopLevels`), else
    /// `targetLvl`, except that a boss not yet shown on the map (`targetLvl` 4, `BossSeen` 1) keeps
    /// the player on level 3. -1 when `targetLvl` is outside 0..9.
    static int ByProgress(const Entries& e);
    /// The level the dispatcher picks: the level chosen on the map (`SelectLevel` 1..10) while
    /// `RecentlySelectLevel` is 1, otherwise ByProgress. -1 when the record names no level.
    static int ForDispatch(const Entries& e);

    /// Loads the save record, sets level `index` (SetLevel), saves it and returns the level's
    /// scene for the caller to load. Writes nothing and returns "" outside 0..9.
    static std::string Enter(int index);
};

}  // namespace pb
