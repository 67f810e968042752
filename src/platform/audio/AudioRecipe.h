#pragma once
#include <string>
#include <vector>

namespace pb {

/// A sound described as data: layers of oscillators with envelopes, pitch sweeps and filters,
/// plus an optional step sequence (for music loops and jingles). Parsed from
/// assets/audio/<name>.json and turned into samples by AudioSynth. The format is described in
/// docs/audio.md; every value is checked on parse.
class AudioRecipe {
  public:
    /// Oscillator shapes.
    enum class Wave { Sine, Square, Saw, Triangle, Noise };

    /// A value over time: one constant, or points (seconds from the layer's start, value)
    /// joined geometrically (equal ratios in equal times), held flat before and after.
    struct Curve {
        std::vector<float> times;   ///< ascending, seconds
        std::vector<float> values;  ///< one per time; all > 0
        bool set() const { return !values.empty(); }
        /// The value at `t` seconds (0 when unset).
        float At(float t) const;
        /// Every value multiplied by `factor`.
        Curve Scaled(float factor) const;
        /// A curve holding `value` for ever.
        static Curve Constant(float value);
    };

    /// Attack-decay-sustain-release, seconds and a sustain level 0..1. The note is held for the
    /// layer's length; the release follows it.
    struct Envelope {
        float attack = 0.002f;
        float decay = 0;
        float sustain = 1;
        float release = 0.01f;
    };

    /// A slow wobble: `rate` in Hz, `depth` in semitones (vibrato) or 0..1 (tremolo).
    struct Wobble {
        float rate = 0;
        float depth = 0;
    };

    /// One voice: an oscillator with its envelope, pitch, filters and level.
    struct Layer {
        Wave wave = Wave::Sine;
        float start = 0;   ///< seconds from the clip's start
        float length = 0;  ///< held time (note on) in seconds; the release comes after
        Curve freq;        ///< Hz; for noise, the rate new random values are drawn (unset: every sample)
        Wobble vibrato;
        Wobble tremolo;
        float duty = 0.5f;  ///< square only: share of the cycle that is high (0.05..0.95)
        float volume = 1;   ///< linear
        Envelope env;
        Curve lowpass;           ///< cut-off Hz, unset: none
        Curve highpass;          ///< cut-off Hz, unset: none
        float q = 0.707f;        ///< filter resonance (0.5..20)
        float drive = 0;         ///< soft saturation amount (0 = clean)
        unsigned seed = 1;       ///< noise generator seed
        int repeat = 1;          ///< copies of the layer …
        float every = 0;         ///< … this many seconds apart
        float transpose = 0;     ///< semitones added at each copy
        float repeatVolume = 1;  ///< volume factor at each copy
    };

    /// One line of a step sequence: a voice and one token per step.
    struct Track {
        Layer voice;        ///< its start and length are set per note
        float gate = 0.9f;  ///< share of the last step a note is held
        float volume = 1;
        /// Per step: frequency in Hz for a note, a negative value −v for a hit at the voice's own
        /// pitch with volume v, 0 for a rest; `ties` counts the steps each note is held.
        std::vector<float> steps;
        std::vector<int> ties;
    };

    /// A step sequencer: `tempo` beats a minute, `stepsPerBeat` steps a beat.
    struct Sequence {
        float tempo = 120;
        int stepsPerBeat = 4;
        int steps = 0;      ///< loop length in steps
        bool loop = false;  ///< tails that run past the end wrap round to the start
        float start = 0;    ///< seconds from the clip's start
        std::vector<Track> tracks;
        /// Seconds per step.
        float stepSeconds() const { return 60.0f / tempo / static_cast<float>(stepsPerBeat); }
    };

    int sampleRate = 44100;  ///< Hz, 8000..48000
    float length = 0;        ///< seconds; 0: the end of the last sound
    float peak = 0;          ///< > 0: the loudest sample is scaled to this level
    float gain = 1;          ///< linear, applied when `peak` is 0
    float fadeOut = 0;       ///< seconds of fade at the very end
    std::vector<Layer> layers;
    std::vector<Sequence> sequences;

    /// Parses recipe JSON. On failure returns false with `error` as "file: member.path: what"
    /// (for example "audio/shot.json: layers[2].wave: unknown wave \"sqare\"").
    static bool Parse(const std::string& file, const std::string& json, AudioRecipe& out, std::string& error);
};

}  // namespace pb
