#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace pb {

/// Sound through OpenAL Soft: a fixed pool of OpenAL sources (64 unless the library offers
/// fewer) that voices borrow and give back when they end, one OpenAL buffer per clip (made on
/// first use, kept for the device's life), HRTF off, no distance model of OpenAL's own (the
/// system computes every gain; positions only pan). Used from the game thread only.
class OpenAlAudioDevice : public AudioDevice {
  public:
    /// OpenAL sources made at start (fewer if the library refuses more).
    static constexpr int kPoolSize = 64;

    /// Opens the system's default output. nullptr with `error` when no device opens (or only
    /// OpenAL's silent "No Output" one does).
    static std::unique_ptr<OpenAlAudioDevice> Open(std::string& error);
    /// Opens a loopback device that renders only when asked (Render), stereo float at
    /// `sampleRate` Hz: no sound card needed. nullptr with `error` when the library lacks it.
    static std::unique_ptr<OpenAlAudioDevice> OpenLoopback(int sampleRate, std::string& error);
    /// Stops every source and closes the device.
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    /// Loopback devices only: mixes `frames` stereo frames (2 × frames floats, interleaved)
    /// into `out`. False on a device opened with Open.
    bool Render(float* out, int frames);
    /// Number of OpenAL sources in the pool.
    int poolSize() const;
    /// Whether the library kept HRTF on against our request (it should not).
    bool hrtfEnabled() const;

    // AudioDevice (see there).
    /// "OpenAL Soft: <device name>".
    std::string name() const override;
    bool isNull() const override { return false; }
    int Start(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings, double offset,
              bool oneShot) override;
    void Apply(int voice, const VoiceSettings& settings) override;
    void Stop(int voice) override;
    bool Active(int voice) const override;
    double Position(int voice) const override;
    void Seek(int voice, double seconds) override;
    void Advance(float unscaledSeconds) override;
    void SetMasterGain(float gain) override;
    int activeVoices() const override;

  private:
    struct Impl;
    explicit OpenAlAudioDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace pb
