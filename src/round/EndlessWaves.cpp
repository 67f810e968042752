#include "round/EndlessWaves.h"

#include <string>

#include "round/ArenaMachinery.h"
#include "round/LauncherEvent.h"
#include "round/WaveSpawner.h"

namespace pb {

void EndlessWaves::SwitchToEndless(WaveSpawner& ws) const {
    ws.StartKeyWait();
    if (ws.keyParentObj) ws.keyParentObj->SetActive(true);
    ws.RegisterKey(false);
    ws.StartTntSpots();
    // Army chickens now and then for the rest of the round.
    if (LauncherEvent* event = LauncherEvent::Live()) event->TriggerDelay();
    // Level scene 6's lamps: both sides from now on; level scene 9's lifts run faster.
    ArenaMachinery::ToEndless(ws);
}

void EndlessWaves::OnFrame(WaveSpawner& ws) const {
    if (ws.oldChickCount == WaveSpawner::chickens) return;
    ++ws.oldChickCount;
    ws.SetLevelText("Chickens: " + std::to_string(WaveSpawner::chickens));
}

void EndlessWaves::OnDisplayedWaveEnd(WaveSpawner& ws) const {
    NextWaveNumber(ws);
    RampUp(ws);
    OpenSaucerSlots(ws);
}

}  // namespace pb
