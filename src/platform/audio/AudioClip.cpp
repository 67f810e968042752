/*
 * Turns WAV files, recipes or raw samples into shared clips and measures them. LoadAsset tries the
 * WAV first, then the recipe; both paths end in FromSamples unless synthesis is deferred. A
 * deferred clip knows its count and length at once and renders on the first call of samples(),
 * which is why code here reads through that method and not the field.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/audio/AudioRecipe.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/WavFile.h"
#include "platform/core/AssetPaths.h"

namespace pb {

namespace {

constexpr float kMaxSeconds = 60;  // longest sound a recipe may make

// Binary mode keeps WAV bytes unchanged on platforms that translate line ends. False means the
// file could not be opened; an empty file gives true and an empty string.
bool ReadWhole(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples,
                                                        int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->sampleRate_ = std::clamp(sampleRate, 1000, 192000);
    // Finiteness is tested first because clamp would let NaN through; NaN and infinities become
    // silence.
    for (float& s : samples)
        s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    clip->samples_ = std::move(samples);
    clip->count_ = clip->samples_.size();
    clip->length_ = static_cast<float>(static_cast<double>(clip->count_) / clip->sampleRate_);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromRecipe(std::string name, const std::string& file,
                                                       const std::string& recipeJson, std::string& error) {
    AudioRecipe recipe;
    if (!AudioRecipe::Parse(file, recipeJson, recipe, error)) return nullptr;
    // Only a recipe without a positive length is measured here: one that would ring for 75 seconds
    // is refused, not cut.
    if (recipe.length <= 0) {
        const float natural = AudioSynth::NaturalLength(recipe);
        if (natural > kMaxSeconds) {
            error = file + ": the sound would last " + std::to_string(static_cast<int>(natural)) +
                    " seconds; at most " + std::to_string(static_cast<int>(kMaxSeconds)) +
                    " (give \"length\" to cut it)";
            return nullptr;
        }
    }
    // The flag is read once per load, so changing it later does not affect clips already made.
    if (!SynthesisDeferred())
        return FromSamples(std::move(name), AudioSynth::Render(recipe), recipe.sampleRate);
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->sampleRate_ = std::clamp(recipe.sampleRate, 1000, 192000);
    clip->count_ = AudioSynth::SampleCount(recipe);
    clip->length_ = static_cast<float>(static_cast<double>(clip->count_) / clip->sampleRate_);
    // Moved last, since the lines above still read the recipe.
    clip->recipe_ = std::make_shared<const AudioRecipe>(std::move(recipe));
    return clip;
}

const std::vector<float>& AudioClip::samples() const {
    // `recipe_` is set before the clip is shared and not changed afterwards, so it can be tested
    // without a lock. Threads that ask at the same time wait for the one rendering.
    if (recipe_)
        std::call_once(synthesised_, [this] {
            std::vector<float> made = AudioSynth::Render(*recipe_);
            // Keeps the vector as long as the count already reported by sampleCount().
            made.resize(count_, 0.0f);
            samples_ = std::move(made);
        });
    return samples_;
}

std::shared_ptr<const AudioClip> AudioClip::LoadAsset(const std::string& name, std::string& error) {
    // The name goes straight into a path, so ".." is refused anywhere in it, even in "a..b".
    if (name.empty() || name.find("..") != std::string::npos) {
        error = "\"" + name + "\" is not a sound name";
        return nullptr;
    }
    std::string bytes;
    const auto wav = AssetPaths::File("audio/" + name + ".wav");
    // A WAV that opens but does not decode is an error; the recipe is not tried in its place.
    if (ReadWhole(wav, bytes)) {
        std::vector<float> samples;
        int rate = 0;
        std::string why;
        if (!WavFile::Decode(bytes, samples, rate, why)) {
            error = "audio/" + name + ".wav: " + why;
            return nullptr;
        }
        return FromSamples(name, std::move(samples), rate);
    }
    const auto recipe = AssetPaths::File("audio/" + name + ".json");
    if (!ReadWhole(recipe, bytes)) {
        error = "sound \"" + name + "\" not found (no " + recipe.string() + " and no .wav beside it)";
        return nullptr;
    }
    return FromRecipe(name, "audio/" + name + ".json", bytes, error);
}

float AudioClip::peak() const {
    float p = 0;
    for (float s : samples())
        p = std::max(p, std::abs(s));
    return p;
}

float AudioClip::rms() const {
    const std::vector<float>& all = samples();
    if (all.empty()) return 0;
    // Summed in double, since a float total would lose small squares over a long clip.
    double sum = 0;
    for (float s : all)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(all.size())));
}

bool AudioClip::WriteWav(const std::filesystem::path& path, std::string& error) const {
    return WavFile::Write(path, samples(), sampleRate_, error);
}

}  // namespace pb
