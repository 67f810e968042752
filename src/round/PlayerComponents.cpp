// The component types of the player's part, registered by name for scenes and the console:
// the player and its look check.
#include "platform/core/ComponentRegistry.h"
#include "round/Player.h"
#include "round/lookUpFailsafeScript.h"

namespace pb {

void RegisterPlayerComponents() {
    ComponentRegistry::Add<Player>("Player");
    ComponentRegistry::Add<lookUpFailsafeScript>("lookUpFailsafeScript");
}

}  // namespace pb
