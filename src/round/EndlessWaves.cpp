#include "round/EndlessWaves.h"

#include <string>

#include "round/WaveSpawner.h"

namespace pb {

void EndlessWaves::SwitchToEndless(WaveSpawner& ws) const {
    ws.StartKeyWait();
    if (ws.keyParentObj) ws.keyParentObj->SetActive(true);
    ws.RegisterKey(false);
    ws.StartTntSpots();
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
