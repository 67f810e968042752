/*
 * Builds the sound of a recipe by adding synthesised notes into one shared float buffer. Render
 * sizes and zeroes the buffer, then RenderRepeats and RenderSequence expand repeats and sequence
 * steps into plain layers, which RenderLayer computes sample by sample. Notes are summed and not
 * written over, so gain, peak scaling, fade-out and clamping come after the last note. Noise
 * state, filters and curve cursors are created anew per note, so the result does not depend on
 * earlier renders.
 */
#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pb {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Vibrato is refreshed on the same grid. At 48000 Hz, 32 samples are about 0.67 ms, which spares a
// tan or exp2 on the samples between.
constexpr std::size_t kControlBlock = 32;  // samples between updates of swept filter cut-offs

/// Small, fast and fully deterministic noise source.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {
        // Zero must be avoided because the shifts and XORs in Next map it to itself, which would
        // give a constant -1.
        if (state_ == 0) state_ = 1;
    }
    /// A value in -1..1.
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

  private:
    std::uint32_t state_;
};

/// Two-pole state-variable filter (trapezoidal form: stable at any cut-off below Nyquist).
class Svf {
  public:
    void Tune(float cutoff, float q, float rate) {
        // The upper limit stays below half the rate, where the tangent on the next line would run
        // off to infinity. At 48000 Hz it is 23520 Hz.
        const double fc = std::clamp(static_cast<double>(cutoff), 5.0, rate * 0.49);
        const double g = std::tan(kTwoPi * 0.5 * fc / rate);
        // A divisor, so q must not be zero. A larger q means less damping and a stronger
        // resonance.
        const double k = 1.0 / q;
        a1_ = 1.0 / (1.0 + g * (g + k));
        a2_ = g * a1_;
        a3_ = g * a2_;
        k_ = k;
    }
    /// Runs one sample; returns the low-pass output and stores the high-pass one.
    double Process(double v0, double& high) {
        const double v3 = v0 - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        // The two integrator states carry the filter's memory. Tune leaves them alone, so a sweep
        // can change the coefficients mid-note without restarting the filter.
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        high = v0 - k_ * v1 - v2;
        return v2;
    }

  private:
    double a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1;
    double ic1_ = 0, ic2_ = 0;
};

/// Band-limited step correction (removes most aliasing of square and saw edges).
double PolyBlep(double t, double dt) {
    // Here t is the phase since the edge and dt the phase step per sample. Just after the edge the
    // correction runs from -1 to 0, so a square at t = 0 gives 1 - 1 = 0, the middle of the jump.
    // With dt = 0 neither branch is taken, so nothing is divided by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // The last sample before the edge gets the mirrored part, rising from 0 to 1.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

/// sin(2π·phase) for phase in [0, 1) from a table with linear interpolation (error < 1e-6).
class SineTable {
  public:
    static constexpr int kSize = 4096;
    SineTable() {
        // The extra entry at kSize lets the interpolation read i + 1 without a wrap: a phase just
        // below 1 gives i = 4095 and reads entry 4096.
        for (int i = 0; i <= kSize; ++i)
            table_[i] = static_cast<float>(std::sin(kTwoPi * i / kSize));
    }
    float operator()(double phase) const {
        const double x = phase * kSize;
        const int i = static_cast<int>(x);
        const float f = static_cast<float>(x - i);
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }
    static const SineTable& Get() {
        static const SineTable table;
        return table;
    }

  private:
    float table_[kSize + 1];
};

/// Wraps any phase into [0, 1).
double Wrap(double phase) {
    return phase - std::floor(phase);
}

/// Soft saturation shaped like tanh (a rational fit, exact at 0 and flat past ±3).
double SoftClip(double x) {
    if (x > 3) return 1;
    if (x < -3) return -1;
    const double x2 = x * x;
    // At x = 3 this gives 3 * 36 / 108 = 1, so the curve meets the flat parts without a jump.
    return x * (27 + x2) / (27 + 9 * x2);
}

/// Walks a curve sample by sample: geometric steps inside each segment, so the per-sample cost
/// is one multiplication.
class CurveCursor {
  public:
    CurveCursor(const AudioRecipe::Curve& c, double rate) : curve_(c), rate_(rate) {
        // An unset curve keeps value_ at 0 and next_ at SIZE_MAX, so Step returns 0 throughout.
        if (!c.set()) return;
        value_ = c.values.front();
        if (c.values.size() == 1) {
            next_ = SIZE_MAX;
            return;
        }
        // Until the first point is reached, Step returns the first value, since ratio_ is still 1.
        next_ = static_cast<std::size_t>(std::llround(c.times.front() * rate));
        segment_ = 0;
    }
    /// The value at sample `i` (call with i = 0, 1, 2 … in order).
    double Step(std::size_t i) {
        if (i >= next_) Enter(i);
        const double v = value_;
        value_ *= ratio_;
        return v;
    }

  private:
    void Enter(std::size_t i) {
        // Segment k runs from point k to point k + 1; past the last point the value holds.
        while (segment_ + 1 < curve_.values.size()) {
            const std::size_t end =
                static_cast<std::size_t>(std::llround(curve_.times[segment_ + 1] * rate_));
            // Segments that end at or before this sample are skipped, including those whose two
            // points round to the same sample. With times in ascending order, span is therefore at
            // least 1.
            if (end > i) {
                const double from = curve_.values[segment_], to = curve_.values[segment_ + 1];
                const std::size_t begin =
                    static_cast<std::size_t>(std::llround(curve_.times[segment_] * rate_));
                const double span = static_cast<double>(end - begin);
                // Both values must be non-zero and of the same sign. From 400 to 100 over 2
                // samples the ratio is 0.25^(1/2) = 0.5, giving 400, 200 and then 100 at the next
                // point.
                ratio_ = std::pow(to / from, 1.0 / span);
                // Starting afresh from the end points keeps rounding errors of the repeated
                // multiplication from building up across segments.
                value_ = from * std::pow(to / from, static_cast<double>(i - begin) / span);
                next_ = end;
                return;
            }
            ++segment_;
        }
        value_ = curve_.values.back();
        ratio_ = 1;
        next_ = SIZE_MAX;
    }

    // Held by reference, so the curve must outlive the cursor. RenderLayer's cursors point into
    // the layer it was given.
    const AudioRecipe::Curve& curve_;
    double rate_;
    double value_ = 0;
    double ratio_ = 1;
    std::size_t next_ = SIZE_MAX;
    std::size_t segment_ = 0;
};

/// Envelope level `t` seconds after the note starts, held for `held` seconds.
float EnvelopeAt(const AudioRecipe::Envelope& e, float held, float t) {
    // The attack rises linearly, then the decay falls along a square. With sustain 0.5, halfway
    // through the decay u is 0.5 and the level 0.5 + 0.5 * 0.25 = 0.625. A zero attack or decay
    // fails its comparison, so it is not used as a divisor.
    auto sustained = [&](float x) {
        if (x < e.attack) return x / e.attack;
        x -= e.attack;
        if (x < e.decay) {
            const float u = 1.0f - x / e.decay;
            return e.sustain + (1.0f - e.sustain) * u * u;
        }
        return e.sustain;
    };
    if (t < held) return sustained(t);
    // The release starts from the level reached at that moment, so a note let go during its attack
    // does not jump. With attack 0.1 and held 0.05 it fades from 0.5.
    const float level = sustained(held);
    if (e.release <= 0) return 0;
    const float u = 1.0f - (t - held) / e.release;
    return u > 0 ? level * u * u : 0.0f;
}

float LayerSeconds(const AudioRecipe::Layer& l) {
    return l.length + l.env.release;
}

/// Where rendered samples go: a span of the output, optionally wrapping round (seamless loops).
struct Target {
    float* data = nullptr;
    std::size_t begin = 0;   // first sample of the span
    std::size_t length = 0;  // samples in the span
    // When set, a note that runs past the end carries on at begin, so its tail overlaps the start
    // of the loop. Otherwise it is cut off.
    bool wrap = false;
};

// Adds one note to the target. The signal passes through oscillator, low-pass, high-pass and drive
// before envelope and tremolo shape it, so the drive sees the full level and its tone does not
// change as the note fades.
void RenderLayer(const AudioRecipe::Layer& l, float startSeconds, int rate, const Target& out) {
    const double sr = rate;
    const SineTable& sine = SineTable::Get();
    std::size_t count = static_cast<std::size_t>(std::ceil(LayerSeconds(l) * sr));
    const std::size_t first = static_cast<std::size_t>(std::llround(startSeconds * sr));
    if (!out.wrap) {
        if (first >= out.length) return;
        count = std::min(count, out.length - first);
    }
    Noise noise(l.seed);
    Svf low, high;
    CurveCursor freq(l.freq, sr), lowCut(l.lowpass, sr), highCut(l.highpass, sr);
    const bool sweptLow = l.lowpass.values.size() > 1, sweptHigh = l.highpass.values.size() > 1;
    if (l.lowpass.set()) low.Tune(l.lowpass.values.front(), l.q, static_cast<float>(sr));
    if (l.highpass.set()) high.Tune(l.highpass.values.front(), l.q, static_cast<float>(sr));
    // Brings a full-scale input back to full scale: with drive 1, SoftClip(2) is 62/63, so the
    // output is multiplied by 63/62.
    const double driveNorm = l.drive > 0 ? 1.0 / SoftClip(1.0 + l.drive) : 1.0;
    const double vibStep = l.vibrato.rate / sr, tremStep = l.tremolo.rate / sr;
    double phase = 0, vibPhase = 0, tremPhase = 0, vibFactor = 1;
    float held = noise.Next();
    std::size_t index = out.begin + (out.wrap ? first % out.length : first);
    const std::size_t spanEnd = out.begin + out.length;

    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(static_cast<double>(i) / sr);
        double f = freq.Step(i);
        // The cursors advance by one multiplication per call, so they must be stepped on every
        // sample although the filters read them once per block.
        const double lc = lowCut.Step(i), hc = highCut.Step(i);
        if ((i % kControlBlock) == 0) {
            if (sweptLow) low.Tune(static_cast<float>(lc), l.q, static_cast<float>(sr));
            if (sweptHigh) high.Tune(static_cast<float>(hc), l.q, static_cast<float>(sr));
            // The depth is in semitones: depth 1 swings the factor between about 0.944 and 1.059.
            if (l.vibrato.depth > 0) vibFactor = std::exp2(l.vibrato.depth * sine(Wrap(vibPhase)) / 12.0);
        }
        f *= vibFactor;
        vibPhase += vibStep;
        // The cap is half the sample rate. It also keeps the step below 1, so one subtraction is
        // enough to wrap the phase further down.
        const double dt = std::min(f / sr, 0.5);

        double s = 0;
        switch (l.wave) {
            case AudioRecipe::Wave::Sine:
                s = sine(phase);
                break;
            case AudioRecipe::Wave::Square: {
                s = phase < l.duty ? 1.0 : -1.0;
                s += PolyBlep(phase, dt);
                // Shifts the phase so that the falling edge lies at 0, as PolyBlep expects. With
                // duty 0.25, phase 0.1 becomes -0.15 and then 0.85.
                double fall = phase - l.duty;
                if (fall < 0) fall += 1.0;
                s -= PolyBlep(fall, dt);
                // The mean of the pulse is 2 * duty - 1. With duty 0.25 the levels become 1.5 and
                // -0.5, which average to zero over a cycle.
                s -= 2.0 * l.duty - 1.0;  // no offset for narrow pulses
                break;
            }
            case AudioRecipe::Wave::Saw:
                s = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
                break;
            case AudioRecipe::Wave::Triangle:
                s = 1.0 - 4.0 * std::abs(phase - 0.5);
                break;
            case AudioRecipe::Wave::Noise:
                // Without a frequency the noise is fresh on every sample. With one, a value is
                // held for a whole cycle and replaced when the phase wraps, so 100 Hz at 48000 Hz
                // holds it for 480 samples.
                if (!l.freq.set()) held = noise.Next();
                s = held;
                break;
        }
        phase += dt;
        if (phase >= 1.0) {
            phase -= 1.0;
            if (l.wave == AudioRecipe::Wave::Noise && l.freq.set()) held = noise.Next();
        }

        if (l.lowpass.set()) {
            double unused;
            s = low.Process(s, unused);
        }
        if (l.highpass.set()) {
            double hp;
            high.Process(s, hp);
            s = hp;
        }
        if (l.drive > 0) s = SoftClip(s * (1.0 + l.drive)) * driveNorm;
        double amp = EnvelopeAt(l.env, l.length, t) * l.volume;
        if (l.tremolo.depth > 0) {
            // Tremolo can only lower the level: the factor moves between 1 - depth and 1.
            amp *= 1.0 - l.tremolo.depth * (0.5 + 0.5 * sine(Wrap(tremPhase)));
            tremPhase += tremStep;
        }
        out.data[index] += static_cast<float>(s * amp);
        if (++index == spanEnd && out.wrap) index = out.begin;
    }
}

/// Every copy of a layer (its repeats), each `every` seconds later, transposed and scaled.
void RenderRepeats(const AudioRecipe::Layer& l, float offset, int rate, const Target& out) {
    for (int k = 0; k < l.repeat; ++k) {
        AudioRecipe::Layer copy = l;
        const float kf = static_cast<float>(k);
        if (k > 0) {
            // Computed from the original layer and not the previous copy. With transpose 12, copy
            // 2 is scaled by 2^(24/12) = 4.
            copy.freq = l.freq.Scaled(std::exp2(l.transpose * kf / 12.0f));
            copy.volume = l.volume * std::pow(l.repeatVolume, kf);
            // A different seed per copy keeps repeated noise from sounding identical.
            copy.seed = l.seed + static_cast<unsigned>(k) * 7919u;
        }
        RenderLayer(copy, offset + l.start + l.every * kf, rate, out);
    }
}

float SequenceSeconds(const AudioRecipe::Sequence& s) {
    const float step = s.stepSeconds();
    float end = static_cast<float>(s.steps) * step;
    // A one-shot sequence lasts until its last note has released. A looped one keeps its exact
    // step length, because RenderSequence folds the tails back into the span.
    if (!s.loop)
        for (const auto& t : s.tracks)
            for (std::size_t i = 0; i < t.steps.size(); ++i)
                if (t.steps[i] != 0)
                    end = std::max(
                        end,
                        (static_cast<float>(i + static_cast<std::size_t>(t.ties[i])) - 1 + t.gate) * step +
                            t.voice.env.release);
    return s.start + end;
}

void RenderSequence(const AudioRecipe::Sequence& s, int rate, float* data, std::size_t total) {
    const float step = s.stepSeconds();
    Target out;
    out.data = data;
    if (s.loop) {
        out.begin = static_cast<std::size_t>(std::llround(s.start * rate));
        out.length = static_cast<std::size_t>(std::llround(static_cast<double>(s.steps) * step * rate));
        if (out.begin >= total) return;
        out.length = std::min(out.length, total - out.begin);
        // An empty span must not reach RenderLayer in wrap mode, which takes the start modulo the
        // length.
        out.wrap = out.length > 0;
        if (!out.wrap) return;
    } else {
        out.length = total;
    }
    for (const auto& track : s.tracks) {
        for (std::size_t i = 0; i < track.steps.size(); ++i) {
            const float v = track.steps[i];
            // A step of 0 is a rest, a positive one a frequency, and a negative one a volume
            // factor at the voice's own pitch: -0.5 plays it at half volume.
            if (v == 0) continue;
            AudioRecipe::Layer note = track.voice;
            // With gate 0.5 and a step of 0.25 s, a tie count of 1 holds for 0.125 s and one of 3
            // for 0.625 s.
            note.length = (static_cast<float>(track.ties[i]) - 1 + track.gate) * step;
            note.volume *= track.volume;
            note.seed = track.voice.seed + static_cast<unsigned>(i) * 7919u;
            if (v > 0) {
                note.freq = track.voice.freq.set()
                                ? track.voice.freq.Scaled(v / track.voice.freq.values.front())
                                : AudioRecipe::Curve::Constant(v);
            } else {
                note.volume *= -v;
            }
            const float at = static_cast<float>(i) * step;
            // In a loop, out.begin already contains the sequence's start, so adding it here would
            // count it twice.
            RenderLayer(note, s.loop ? at : s.start + at, rate, out);
        }
    }
}

}  // namespace

float AudioSynth::NaturalLength(const AudioRecipe& recipe) {
    float end = 0;
    for (const auto& l : recipe.layers)
        end = std::max(end, l.start + l.every * static_cast<float>(l.repeat - 1) + LayerSeconds(l));
    for (const auto& s : recipe.sequences)
        end = std::max(end, SequenceSeconds(s));
    return end;
}

std::size_t AudioSynth::SampleCount(const AudioRecipe& recipe) {
    const float seconds = recipe.length > 0 ? recipe.length : NaturalLength(recipe);
    const std::size_t total =
        static_cast<std::size_t>(std::llround(static_cast<double>(seconds) * recipe.sampleRate));
    // Even an empty recipe yields one sample, so the rendered buffer is not empty.
    return std::max<std::size_t>(total, 1);
}

std::vector<float> AudioSynth::Render(const AudioRecipe& recipe) {
    std::vector<float> out(SampleCount(recipe), 0.0f);
    Target all;
    all.data = out.data();
    all.length = out.size();
    for (const auto& l : recipe.layers)
        RenderRepeats(l, 0, recipe.sampleRate, all);
    for (const auto& s : recipe.sequences)
        RenderSequence(s, recipe.sampleRate, out.data(), out.size());

    float scale = recipe.gain;
    // A positive peak replaces the gain. A silent buffer takes scale 1, which avoids dividing by
    // zero.
    if (recipe.peak > 0) {
        float loudest = 0;
        for (float v : out)
            loudest = std::max(loudest, std::abs(v));
        scale = loudest > 0 ? recipe.peak / loudest : 1.0f;
    }
    const std::size_t fade =
        std::min(out.size(), static_cast<std::size_t>(recipe.fadeOut * recipe.sampleRate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        float v = out[i] * scale;
        const std::size_t fromEnd = out.size() - i;
        // The last sample lands exactly on 0: a fade of 4 samples multiplies by 0.75, 0.5, 0.25
        // and 0. With no fade the condition fails, because fromEnd is at least 1.
        if (fromEnd <= fade) v *= static_cast<float>(fromEnd - 1) / static_cast<float>(fade);
        out[i] = std::clamp(v, -1.0f, 1.0f);
    }
    return out;
}

}  // namespace pb
