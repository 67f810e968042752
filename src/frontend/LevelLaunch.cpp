#include "frontend/LevelLaunch.h"

#include "persist/sm.h"
#include "round/WaveSpawner.h"

namespace pb {

int LevelLaunch::MapLevelOf(const std::string& sceneName) {
    // Level scenes 1..3 are map levels 1..3, the boss arena (10) is map level 4, scenes 4..9 follow it.
    const int scene = WaveSpawner::LevelSceneOf(sceneName);
    if (scene == 10) return 4;
    return scene <= 3 ? scene : scene + 1;
}

bool LevelLaunch::Prepare(const std::string& sceneName) {
    const int map = MapLevelOf(sceneName);
    if (map == 0) return false;
    Entries e = sm::Load();
    int* flags[] = {&e.Scene1Active, &e.Scene2Active, &e.Scene3Active, &e.Scene4Active, &e.Scene5Active,
                    &e.Scene6Active, &e.Scene7Active, &e.Scene8Active, &e.Scene9Active};
    for (int* f : flags)
        *f = 0;
    e.SceneUfoActive = 0;
    e.BossMode = 0;
    e.SelectLevel = map;
    e.lvlnum = map - 1;
    if (map == 4) {
        e.BossMode = 1;
        e.SceneUfoActive = 1;
        e.infinitMode = 0;
    } else {
        const int scene = map < 4 ? map : map - 1;  // level scene number 1..9
        *flags[scene - 1] = 1;
        if (scene >= 4 && scene <= 6) e.SceneUfoActive = 1;
        if (scene >= 7) e.SceneChungActive = 1;
    }
    sm::Save(e);
    return true;
}

}  // namespace pb
