// The component types of this folder, registered by name for scenes and the console.
#include "platform/core/ComponentRegistry.h"
#include "enemies/ChungAudioEventScript.h"
#include "enemies/Enemy2Controller.h"
#include "enemies/Enemy3Controller.h"
#include "enemies/Enemy4Controller.h"
#include "enemies/EnemyBController.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyExplodeScript.h"
#include "enemies/ExploMark.h"
#include "enemies/FeatherPuff.h"
#include "enemies/Target.h"
#include "enemies/TargetB.h"
#include "enemies/TargetE2.h"
#include "enemies/TargetE4.h"
#include "enemies/TargetHat.h"
#include "enemies/chickE1Events.h"
#include "enemies/chickE2Events.h"
#include "enemies/destroyObjectScript.h"
#include "enemies/elevatorTargetZoneScript.h"
#include "enemies/tntScript.h"
#include "enemies/warningLightScript.h"
#include "enemies/trainChickSpawner.h"
#include "enemies/trainController.h"
#include "enemies/trainScript.h"

namespace pb {

// Declared here by hand, so the signature has to stay identical to the definition, or the call
// below will not link.
void RegisterIndicatorComponents();

// Each string is the name its type is registered under and is spelled exactly like the class. The
// two are separate, though: renaming a class does not change its string, and a string edited alone
// changes the name that is looked up. A new component type in this list needs its header included
// above as well as a line here.
void RegisterEnemyComponents() {
    // The indicator types are registered as part of this call, ahead of the rest, so a caller of
    // this function does not need to register them separately.
    RegisterIndicatorComponents();
    ComponentRegistry::Add<Target>("Target");
    ComponentRegistry::Add<EnemyController>("EnemyController");
    ComponentRegistry::Add<chickE1Events>("chickE1Events");
    ComponentRegistry::Add<TargetHat>("TargetHat");
    ComponentRegistry::Add<FeatherPuff>("FeatherPuff");
    ComponentRegistry::Add<TargetE4>("TargetE4");
    ComponentRegistry::Add<Enemy4Controller>("Enemy4Controller");
    ComponentRegistry::Add<ChungAudioEventScript>("ChungAudioEventScript");
    ComponentRegistry::Add<Enemy3Controller>("Enemy3Controller");
    ComponentRegistry::Add<Enemy2Controller>("Enemy2Controller");
    ComponentRegistry::Add<TargetE2>("TargetE2");
    ComponentRegistry::Add<chickE2Events>("chickE2Events");
    ComponentRegistry::Add<EnemyExplodeScript>("EnemyExplodeScript");
    ComponentRegistry::Add<ExploMark>("ExploMark");
    ComponentRegistry::Add<tntScript>("tntScript");
    ComponentRegistry::Add<destroyObjectScript>("destroyObjectScript");
    ComponentRegistry::Add<EnemyBController>("EnemyBController");
    ComponentRegistry::Add<TargetB>("TargetB");
    ComponentRegistry::Add<elevatorTargetZoneScript>("elevatorTargetZoneScript");
    ComponentRegistry::Add<warningLightScript>("warningLightScript");
    ComponentRegistry::Add<trainController>("trainController");
    ComponentRegistry::Add<trainChickSpawner>("trainChickSpawner");
    ComponentRegistry::Add<trainScript>("trainScript");
}

}  // namespace pb
