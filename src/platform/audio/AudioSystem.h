#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace pb {

class AudioClip;
class AudioListener;
class AudioSource;

/// Runs the engine's sound (phase PostLate): owns the output device, the mixer and every
/// playing voice. Each frame it recomputes each voice's gain (source volume × mixer chain ×
/// distance), pitch, pause and direction and hands them to the device, which then moves on by
/// the frame's real (unscaled) time — a time scale of 0 does not pause sound.
///
/// The device: OpenAL Soft in the window build, the null device in headless runs; PB_AUDIO=null
/// forces the null device and PB_AUDIO=openal asks for OpenAL even headless. When OpenAL cannot
/// open a device, one log line says so and the null device takes over.
class AudioSystem : public EngineSystem {
  public:
    /// Opens the device (see the class comment) and loads assets/audio/mixer.json.
    AudioSystem();
    /// Ends every voice; AudioListener::pause and volume go back to their defaults.
    ~AudioSystem() override;

    /// PostLate only.
    bool RunsIn(SystemPhase phase) const override { return phase == SystemPhase::PostLate; }
    /// Recomputes and applies every voice's settings, then lets the device move on by the frame's
    /// unscaled time and forgets the voices that ended.
    void Run(SystemPhase phase, float dt) override;

    /// Names of the clips whose voices are playing right now (main clips and one-shots; not those
    /// paused by Pause or the listener pause), in start order; a clip playing twice appears twice.
    std::vector<std::string> PlayingClips() const;
    /// Whether a voice of the clip `name` is playing now (see PlayingClips).
    bool IsPlaying(const std::string& clipName) const;
    /// Voices alive (playing or paused).
    int voiceCount() const { return static_cast<int>(voices_.size()); }

    /// This engine's mixer.
    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }
    /// The output device (never null).
    AudioDevice& device() { return *device_; }
    /// Replaces the device (tests and benchmarks: a loopback OpenAL device); every voice ends.
    void UseDevice(std::unique_ptr<AudioDevice> device);

    /// The gain `source` plays at (see AudioSource::effectiveGain), before `volumeScale`.
    float GainOf(const AudioSource& source) const;

    // --- Used by AudioSource and AudioListener --------------------------------------------
    /// Starts a voice for `source`; returns its id (0 when it could not start).
    int StartVoice(AudioSource& source, const std::shared_ptr<const AudioClip>& clip, float offset,
                   bool oneShot, float volumeScale);
    /// Ends voices of `source`: its main clip, and its one-shots when `oneShots`.
    void StopVoices(AudioSource& source, bool oneShots);
    /// Pushes the pause state of `source` to its voices now.
    void RefreshVoices(AudioSource& source);
    /// Whether any one-shot of `source` is still alive.
    bool HasOneShots(const AudioSource& source) const;
    /// Makes `listener` the ears.
    void SetListener(AudioListener* listener);
    /// Forgets `listener` if it is the ears.
    void ClearListener(AudioListener* listener);

  private:
    struct Voice {
        int id = 0;
        Ref<AudioSource> source;
        std::shared_ptr<const AudioClip> clip;
        bool oneShot = false;
        float volumeScale = 1;
    };
    AudioDevice::VoiceSettings SettingsFor(const AudioSource& source, const Voice& voice) const;
    void UpdateListenerPose();

    std::unique_ptr<AudioDevice> device_;
    AudioMixer mixer_;
    std::vector<Voice> voices_;
    Ref<AudioListener> listener_;
    Vector3 earPosition_;
    Vector3 earRight_{1, 0, 0}, earUp_{0, 1, 0}, earForward_{0, 0, 1};
    bool warnedFull_ = false;
};

}  // namespace pb
