#include "app/GameSetup.h"

#include <stdexcept>

#include "persist/Entries.h"
#include "persist/sm.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonRecord.h"
#include "platform/core/SceneLoader.h"
#include "platform/PlatformComponents.h"
#include "round/RoundComponents.h"
#include "weapons/WeaponComponents.h"

namespace pb {

void GameSetup::RegisterAll() {
    static const bool once = [] {
        RegisterPlatformComponents();
        RegisterRoundComponents();
        RegisterWeaponComponents();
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
    for (const char* verb : {"click", "press", "release"})
        console.AddCommand(
            verb,
            [verb](const std::vector<std::string>&) -> std::string {
                throw std::runtime_error(std::string(verb) +
                                         ": the user interface is not part of this build yet");
            },
            std::string(verb) + " <object-path>");
}

}  // namespace pb
