#pragma once
#include "round/WaveMode.h"

namespace pb {

/// The boss level: the endless form of the cycle in an arena without the story's props. The
/// boss lets jumping chickens and saucers in as its health drops (WaveSpawner::BossHealthLevel);
/// the waves never run out and never speed up by themselves.
class BossWaves : public WaveMode {
  public:
    const char* Name() const override { return "boss"; }
    /// Tells the end panel, switches to the endless form and opens all three saucer slots.
    void OnAwake(WaveSpawner& ws) const override;
    /// One record of three chickens at a quick rate, no pause between records, no HUD wave text.
    void SwitchToEndless(WaveSpawner& ws) const override;
    bool StoryArena() const override { return false; }
    void OnRoundSetUp(WaveSpawner& ws) const override;
    bool WaitsForClearArena() const override { return false; }
    int JumperDrawMax() const override { return 279; }
    bool JumpersFromFirstWave() const override { return true; }
    bool SpawnsSaucers(const WaveSpawner& ws) const override;
    int SaucerCooldownSeconds() const override;
    void OnDisplayedWaveEnd(WaveSpawner& ws) const override;
};

}  // namespace pb
