/*
 * Makes the two navigation components known to the component registry, each under its own class
 * name as a string.
 */
#include "platform/nav/NavComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"

namespace pb {

void RegisterNavComponents() {
    ComponentRegistry::Add<NavMeshSource>("NavMeshSource");
    ComponentRegistry::Add<NavMeshAgent>("NavMeshAgent");
}

}  // namespace pb
