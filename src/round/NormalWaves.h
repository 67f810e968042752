#pragma once
#include "round/WaveMode.h"

namespace pb {

/// The story's waves: a record waits for a clear arena, the round ends after the level's target
/// wave, the giant chicken peeks, a barrel chicken may turn up between waves and each new wave is
/// announced by its banner.
class NormalWaves : public WaveMode {
  public:
    const char* Name() const override { return "normal"; }
    bool SpawnsSaucers(const WaveSpawner& ws) const override;
    bool BigChickPeeks() const override { return true; }
    void OnDisplayedWaveEnd(WaveSpawner& ws) const override;

    /// Now and then (a draw from 0 to 99 of at least `barrelChickenFrom`: 12 in 100) the barrel
    /// chicken steps out at a random barrel spot, and the coin burst shows on the TNT spot beside
    /// it. A barrel chicken still out from the wave before is left where it is.
    static void MaybeSendBarrelChicken(WaveSpawner& ws);
};

}  // namespace pb
