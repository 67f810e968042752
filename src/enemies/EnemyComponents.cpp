// The component types of this folder, registered by name for scenes and the console.
#include "platform/core/ComponentRegistry.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyExplodeScript.h"
#include "enemies/ExploMark.h"
#include "enemies/FeatherPuff.h"
#include "enemies/Target.h"
#include "enemies/TargetHat.h"
#include "enemies/chickE1Events.h"
#include "enemies/destroyObjectScript.h"
#include "enemies/tntScript.h"

namespace pb {

void RegisterIndicatorComponents();

void RegisterEnemyComponents() {
    RegisterIndicatorComponents();
    ComponentRegistry::Add<Target>("Target");
    ComponentRegistry::Add<EnemyController>("EnemyController");
    ComponentRegistry::Add<chickE1Events>("chickE1Events");
    ComponentRegistry::Add<TargetHat>("TargetHat");
    ComponentRegistry::Add<FeatherPuff>("FeatherPuff");
    ComponentRegistry::Add<EnemyExplodeScript>("EnemyExplodeScript");
    ComponentRegistry::Add<ExploMark>("ExploMark");
    ComponentRegistry::Add<tntScript>("tntScript");
    ComponentRegistry::Add<destroyObjectScript>("destroyObjectScript");
}

}  // namespace pb
