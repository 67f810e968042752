#pragma once
#include <vector>

#include "platform/audio/AudioRecipe.h"

namespace pb {

/// Turns a recipe into mono float samples. Deterministic: the same recipe gives the same
/// samples bit for bit on every run (noise comes from seeded generators).
class AudioSynth {
  public:
    /// Renders the whole recipe at its sample rate; samples lie in -1..1.
    static std::vector<float> Render(const AudioRecipe& recipe);
    /// How many samples Render makes for the recipe (without making them).
    static std::size_t SampleCount(const AudioRecipe& recipe);
    /// Seconds until the last layer or sequence has fully faded (the clip length when the
    /// recipe does not give one).
    static float NaturalLength(const AudioRecipe& recipe);
};

}  // namespace pb
