/*
 * Provides the start-up hook for this module's component types; its body is empty, so calling it
 * registers nothing.
 */
#include "platform/input/InputComponents.h"

#include "platform/core/ComponentRegistry.h"

namespace pb {

void RegisterInputComponents() {}

}  // namespace pb
