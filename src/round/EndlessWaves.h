#pragma once
#include "round/WaveMode.h"

namespace pb {

/// Endless mode: records follow each other without waiting for a clear arena, the waves never
/// run out, the HUD counts the kills, and jumping chickens are drawn less often. No saucers, no
/// peek, no barrel chicken, no banner. This is what the controller does with `infinitMode` set
/// outside the boss level; endless mode's own set-up and its key carrier wait for endless mode
/// and for keys.
class EndlessWaves : public WaveMode {
  public:
    const char* Name() const override { return "endless"; }
    /// Nothing yet (see above).
    void SwitchToEndless(WaveSpawner&) const override {}
    void OnFrame(WaveSpawner& ws) const override;
    bool WaitsForClearArena() const override { return false; }
    int JumperDrawMax() const override { return 279; }
    bool SpawnsSaucers(const WaveSpawner&) const override { return false; }
    void OnDisplayedWaveEnd(WaveSpawner& ws) const override;
};

}  // namespace pb
