// The component types of this folder, registered by name for scenes and the console.
#include "boss/BossComponents.h"

#include "boss/BossEnvironmentController.h"
#include "boss/BossHitTarget.h"
#include "boss/EffectTimeControllerScript.h"
#include "boss/EnemyBossController.h"
#include "boss/StormSunLight.h"
#include "boss/bossHPoint.h"
#include "platform/core/ComponentRegistry.h"

namespace pb {

void RegisterBossComponents() {
    ComponentRegistry::Add<EnemyBossController>("EnemyBossController");
    ComponentRegistry::Add<EffectTimeControllerScript>("EffectTimeControllerScript");
    ComponentRegistry::Add<BossHitTarget>("BossHitTarget");
    ComponentRegistry::Add<bossHPoint>("bossHPoint");
    ComponentRegistry::Add<BossEnvironmentController>("BossEnvironmentController");
    ComponentRegistry::Add<StormSunLight>("StormSunLight");
}

}  // namespace pb
