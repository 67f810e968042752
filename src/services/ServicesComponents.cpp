/*
 * Puts AdManager into the component registry under its own class name.
 */
#include "services/ServicesComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "services/AdManager.h"

namespace pb {

void RegisterServicesComponents() {
    ComponentRegistry::Add<AdManager>("AdManager");
}

}  // namespace pb
