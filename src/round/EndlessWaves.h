#pragma once
#include <string>

#include "round/WaveMode.h"

namespace pb {

/// Endless mode: records follow each other without waiting for a clear arena, the waves never
/// run out, the HUD counts the kills, and jumping chickens are drawn less often. No saucers, no
/// peek, no barrel chicken, no banner; now and then a running chicken carries one of the level's
/// keys, and TNT barrels appear on the level's spots. This is what the controller does with
/// `infinitMode` set outside the boss level.
class EndlessWaves : public WaveMode {
  public:
    const char* Name() const override { return "endless"; }
    /// Each displayed wave becomes one record of 5 chickens at 0.4 to 0.8 a second, jumping
    /// chickens are let in (saucers and big chickens are not), level scene 6 uses both sides, the
    /// HUD counts the kills ("Chickens: n"); shows the key display with the level's count, starts
    /// the 40 s wait before the first key carrier, the TNT spot loop and the army-chicken event.
    void SwitchToEndless(WaveSpawner& ws) const override;
    /// The HUD's words for the kills so far: "Chickens: " + WaveSpawner::chickens.
    static std::string KillWords();
    bool HidesKeys() const override { return true; }
    void OnFrame(WaveSpawner& ws) const override;
    bool WaitsForClearArena() const override { return false; }
    int JumperDrawMax() const override { return 279; }
    bool SpawnsSaucers(const WaveSpawner&) const override { return false; }
    void OnDisplayedWaveEnd(WaveSpawner& ws) const override;
};

}  // namespace pb
