#include "round/RoundComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "round/JumpZone.h"
#include "round/ObjectPooler.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"

namespace pb {

void RegisterRoundComponents() {
    ComponentRegistry::Add<ObjectPooler>("ObjectPooler");
    ComponentRegistry::Add<WaveSpawner>("WaveSpawner");
    ComponentRegistry::Add<Player>("Player");
    ComponentRegistry::Add<JumpZone>("JumpZone");
}

}  // namespace pb
