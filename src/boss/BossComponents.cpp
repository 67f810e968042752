// The component types of this folder, registered by name for scenes and the console.
#include "boss/BossComponents.h"

#include "boss/BossEnvironmentController.h"
#include "boss/StormSunLight.h"
#include "platform/core/ComponentRegistry.h"

namespace pb {

void RegisterBossComponents() {
    ComponentRegistry::Add<BossEnvironmentController>("BossEnvironmentController");
    ComponentRegistry::Add<StormSunLight>("StormSunLight");
}

}  // namespace pb
