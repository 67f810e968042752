// The component types of this folder, registered by name for scenes and the console.
#include "boss/BossComponents.h"

#include "boss/ArmyBarrelChickController.h"
#include "platform/core/ComponentRegistry.h"

namespace pb {

void RegisterBossComponents() {
    // The grenade launcher's keeper and the army-chicken event.
    ComponentRegistry::Add<ArmyBarrelChickController>("ArmyBarrelChickController");
}

}  // namespace pb
