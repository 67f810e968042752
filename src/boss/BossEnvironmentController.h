#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

class Animator;
class AudioSource;
class GameObject;
class Image;

/// The boss arena's storm: once the fight starts, lightning flashes the sun (its animator's bool
/// "Lightning_Bool") and thunder rolls, each at its own random intervals. Both loops wait in game
/// time, so the storm stops while the game is paused. On the object "BossEnvironment".
class BossEnvironmentController : public Behaviour {
  public:
    /// Seconds from the start to the first thunder (which also starts both loops).
    static constexpr float kFirstThunder = 5.0f;
    /// Pitch and volume of the first thunder.
    static constexpr float kFirstThunderPitch = 2.8f;
    static constexpr float kFirstThunderVolume = 1.0f;
    /// Whole seconds between two flashes (both bounds possible), and a flash's length.
    static constexpr int kLightningGapMin = 2;
    static constexpr int kLightningGapMax = 16;
    static constexpr float kFlashMin = 0.1f;
    static constexpr float kFlashMax = 0.7f;
    /// Whole seconds between two rolls of thunder (both bounds possible), their pitch and volume.
    static constexpr int kThunderGapMin = 4;
    static constexpr int kThunderGapMax = 21;
    static constexpr float kThunderPitchMin = 0.8f;
    static constexpr float kThunderPitchMax = 2.5f;
    static constexpr float kThunderVolume = 0.4f;
    /// The sun animator's bool while a flash lasts, and its trigger when the fight starts.
    static constexpr char kLightningBool[] = "Lightning_Bool";
    static constexpr char kStartSunTrigger[] = "startSun";

    Ref<GameObject> dr;                 ///< not used
    Ref<AudioSource> EnvironmentAudio;  ///< plays the thunder
    AssetRef<AudioClip> thunder1;       ///< the thunder
    AssetRef<AudioClip> thunder2;       ///< not used
    Ref<Animator> dLight;               ///< the sun's animator ("Lightning_Bool", "startSun")
    Ref<Image> bgObjImage1;             ///< not used
    Ref<Image> bgObjImage2;             ///< not used
    float randLength = 0;               ///< seconds of the current (or last) flash
    float randLengthThunder = 0;        ///< not used

    /// The fight starts: 5 s later the first thunder, then lightning and thunder loop until the
    /// scene ends. Called again, the storm starts over (never two storms at once).
    void BossEnviroManualStart();

    /// Whether the storm has started (after BossEnviroManualStart).
    bool Started() { return started_; }

    /// Reflected fields and methods (scene files, the console).
    static void Fields(Reflect<BossEnvironmentController>& r);

  private:
    Sequence StartStorm();
    Sequence LightningLoop();
    Sequence ThunderLoop();
    void Thunder(float pitch, float volumeScale);
    void SetLightning(bool on);

    bool started_ = false;
};

}  // namespace pb
