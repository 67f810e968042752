#include "round/EndlessWaves.h"

#include <string>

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
