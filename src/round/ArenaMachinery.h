#pragma once

namespace pb {

class GameObject;
class WaveSpawner;

/// What the round controller asks of the arenas' machinery: level scene 6's side lamps
/// (`WaveSpawner::warnLights`) and level scene 9's lifts. Each step is skipped when the scene has
/// no such machinery.
class ArenaMachinery {
  public:
    /// Endless mode's lift speeds: the lifts "elev1" to "elev3", and "elev4".
    static constexpr float kEndlessLiftSpeed = 3.7f;
    static constexpr float kEndlessLastLiftSpeed = 3.0f;

    /// Level scene 6, the side of the coming wave is chosen: its lamp goes out and on again in
    /// slow mode, the other lamp goes out.
    static void ShowSide(WaveSpawner& ws, bool right);
    /// Both lamps on in fast mode (chickens from both sides).
    static void BothSidesFast(WaveSpawner& ws);
    /// PLAY: the lamp of the side chosen at set-up (`holdLvl6Lights` 1 left, 2 right) in fast mode.
    static void LightFirstSide(const WaveSpawner& ws);
    /// The endless switch: in level scene 6 both lamps out and on again in fast mode and the
    /// one-side rule ends; in level scene 9 the lifts run faster.
    static void ToEndless(WaveSpawner& ws);
    /// Level scene 9, a running chicken is about to be activated at `point`: it takes the point's
    /// lift number (none when the point has no `elevatorSpawn`).
    static void HandLiftNumber(const GameObject& point, GameObject& chicken);
};

}  // namespace pb
