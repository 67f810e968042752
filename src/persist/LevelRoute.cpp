#include "persist/LevelRoute.h"

#include <array>

#include "persist/sm.h"

namespace pb {

namespace {

/// One level: its scene, its scene flag (nullptr for the boss arena) and what else it switches on.
struct Level {
    const char* scene;
    int Entries::*flag;
    bool saucers;
    bool bigChickens;
};

constexpr std::array<Level, LevelRoute::kLevels> kTable = {{
    {"SampleScene", &Entries::Scene1Active, false, false},
    {"SampleScene2", &Entries::Scene2Active, false, false},
    {"SampleScene3", &Entries::Scene3Active, false, false},
    {"SampleSceneBoss", nullptr, true, false},
    {"SampleScene4", &Entries::Scene4Active, true, false},
    {"SampleScene5", &Entries::Scene5Active, true, false},
    {"SampleScene6", &Entries::Scene6Active, true, false},
    {"SampleScene7", &Entries::Scene7Active, false, true},
    {"SampleScene8", &Entries::Scene8Active, false, true},
    {"SampleScene9", &Entries::Scene9Active, false, true},
}};

constexpr int kBossIndex = 3;

bool InRange(int index) {
    return index >= 0 && index < LevelRoute::kLevels;
}

}  // namespace

std::string LevelRoute::SceneOf(int index) {
    return InRange(index) ? kTable[static_cast<std::size_t>(index)].scene : "";
}

int LevelRoute::IndexOf(std::string_view sceneName) {
    for (int i = 0; i < kLevels; ++i)
        if (sceneName == kTable[static_cast<std::size_t>(i)].scene) return i;
    return -1;
}

void LevelRoute::ClearSceneFlags(Entries& e) {
    e.BossMode = 0;
    e.SceneUfoActive = 0;
    for (const Level& level : kTable)
        if (level.flag) e.*level.flag = 0;
}

bool LevelRoute::SetLevel(Entries& e, int index) {
    if (!InRange(index)) return false;
    const Level& level = kTable[static_cast<std::size_t>(index)];
    e.lvlnum = index;
    // The level scene's round controller reads its map level when it is created, before the map has
    // set it from the scene's name: the record names it already, or the round would be tuned,
    // labelled and rewarded as the level played before.
    e.SelectLevel = index + 1;
    if (level.flag) e.*level.flag = 1;
    if (level.saucers) e.SceneUfoActive = 1;
    if (level.bigChickens) e.SceneChungActive = 1;
    if (index == kBossIndex) {
        e.BossMode = 1;
        e.infinitMode = 0;
    }
    return true;
}

int LevelRoute::ByProgress(const Entries& e) {
    if (e.stopLevels == 1) return 0;
    if (e.targetLvl == 4 && e.BossSeen == 1) return 2;
    return InRange(e.targetLvl) ? e.targetLvl : -1;
}

int LevelRoute::ForDispatch(const Entries& e) {
    if (e.RecentlySelectLevel == 1) return InRange(e.SelectLevel - 1) ? e.SelectLevel - 1 : -1;
    return ByProgress(e);
}

std::string LevelRoute::Enter(int index) {
    if (!InRange(index)) return "";
    Entries e = sm::Load();
    SetLevel(e, index);
    sm::Save(e);
    return SceneOf(index);
}

}  // namespace pb
