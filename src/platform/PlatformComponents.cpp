#include "platform/PlatformComponents.h"

#include "platform/core/ComponentRegistry.h"

namespace pb {

void RegisterPlatformComponents() {}

}  // namespace pb
