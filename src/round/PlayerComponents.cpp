// The component types of the player's part, registered by name for scenes and the console:
// the player and its look check, and from other folders the start menu's play button, the
// plain pause (freeze and unfreeze) and the revive reward.
#include "frontend/PauseScript.h"
#include "frontend/menu.h"
#include "platform/core/ComponentRegistry.h"
#include "round/Player.h"
#include "round/lookUpFailsafeScript.h"
#include "services/AdManager.h"

namespace pb {

void RegisterPlayerComponents() {
    ComponentRegistry::Add<Player>("Player");
    ComponentRegistry::Add<lookUpFailsafeScript>("lookUpFailsafeScript");
    ComponentRegistry::Add<menu>("menu");
    ComponentRegistry::Add<PauseScript>("PauseScript");
    ComponentRegistry::Add<AdManager>("AdManager");
}

}  // namespace pb
