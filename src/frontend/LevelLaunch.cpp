#include "frontend/LevelLaunch.h"

#include <array>

#include "persist/sm.h"

namespace pb {

namespace {
/// Scene names in map order (SelectLevel 1..10); index = lvlnum.
constexpr std::array<const char*, 10> kScenes = {
    "SampleScene",  "SampleScene2", "SampleScene3", "SampleSceneBoss", "SampleScene4",
    "SampleScene5", "SampleScene6", "SampleScene7", "SampleScene8",    "SampleScene9"};
}  // namespace

int LevelLaunch::MapLevelOf(const std::string& sceneName) {
    for (std::size_t i = 0; i < kScenes.size(); ++i)
        if (sceneName == kScenes[i]) return static_cast<int>(i) + 1;
    return 0;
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
