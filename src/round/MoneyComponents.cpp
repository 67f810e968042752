// The component types of this folder, registered by name for scenes and the console.
#include "platform/core/ComponentRegistry.h"
#include "round/CoinFlyer.h"
#include "round/CoinS.h"
#include "round/Money.h"
#include "round/adderScript.h"
#include "round/coinG.h"
#include "round/coinsBurstParticleSysScript.h"

namespace pb {

void RegisterMoneyComponents() {
    ComponentRegistry::Add<Money>("Money");
    ComponentRegistry::Add<CoinS>("CoinS");
    ComponentRegistry::Add<CoinFlyer>("CoinFlyer");
    ComponentRegistry::Add<coinG>("coinG");
    ComponentRegistry::Add<coinsBurstParticleSysScript>("coinsBurstParticleSysScript");
    ComponentRegistry::Add<adderScript>("adderScript");
}

}  // namespace pb
