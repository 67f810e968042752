#pragma once
#include <map>

#include "platform/audio/AudioDevice.h"

namespace pb {

/// The device of headless runs (and the fallback when no sound device opens): it produces no
/// sound but moves every voice on by the frame's real time × pitch, wraps looping voices and
/// ends the others after their clip's length, so tests can ask what is playing. Unlimited voices.
class NullAudioDevice : public AudioDevice {
  public:
    // AudioDevice (see there).
    /// "null".
    std::string name() const override { return "null"; }
    bool isNull() const override { return true; }
    int Start(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings, double offset,
              bool oneShot) override;
    void Apply(int voice, const VoiceSettings& settings) override;
    void Stop(int voice) override;
    bool Active(int voice) const override;
    double Position(int voice) const override;
    void Seek(int voice, double seconds) override;
    void Advance(float unscaledSeconds) override;
    void SetMasterGain(float gain) override { masterGain_ = gain; }
    int activeVoices() const override { return static_cast<int>(voices_.size()); }
    /// The gain last given to SetMasterGain.
    float masterGain() const { return masterGain_; }
    /// The settings a voice last received (nullptr once it has ended).
    const VoiceSettings* SettingsOf(int voice) const;

  private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double position = 0;
    };
    std::map<int, Voice> voices_;
    int nextId_ = 1;
    float masterGain_ = 1;
};

}  // namespace pb
