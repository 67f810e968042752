#include "frontend/FrontendComponents.h"

#include "frontend/LevelSelect.h"
#include "frontend/MainScene.h"
#include "frontend/PauseScript.h"
#include "frontend/VideoPlayerScript.h"
#include "frontend/deathMenu.h"
#include "frontend/menu.h"
#include "platform/core/ComponentRegistry.h"

namespace pb {

void RegisterFrontendComponents() {
    ComponentRegistry::Add<deathMenu>("deathMenu");
    ComponentRegistry::Add<LevelSelect>("LevelSelect");
    ComponentRegistry::Add<menu>("menu");
    ComponentRegistry::Add<PauseScript>("PauseScript");
    ComponentRegistry::Add<MainScene>("MainScene");
    ComponentRegistry::Add<VideoPlayerScript>("VideoPlayerScript");
}

}  // namespace pb
