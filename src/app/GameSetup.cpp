/*
 * Connects the game's modules to an engine and its console. RegisterAll registers the component
 * types, Attach points the engine's scene requests at the scene loader, and both the console's
 * load hook and StartScene go through LevelLaunch::Prepare, so a level scene is prepared whichever
 * way it is started.
 */
#include "app/GameSetup.h"

#include "boss/BossComponents.h"
#include "enemies/EnemyComponents.h"
#include "frontend/FrontendComponents.h"
#include "frontend/LevelLaunch.h"
#include "persist/Entries.h"
#include "persist/PersistComponents.h"
#include "persist/sm.h"
#include "platform/PlatformComponents.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonRecord.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/UiConsoleCommands.h"
#include "round/RoundComponents.h"
#include "services/ServicesComponents.h"
#include "shop/ShopComponents.h"
#include "weapons/WeaponComponents.h"

namespace pb {

void GameSetup::RegisterAll() {
    // The initialiser of a function-local static runs once per process, even if several threads
    // arrive together, so repeated calls register nothing twice.
    static const bool once = [] {
        RegisterPlatformComponents();
        RegisterPersistComponents();
        RegisterRoundComponents();
        RegisterEnemyComponents();
        RegisterWeaponComponents();
        RegisterBossComponents();
        RegisterFrontendComponents();
        RegisterShopComponents();
        RegisterServicesComponents();
        return true;
    }();
    (void)once;
}

void GameSetup::Attach(Engine& engine) {
    engine.sceneLoader = [&engine](const std::string& name) { return SceneLoader::LoadNow(engine, name); };
}

void GameSetup::AddConsoleCommands(AutomationConsole& console) {
    console.AddCommand(
        "record",
        [](const std::vector<std::string>&) { return "{\"record\":" + JsonRecord::Write(sm::Load()) + "}"; },
        "record");
    // `load` of a level scene gets its level into the save record, as starting with --scene does.
    console.SetLoadHook([](const std::string& scene) { LevelLaunch::Prepare(scene); });
    AddUiConsoleCommands(console);
}

std::string GameSetup::StartScene(const std::string& requested) {
    const std::string scene =
        requested.empty() ? BuildSettings::GetString("startScene", "EngineDemo") : requested;
    // Prepare runs before the name is returned, so the caller loads a scene that has already been
    // prepared.
    LevelLaunch::Prepare(scene);
    return scene;
}

}  // namespace pb
