#include "round/RoundComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneLoader.h"
#include "round/JumpZone.h"
#include "round/LevelTable.h"
#include "round/ObjectPooler.h"
#include "round/WaveSpawner.h"

namespace pb {

void RegisterMoneyComponents();
void RegisterPlayerComponents();

void RegisterRoundComponents() {
    ComponentRegistry::Add<ObjectPooler>("ObjectPooler");
    ComponentRegistry::Add<WaveSpawner>("WaveSpawner");
    ComponentRegistry::Add<JumpZone>("JumpZone");
    SceneLoader::AddAssetChecker(&LevelTable::Validate);
    RegisterMoneyComponents();
    RegisterPlayerComponents();
}

}  // namespace pb
