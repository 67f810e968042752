#pragma once
#include <filesystem>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pb {

class AudioRecipe;

/// A mono sound held in memory as float samples in -1..1. Loaded once by name through
/// Assets::Get<AudioClip>("coin") and shared, immutable, for the whole run.
///
/// The sound comes from assets/audio/<name>.wav when such a file exists (plain PCM WAV,
/// 8/16/24/32-bit integer or 32-bit float, any rate; stereo is mixed down), else it is
/// synthesised from the recipe assets/audio/<name>.json (see docs/audio.md).
///
/// While nothing can hear them (the null device: headless runs, the tests), recipes are only
/// checked and measured when they load, and synthesised the first time something asks for the
/// samples; with a sound device they are synthesised as they load, so no first play waits for it.
class AudioClip {
  public:
    /// The asset kind name used by scene files and the validator.
    static constexpr const char* kAssetKind = "AudioClip";
    /// Loads or synthesises the clip `name`; nullptr with `error` ("audio/x.json: layers[0].wave:
    /// …") when the files are missing or broken.
    static std::shared_ptr<const AudioClip> LoadAsset(const std::string& name, std::string& error);
    /// A clip made from samples already in memory (tests, tools). `sampleRate` in Hz (clamped to
    /// 1000..192000); samples are clamped to -1..1.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::vector<float> samples,
                                                        int sampleRate);
    /// Synthesises a recipe given as JSON text; `file` only names it in error messages.
    static std::shared_ptr<const AudioClip> FromRecipe(std::string name, const std::string& file,
                                                       const std::string& recipeJson, std::string& error);

    /// The asset name ("coin").
    const std::string& name() const { return name_; }
    /// Samples per second (Hz).
    int sampleRate() const { return sampleRate_; }
    /// Mono samples, -1..1 (a deferred recipe is synthesised here, once).
    const std::vector<float>& samples() const;
    /// Number of samples.
    std::size_t sampleCount() const { return count_; }
    /// Duration in seconds (sampleCount / sampleRate).
    float length() const { return length_; }
    /// Largest absolute sample value (0 for a silent clip).
    float peak() const;
    /// Root mean square level of the whole clip.
    float rms() const;
    /// Writes the clip as a 16-bit mono PCM WAV file; false (with `error`) when it cannot.
    bool WriteWav(const std::filesystem::path& path, std::string& error) const;

    /// Whether recipes loaded from now on wait for their first use to be synthesised (the audio
    /// system sets it by its device).
    static void DeferSynthesis(bool defer) { defer_.store(defer); }
    static bool SynthesisDeferred() { return defer_.load(); }

  private:
    std::string name_;
    int sampleRate_ = 44100;
    float length_ = 0;
    std::size_t count_ = 0;
    mutable std::vector<float> samples_;
    std::shared_ptr<const AudioRecipe> recipe_;  ///< still to synthesise (deferred), else null
    mutable std::once_flag synthesised_;
    static inline std::atomic<bool> defer_{false};
};

}  // namespace pb
