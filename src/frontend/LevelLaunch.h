#pragma once
#include <string>

namespace pb {

/// A level scene opened by name rather than through the dispatcher: the save record learns which
/// level is played (`SelectLevel`, `lvlnum` and the level's scene flags, from LevelRoute), because
/// the level scene reads them when it is set up. The program calls this when it starts with a level
/// scene (`--scene SampleScene3`) and for the console's `load`; the intro calls it before level 1.
class LevelLaunch {
  public:
    /// The map level (`SelectLevel` 1..10) whose scene is `sceneName`; 0 for any other scene.
    static int MapLevelOf(const std::string& sceneName);
    /// Writes the level fields for `sceneName` into the save record (other fields are kept) and
    /// returns true; returns false and writes nothing for a scene that is no level.
    static bool Prepare(const std::string& sceneName);
};

}  // namespace pb
