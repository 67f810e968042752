/*
 * Registers the round's component types by name, hands the scene loader a level-table check and
 * lists the round's static counters. The money and player types come from two separate
 * registration functions, called from here. So one call to RegisterRoundComponents covers them
 * all.
 */
#include "round/RoundComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SharedStatics.h"
#include "round/Confetti.h"
#include "round/JumpZone.h"
#include "round/LevelTable.h"
#include "round/Money.h"
#include "round/ObjectPooler.h"
#include "round/Player.h"
#include "round/ScriptPART.h"
#include "round/SpinKey.h"
#include "round/Star.h"
#include "round/WaveSpawner.h"
#include "round/elevatorSpawn.h"

namespace pb {

// Declared here instead of in a header, so name and parameters must match the definition or the
// link fails.
void RegisterMoneyComponents();
void RegisterPlayerComponents();

void RegisterRoundComponents() {
    ComponentRegistry::Add<ObjectPooler>("ObjectPooler");
    ComponentRegistry::Add<WaveSpawner>("WaveSpawner");
    ComponentRegistry::Add<JumpZone>("JumpZone");
    ComponentRegistry::Add<SpinKey>("SpinKey");
    ComponentRegistry::Add<Star>("Star");
    ComponentRegistry::Add<ScriptPART>("ScriptPART");
    ComponentRegistry::Add<Confetti>("Confetti");
    ComponentRegistry::Add<elevatorSpawn>("elevatorSpawn");
    // The check is passed as a function pointer, not called here.
    SceneLoader::AddAssetChecker(&LevelTable::Validate);
    RegisterMoneyComponents();
    RegisterPlayerComponents();
    // Statics belong to no instance, so each is handed over by address under its own name, with 0.
    SharedStatics::Add("Money.roundMoney", &Money::roundMoney, 0);
    SharedStatics::Add("Player.aliveCountE1", &Player::aliveCountE1, 0);
    SharedStatics::Add("Player.aliveCountE2", &Player::aliveCountE2, 0);
    SharedStatics::Add("Player.aliveCountE3", &Player::aliveCountE3, 0);
    SharedStatics::Add("Player.aliveCountE4", &Player::aliveCountE4, 0);
    SharedStatics::Add("Player.coinGoing", &Player::coinGoing, 0);
    SharedStatics::Add("WaveSpawner.chickens", &WaveSpawner::chickens, 0);
}

}  // namespace pb
