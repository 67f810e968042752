#include "round/RoundComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "round/ObjectPooler.h"

namespace pb {

void RegisterRoundComponents() {
    ComponentRegistry::Add<ObjectPooler>("ObjectPooler");
}

}  // namespace pb
