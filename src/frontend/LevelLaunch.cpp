/*
 * Translates between scene names and map levels: LevelRoute counts from 0, SelectLevel from 1, so
 * a scene that is no level comes out as 0.
 */
#include "frontend/LevelLaunch.h"

#include "persist/LevelRoute.h"
#include "persist/sm.h"

namespace pb {

int LevelLaunch::MapLevelOf(const std::string& sceneName) {
    return LevelRoute::IndexOf(sceneName) + 1;
}

bool LevelLaunch::Prepare(const std::string& sceneName) {
    const int index = LevelRoute::IndexOf(sceneName);
    if (index < 0) return false;
    Entries e = sm::Load();
    // Flags of the level played before go first, so only the new level's remain.
    LevelRoute::ClearSceneFlags(e);
    e.SelectLevel = index + 1;
    LevelRoute::SetLevel(e, index);
    sm::Save(e);
    return true;
}

}  // namespace pb
