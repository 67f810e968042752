#include "round/EndlessWaves.h"

#include <string>

#include "round/LauncherEvent.h"
#include "round/WaveSpawner.h"

namespace pb {

void EndlessWaves::SwitchToEndless(WaveSpawner& ws) const {
    EnterEndlessCycle(ws, 5, 0.4f, 0.8f);
    ws.noPlayChick2 = false;  // jumping chickens come from the second wave on, at their endless odds
    // Level scene 6 sends its chickens from both sides at once. (Its side lamps go on in fast mode
    // here once the lamps are built, and level scene 9's lifts run faster: docs/pending.md.)
    if (ws.scene6) ws.sideAtaTime = false;
    ws.oldChickCount = WaveSpawner::chickens;
    ws.SetLevelText(KillWords());
    ws.StartKeyWait();
    if (ws.keyParentObj) ws.keyParentObj->SetActive(true);
    ws.RegisterKey(false);
    ws.StartTntSpots();
    // Army chickens now and then for the rest of the round.
    if (LauncherEvent* event = LauncherEvent::Live()) event->TriggerDelay();
}

std::string EndlessWaves::KillWords() {
    return "Chickens: " + std::to_string(WaveSpawner::chickens);
}

void EndlessWaves::OnFrame(WaveSpawner& ws) const {
    if (ws.oldChickCount == WaveSpawner::chickens) return;
    ++ws.oldChickCount;
    ws.SetLevelText(KillWords());
}

void EndlessWaves::OnDisplayedWaveEnd(WaveSpawner& ws) const {
    NextWaveNumber(ws);
    RampUp(ws);
    OpenSaucerSlots(ws);
}

}  // namespace pb
