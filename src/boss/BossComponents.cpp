// The component types of this folder, registered by name for scenes and the console.
#include "boss/BossComponents.h"

#include "boss/ArmyBarrelChickController.h"
#include "boss/GLUIWhiteFlashScript.h"
#include "boss/armyBarrelChick.h"
#include "boss/glPartFloatSpinScript.h"
#include "boss/glUiScript.h"
#include "boss/BossEnvironmentController.h"
#include "boss/BossHitTarget.h"
#include "boss/EffectTimeControllerScript.h"
#include "boss/EnemyBossController.h"
#include "boss/StormSunLight.h"
#include "boss/bossHPoint.h"
#include "platform/core/ComponentRegistry.h"

namespace pb {

// Ties each component class of this folder to a text name by passing the class as the template
// argument and the name as a literal, one call per type. The two are independent, so renaming a
// class leaves its string as it was, and scenes or console input that use the old name depend on
// that string staying put. A new component needs both its header above and a call here.
void RegisterBossComponents() {
    ComponentRegistry::Add<EnemyBossController>("EnemyBossController");
    ComponentRegistry::Add<EffectTimeControllerScript>("EffectTimeControllerScript");
    ComponentRegistry::Add<BossHitTarget>("BossHitTarget");
    ComponentRegistry::Add<bossHPoint>("bossHPoint");
    // The grenade launcher's keeper and the army-chicken event.
    ComponentRegistry::Add<ArmyBarrelChickController>("ArmyBarrelChickController");
    // The string keeps the class's lower-case first letter, as do the two names after it.
    ComponentRegistry::Add<armyBarrelChick>("armyBarrelChick");
    ComponentRegistry::Add<glPartFloatSpinScript>("glPartFloatSpinScript");
    ComponentRegistry::Add<glUiScript>("glUiScript");
    ComponentRegistry::Add<GLUIWhiteFlashScript>("GLUIWhiteFlashScript");
    ComponentRegistry::Add<BossEnvironmentController>("BossEnvironmentController");
    ComponentRegistry::Add<StormSunLight>("StormSunLight");
}

}  // namespace pb
