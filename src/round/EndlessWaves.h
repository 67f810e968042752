#pragma once
#include "round/WaveMode.h"

namespace pb {

/// Endless mode: records follow each other without waiting for a clear arena, the waves never
/// run out, the HUD counts the kills, and jumping chickens are drawn less often. No saucers, no
/// peek, no barrel chicken, no banner; now and then a running chicken carries one of the level's
/// keys, and TNT barrels appear on the level's spots. This is what the controller does with
/// `infinitMode` set outside the boss level; of endless mode's own set-up only the keys' and the
/// TNT spots' parts are built (docs/pending.md).
class EndlessWaves : public WaveMode {
  public:
    const char* Name() const override { return "endless"; }
    /// Shows the key display with the level's count, starts the 40 s wait before the first key
    /// carrier and the TNT spot loop.
    void SwitchToEndless(WaveSpawner& ws) const override;
    bool HidesKeys() const override { return true; }
    void OnFrame(WaveSpawner& ws) const override;
    bool WaitsForClearArena() const override { return false; }
    int JumperDrawMax() const override { return 279; }
    bool SpawnsSaucers(const WaveSpawner&) const override { return false; }
    void OnDisplayedWaveEnd(WaveSpawner& ws) const override;
};

}  // namespace pb
