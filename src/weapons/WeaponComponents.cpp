#include "weapons/WeaponComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "weapons/pelletScript.h"

namespace pb {

void RegisterWeaponComponents() {
    ComponentRegistry::Add<pelletScript>("pelletScript");
}

}  // namespace pb
