#pragma once

namespace pb {

class WaveSpawner;

/// One form of the round controller's wave cycle: the story's normal waves, endless mode or the
/// boss level. The controller asks its mode wherever the forms differ; the modes hold no state of
/// their own (everything lives in the controller's reflected fields).
class WaveMode {
  public:
    virtual ~WaveMode() = default;

    /// "normal", "endless" or "boss" (logs, tests, the console).
    virtual const char* Name() const = 0;

    // --- Set-up -------------------------------------------------------------------------------
    /// On creation, once the save record has been read.
    virtual void OnAwake(WaveSpawner&) const {}
    /// The controller's ChangeThingsToInfinitMode.
    virtual void SwitchToEndless(WaveSpawner&) const {}
    /// Whether the arena holds the story's props (the big chick and its hats, the barrels, the
    /// TNT spots) and must hold its jump groups.
    virtual bool StoryArena() const { return true; }
    /// The first frame's round set-up, before the level row is applied.
    virtual void OnRoundSetUp(WaveSpawner&) const {}

    // --- The running cycle ---------------------------------------------------------------------
    /// Every frame of play, before the countdown is looked at.
    virtual void OnFrame(WaveSpawner&) const {}
    /// Whether a record that has spawned everything waits until the arena is clear.
    virtual bool WaitsForClearArena() const { return true; }
    /// The jumping chicken's draw of a spawn tick is 0..this (it comes below 30).
    virtual int JumperDrawMax() const { return 109; }
    /// Whether jumping chickens may come in the first displayed wave already.
    virtual bool JumpersFromFirstWave() const { return false; }
    /// Whether a spawn tick sends flying saucers into their free slots.
    virtual bool SpawnsSaucers(const WaveSpawner& ws) const = 0;
    /// A saucer slot's cool-down after its saucer went, drawn in whole seconds.
    virtual int SaucerCooldownSeconds() const;
    /// Whether running chickens may carry the level's keys.
    virtual bool HidesKeys() const { return false; }
    /// Whether the giant chicken behind the arena may peek.
    virtual bool BigChickPeeks() const { return false; }
    /// The last record of a displayed wave is done: the next wave number, the ramp and the
    /// wave's side effects (the controller then counts down to record 0).
    virtual void OnDisplayedWaveEnd(WaveSpawner& ws) const = 0;

  protected:
    /// The displayed wave number goes up (with level scene 7's quiet middle and level scene 6's
    /// choice of side).
    static void NextWaveNumber(WaveSpawner& ws);
    /// The story's ramp after a displayed wave: every second wave the chickens run faster, and the
    /// spawn rate climbs by a step that shrinks over the waves.
    static void RampUp(WaveSpawner& ws);
    /// Level scenes 4 to 6 open more saucer slots at set waves.
    static void OpenSaucerSlots(WaveSpawner& ws);
    /// What every endless switch does (the story's and the boss level's): the endless flag, the
    /// end screen may offer the clip, no saucers or big chickens, each displayed wave is record 0
    /// alone (`count` chickens at `lower` to `upper` a second, record 1 empty, no pause between
    /// records until play starts) and the runners' speed is 2.1.
    static void EnterEndlessCycle(WaveSpawner& ws, float count, float lower, float upper);
};

}  // namespace pb
