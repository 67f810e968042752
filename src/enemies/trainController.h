#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "round/TrainLine.h"

namespace pb {

class Animator;
class AudioSource;
class GameObject;
class Light;
class Renderer;

/// The railway of the train level (on the object tagged "trainControl"). Two trains cross the
/// arena again and again: train 1 on its own track after the crossing lamps have flashed and the
/// bell has rung, train 2 on a second track in either direction. Once train 2 has drawn a stop it
/// halts in the middle, opens its doors and lets chickens out (its `trainChickSpawner` does that at
/// the door event), and from then on it stops on every run until `permanentOff`. The trains run
/// behind the start menu too, with empty doors (`menuMode`).
class trainController : public TrainLine {
  public:
    /// The lamps' light intensity when lit.
    static constexpr float kLampOn = 1.8f;
    /// A path point is reached when the train's x lies this close to it (only x is compared).
    static constexpr float kReachX = 0.5f;
    /// How fast a train turns toward its next point (blend factor per second).
    static constexpr float kTurnRate = 9.0f;
    /// Train 2's sound volume while it runs.
    static constexpr float kRunVolume = 0.7f;
    /// Pitch of the doors opening.
    static constexpr float kDoorPitch = 0.9f;

    Color StartColor = Color::white;                ///< crossing-lamp colour, off
    Color EndColor = Color::white;                  ///< crossing-lamp colour, lit
    float time = 0.5f;                              ///< seconds of one lamp fade
    bool goingForward = false;                      ///< the next pulse fades the lamps on
    bool isCycling = false;                         ///< a lamp fade runs
    std::vector<Ref<Renderer>> LightMat;            ///< the crossing lamps (their material takes the colour)
    float on = kLampOn;                             ///< kept from the authored data; no behaviour
    float off = 0;                                  ///< no behaviour
    float intensity = 0;                            ///< no behaviour
    bool doOnce = false;                            ///< reset with each run of train 1; no other behaviour
    Ref<Light> l1, l2;                              ///< the two crossing lights
    std::vector<Ref<GameObject>> track1Points;      ///< train 1's path (4 points)
    std::vector<Ref<GameObject>> track2Points;      ///< train 2's path forward (3 points)
    std::vector<Ref<GameObject>> track2PointsBack;  ///< … and backward (3 points)
    std::vector<Ref<GameObject>> LBPoints, LFPoints, RBPoints, RFPoints;  ///< landing points (3 each)
    std::vector<Ref<GameObject>> BSPoints, FSPoints;  ///< launch points at the back and front doors (3 each)
    Ref<GameObject> train1Obj, train2Obj;             ///< the trains
    float train1Interval = 0;                         ///< the last pause before a run of train 1, seconds
    float train2Interval = 0;                         ///< … of train 2
    bool backwards = false;                           ///< train 2 runs its backward path
    bool train1Go = false;                            ///< train 1 moves
    bool train2Go = false;                            ///< train 2 moves
    float speed = 10;                                 ///< train speed, metres per second
    int tp = 0;                                       ///< train 1's next path point
    int tp2 = 0;                                      ///< train 2's next path point
    bool lightFlashing = false;                       ///< the crossing lamps pulse
    Ref<AudioSource> crossingSource;                  ///< the crossing bell
    Ref<AudioSource> train2Source;                    ///< train 2's sounds
    AssetRef<AudioClip> doorOpen;                     ///< the doors
    AssetRef<AudioClip> move;                         ///< train 2 pulling away
    Ref<Animator> trainAnim;                          ///< train 2's doors: "open", "close"
    bool dropChicks = false;                          ///< train 2 stops to let chickens out (never cleared)
    bool dropOnce = false;                            ///< the stop of this run has begun
    bool permanentOff = false;                        ///< train 2 no longer stops
    bool train1DelayOnce = false;                     ///< train 1's first extra wait is done
    bool menuMode = false;                            ///< the start menu shows: no chickens

    /// First frame: lamps off, both trains hidden, both loops started.
    void Start() override;
    /// Lamp pulsing and the trains' movement.
    void Update() override;

    /// true: train 2 stands at its stop and opens the doors; false: it moves on from the stop.
    void TriggerChickDrop(bool startSegment);
    /// A lamp fade from `startColor` to `endColor` over `cycleTime` s, the lights from `lOn` to `lOff`.
    void CycleMaterial(Color startColor, Color endColor, float cycleTime, float lOn, float lOff);

    void SwitchOffStops() override { permanentOff = true; }
    void SetMenuMode(bool onOff) override { menuMode = onOff; }

    /// Whether a train at `x` has reached a point at `pointX`.
    static bool Reached(float x, float pointX) { return x >= pointX - kReachX && x <= pointX + kReachX; }
    /// Train 2's path this run (the backward one when `backwards`).
    const std::vector<Ref<GameObject>>& Track2() const { return backwards ? track2PointsBack : track2Points; }

    /// Reflected fields and methods (scene files, the console).
    static void Fields(Reflect<trainController>& r);

  private:
    Sequence Train1Loop();
    Sequence Train2Loop();
    Sequence Fade(Color startColor, Color endColor, float cycleTime, float lOn, float lOff);
    void PaintLamps(const Color& c, float glow, float light);
    void PulseLamps();
    void MoveTrain1(float dt);
    void MoveTrain2(float dt);
    /// Turns and moves `train` toward `point`; true when the point is reached (x within 0.5).
    bool Drive(GameObject& train, const GameObject& point, float dt) const;
    bool CheckTracks();

    bool tracksChecked_ = false;
    bool tracksOk_ = false;
};

}  // namespace pb
