#pragma once
#include <string>

namespace pb {

/// What the scene flow does just before a level scene loads: the save record learns which level is
/// played (`SelectLevel`, `lvlnum` and the level's scene flags), because the level scene reads them
/// when it is set up. Until the dispatcher scene and the level-select map exist, the program calls
/// this when it starts with a level scene (`./play`, `--scene SampleScene3`).
class LevelLaunch {
  public:
    /// The map level (`SelectLevel` 1..10) whose scene is `sceneName`; 0 for any other scene.
    static int MapLevelOf(const std::string& sceneName);
    /// Writes the level fields for `sceneName` into the save record (other fields are kept) and
    /// returns true; returns false and writes nothing for a scene that is no level.
    static bool Prepare(const std::string& sceneName);
};

}  // namespace pb
