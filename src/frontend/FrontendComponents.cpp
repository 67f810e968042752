#include "frontend/FrontendComponents.h"

#include "frontend/LevelSelect.h"
#include "frontend/MainScene.h"
#include "frontend/PauseScript.h"
#include "frontend/VideoPlayerScript.h"
#include "frontend/deathMenu.h"
#include "frontend/menu.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SharedStatics.h"

namespace pb {

void RegisterFrontendComponents() {
    ComponentRegistry::Add<deathMenu>("deathMenu");
    ComponentRegistry::Add<LevelSelect>("LevelSelect");
    ComponentRegistry::Add<menu>("menu");
    ComponentRegistry::Add<PauseScript>("PauseScript");
    ComponentRegistry::Add<MainScene>("MainScene");
    ComponentRegistry::Add<VideoPlayerScript>("VideoPlayerScript");
    // The end screen's coin-reward counters, shared by every copy: a scene load puts them back, and
    // the start menu resets them at its start (deathMenu::ResetRewardCounters).
    SharedStatics::Add("deathMenu.rewardOnce", &deathMenu::rewardOnce, false);
    SharedStatics::Add("deathMenu.dummyBank2", &deathMenu::dummyBank2, 0.0f);
    SharedStatics::Add("deathMenu.dummyAdd2", &deathMenu::dummyAdd2, 0.0f);
    SharedStatics::Add("deathMenu.bankPlusAdd2", &deathMenu::bankPlusAdd2, 0.0f);
}

}  // namespace pb
