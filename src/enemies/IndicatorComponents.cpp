// The component types of this folder, registered by name for scenes and the console.
#include "platform/core/ComponentRegistry.h"
#include "enemies/TargetIndicator.h"
#include "enemies/exclamationMarkScript.h"

namespace pb {

void RegisterIndicatorComponents() {
    ComponentRegistry::Add<TargetIndicator>("TargetIndicator");
    ComponentRegistry::Add<exclamationMarkScript>("exclamationMarkScript");
}

}  // namespace pb
