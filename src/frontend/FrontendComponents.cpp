#include "frontend/FrontendComponents.h"

#include "frontend/deathMenu.h"
#include "platform/core/ComponentRegistry.h"

namespace pb {

void RegisterFrontendComponents() { ComponentRegistry::Add<deathMenu>("deathMenu"); }

}  // namespace pb
