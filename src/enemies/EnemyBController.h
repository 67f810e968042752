#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace pb {

class Animator;
class AudioSource;
class GameObject;
class Light;

/// The barrel chicken's body (tag "EnemyB", with its TargetB): a bonus chicken that pops up out of
/// one of the level's three barrels between waves, stays up 3 s and sinks back. The round
/// controller places it on a barrel and activates it; the lamp beside that barrel lights for 2 s
/// and blinks out over the next second. It never attacks.
///
/// It waits below the arena at `origin` (where the scene puts it) and hides itself shortly after
/// the scene starts. Each later activation: the up sound, "HeadUpTrig", the barrel's lamp; it rises
/// at 8 units a second until it is up, waits 3 s, sinks for 0.1 s, goes back to `origin` and
/// switches itself off 3 s after that (it can still be shot until then).
class EnemyBController : public Behaviour {
  public:
    /// Rise and sink speed, units a second (world space).
    static constexpr float kSpeed = 8;
    /// Seconds it stays up before sinking; seconds it sinks before it is put back at `origin`;
    /// seconds it waits there before it switches itself off.
    static constexpr float kUpSeconds = 3;
    static constexpr float kSinkSeconds = 0.1f;
    static constexpr float kHiddenSeconds = 3;
    /// It sinks no lower than this height.
    static constexpr float kSinkFloor = -1;
    /// Volume of the down sound.
    static constexpr float kDownVolume = 0.8f;
    /// Real-time seconds after the first frame at which it hides itself.
    static constexpr float kHideAfterStart = 0.12f;
    /// The lamp: lit this long, then blinks (steps of kBlinkStep, ending lit) and goes out.
    static constexpr float kLampLitSeconds = 2;
    static constexpr float kBlinkStep = 0.1f;
    static constexpr int kBlinkSteps = 10;
    /// Two x positions this close count as the same barrel.
    static constexpr float kSameX = 0.001f;

    Ref<Animator> Head;                         ///< the head's animator (trigger "HeadUpTrig")
    AssetRef<AudioClip> upSound;                ///< played as it pops up
    AssetRef<AudioClip> downSound;              ///< played as it sinks
    Ref<AudioSource> source;                    ///< its own voice
    std::vector<Ref<GameObject>> barrelPoints;  ///< the three barrels' markers, by barrel number
    std::vector<Ref<GameObject>> lights;        ///< the lamp beside each barrel (each holds a Light)
    bool downReady = false;                     ///< it is sinking
    bool isUp = false;                          ///< it has come fully up this time
    bool firstStart = true;                     ///< true until it has hidden itself after the scene start
    Ref<Light> pointLight;                      ///< the light of the lamp lit this time
    bool lvlAltHeight = false;                  ///< this level uses its own heights
    float h = 1.1f;                             ///< it rises while below this height
    float hAdjust = 1;                          ///< it counts as up from this height
    int barrelNum = 0;                          ///< the barrel it came up in (0 to 2)
    Vector3 origin;                             ///< where it waits while hidden (its place at creation)

    /// Creation: remembers `origin`.
    void Awake() override;
    /// First frame: the level's heights (level scene 8) and the hide 0.12 s of real time later.
    void Start() override;
    /// Every activation after the first hide: pops up at the barrel it was placed on.
    void OnEnable() override;
    /// Rises, notices it is up (and starts the sink sequence), sinks.
    void Update() override;

    /// Hides the lamp that is shown (the first of the three), even in the middle of its blinking.
    void TurnOffAllLights();
    /// Starts the sink sequence (3 s up, sink, back to `origin`, off 3 s later).
    void CheckIfUp();
    /// The barrel whose marker has the same x as `x`: barrel 1 is tried first, then 0, then 2;
    /// -1 when none matches.
    int BarrelAt(float x) const;
    /// The heights a barrel uses: it rises while below `rise` and counts as up from `up`.
    struct Heights {
        float rise;
        float up;
    };
    /// The heights of barrel `barrel` (0 to 2) in the treetops arena (level scene 9).
    static Heights TreetopHeights(int barrel);

    /// Reflected fields and methods (scene files, the console, animation events).
    static void Fields(Reflect<EnemyBController>& r);

  private:
    /// Switches `pointLight` (and a bulb renderer on its object) on or off.
    void LightLamp(bool on);
    Sequence Sink();
    Sequence Lamp(int barrel);
    Sequence HideSoon();

    bool scene9_ = false;  ///< level scene 9 (read at the first frame)
};

}  // namespace pb
