/*
 * Turns the JSON text of a sound recipe into a checked AudioRecipe, and evaluates the
 * value-over-time curves it holds. Parse decodes the text, then a RecipeReader walks the tree from
 * the top level down through layers, sequences, tracks and notes. Each reading step returns a
 * bool, and the first false ends the walk with one message that names the offending member. Absent
 * optional members leave the target struct's values in place, so defaults must be set before a
 * step runs. The result is built in a local recipe and reaches the caller only when the whole walk
 * succeeds.
 */
#include "platform/audio/AudioRecipe.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

namespace pb {

using nlohmann::json;

// Interpolates by ratio rather than by difference, so a pitch sweep covers equal musical intervals
// in equal times. With 400 at 0 s and 100 at 1 s, t = 0.5 gives u = 0.5 and 400 * 0.25^0.5 = 200,
// where a straight line would give 250. The division needs values above zero; the callers of
// ReadCurve ensure that with lower limits of 1 or 10.
float AudioRecipe::Curve::At(float t) const {
    if (values.empty()) return 0;
    // Clamping at both ends is what keeps i - 1 and i valid below.
    if (values.size() == 1 || t <= times.front()) return values.front();
    if (t >= times.back()) return values.back();
    // Finds the first point later than t. As t lies strictly between the first and last times
    // here, i runs from 1 to size - 1.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    std::size_t i = static_cast<std::size_t>(it - times.begin());
    const float t0 = times[i - 1], t1 = times[i];
    const float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
    return values[i - 1] * std::pow(values[i] / values[i - 1], u);
}

// Works on a copy, so the curve it is called on is unchanged. A positive factor keeps the ratios
// between points, and so the shape of the sweep.
AudioRecipe::Curve AudioRecipe::Curve::Scaled(float factor) const {
    Curve c = *this;
    for (float& v : c.values)
        v *= factor;
    return c;
}

// The single time of 0 keeps the rule of one time per value; At returns a lone value without
// looking at it.
AudioRecipe::Curve AudioRecipe::Curve::Constant(float value) {
    Curve c;
    c.times = {0};
    c.values = {value};
    return c;
}

namespace {

// Also bounds each start, held length and curve time on its own. The messages in ReadCurve and
// ReadSequence spell the 60 out as text, so they have to change with it.
constexpr float kMaxSeconds = 60;  // longest clip a recipe may describe

/// Reads one recipe, stopping at the first problem (named by its member path).
class RecipeReader {
  public:
    explicit RecipeReader(std::string file) : file_(std::move(file)) {}
    const std::string& error() const { return error_; }

    // Returns false in every case, so that callers can report and leave in one statement. An empty
    // `where` stands for the root object.
    bool Fail(const std::string& where, const std::string& message) {
        if (error_.empty())
            error_ = file_ + ": " + (where.empty() ? std::string("top level") : where) + ": " + message;
        return false;
    }

    // Joining "layers[2].env" and "attack" gives "layers[2].env.attack"; root members have an
    // empty `where` and get no leading dot.
    static std::string Join(const std::string& where, const std::string& key) {
        return where.empty() ? key : where + "." + key;
    }

    /// Rejects members not in `known` (a typo would otherwise be silently ignored).
    bool OnlyKnown(const json& obj, const std::string& where, std::initializer_list<const char*> known) {
        // key() works only on objects, so callers must check is_object() first.
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool found = false;
            for (const char* k : known)
                found = found || it.key() == k;
            if (!found) {
                std::string list;
                for (const char* k : known)
                    list += (list.empty() ? "" : ", ") + std::string(k);
                return Fail(Join(where, it.key()), "unknown member (expected one of: " + list + ")");
            }
        }
        return true;
    }

    /// An optional number in [lo, hi]; `out` keeps its value when the member is absent.
    bool Number(const json& obj, const std::string& where, const char* key, float& out, float lo, float hi) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_number()) return Fail(Join(where, key), "expected a number");
        const double v = it->get<double>();
        // Written as a negated in-range test so that a NaN would count as out of range.
        if (!(v >= lo && v <= hi))
            return Fail(Join(where, key),
                        "must be between " + Text(lo) + " and " + Text(hi) + " (got " + Text(v) + ")");
        out = static_cast<float>(v);
        return true;
    }

    // Follows the same contract as Number: an absent member is fine and leaves `out` alone. A
    // value written as 4.0 is a floating-point number to the JSON library and is refused.
    bool Integer(const json& obj, const std::string& where, const char* key, int& out, int lo, int hi) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_number_integer()) return Fail(Join(where, key), "expected a whole number");
        // Compared at 64 bits before narrowing, so 5000000000 is reported as out of range instead
        // of wrapping to some smaller int.
        const long long v = it->get<long long>();
        if (v < lo || v > hi)
            return Fail(Join(where, key), "must be between " + std::to_string(lo) + " and " +
                                              std::to_string(hi) + " (got " + std::to_string(v) + ")");
        out = static_cast<int>(v);
        return true;
    }

    bool Bool(const json& obj, const std::string& where, const char* key, bool& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_boolean()) return Fail(Join(where, key), "expected true or false");
        out = it->get<bool>();
        return true;
    }

    /// A number, or a list of [seconds, value] points with ascending times.
    bool ReadCurve(const json& obj, const std::string& where, const char* key, AudioRecipe::Curve& out,
                   float lo, float hi) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        const std::string w = Join(where, key);
        // The list form below appends, so it must start empty. A failure can leave a partial curve
        // here, which is dropped with Parse's local recipe.
        out = {};
        if (it->is_number()) {
            const double v = it->get<double>();
            if (!(v >= lo && v <= hi))
                return Fail(w, "must be between " + Text(lo) + " and " + Text(hi) + " (got " + Text(v) + ")");
            out = AudioRecipe::Curve::Constant(static_cast<float>(v));
            return true;
        }
        // An empty list is refused because set() could not tell it from an absent curve.
        if (!it->is_array() || it->empty())
            return Fail(w, "expected a number or a list of [seconds, value] points");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& p = (*it)[i];
            const std::string pw = w + "[" + std::to_string(i) + "]";
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                return Fail(pw, "expected a [seconds, value] pair of numbers");
            const double t = p[0].get<double>(), v = p[1].get<double>();
            if (!(t >= 0 && t <= kMaxSeconds)) return Fail(pw, "the time must be between 0 and 60 seconds");
            // At searches the times with upper_bound, which needs them in ascending order.
            if (!out.times.empty() && t < out.times.back()) return Fail(pw, "times must not go backwards");
            if (!(v >= lo && v <= hi))
                return Fail(pw, "the value must be between " + Text(lo) + " and " + Text(hi) + " (got " +
                                    Text(v) + ")");
            out.times.push_back(static_cast<float>(t));
            out.values.push_back(static_cast<float>(v));
        }
        return true;
    }

    // The depth limit depends on the use: callers pass 24 for vibrato, in semitones, and 1 for
    // tremolo. Unknown members are checked first, so a misspelt "depth" is reported instead of
    // quietly leaving the depth at 0.
    bool ReadWobble(const json& obj, const std::string& where, const char* key, AudioRecipe::Wobble& out,
                    float maxDepth) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        const std::string w = Join(where, key);
        if (!it->is_object()) return Fail(w, "expected an object with \"rate\" and \"depth\"");
        return OnlyKnown(*it, w, {"rate", "depth"}) && Number(*it, w, "rate", out.rate, 0, 100) &&
               Number(*it, w, "depth", out.depth, 0, maxDepth);
    }

    // The object and each of its four members are optional. An "env" that gives only "decay" keeps
    // the struct's 0.002 s attack, full sustain and 0.01 s release.
    bool ReadEnvelope(const json& obj, const std::string& where, AudioRecipe::Envelope& out) {
        auto it = obj.find("env");
        if (it == obj.end()) return true;
        const std::string w = Join(where, "env");
        if (!it->is_object()) return Fail(w, "expected an object with attack, decay, sustain, release");
        return OnlyKnown(*it, w, {"attack", "decay", "sustain", "release"}) &&
               Number(*it, w, "attack", out.attack, 0, 10) && Number(*it, w, "decay", out.decay, 0, 10) &&
               Number(*it, w, "sustain", out.sustain, 0, 1) && Number(*it, w, "release", out.release, 0, 10);
    }

    // Reads a free-standing layer or, with `inTrack`, the voice of a sequence track. A voice is
    // refused the start, length and repeat members, since the notes decide when it sounds. The
    // member check comes first, so a misspelt "wave" is reported as unknown rather than as
    // missing.
    bool ReadLayer(const json& j, const std::string& where, AudioRecipe::Layer& out, bool inTrack) {
        if (!j.is_object()) return Fail(where, "expected an object");
        if (inTrack) {
            if (!OnlyKnown(j, where,
                           {"wave", "freq", "vibrato", "tremolo", "duty", "volume", "env", "lowpass",
                            "highpass", "q", "drive", "seed"}))
                return false;
        } else if (!OnlyKnown(j, where,
                              {"wave", "start", "length", "freq", "vibrato", "tremolo", "duty", "volume",
                               "env", "lowpass", "highpass", "q", "drive", "seed", "repeat", "every",
                               "transpose", "repeatVolume"})) {
            return false;
        }
        auto wave = j.find("wave");
        if (wave == j.end())
            return Fail(Join(where, "wave"), "missing (sine, square, saw, triangle or noise)");
        if (!wave->is_string())
            return Fail(Join(where, "wave"), "expected text (sine, square, saw, triangle or noise)");
        const std::string w = wave->get<std::string>();
        if (w == "sine")
            out.wave = AudioRecipe::Wave::Sine;
        else if (w == "square")
            out.wave = AudioRecipe::Wave::Square;
        else if (w == "saw")
            out.wave = AudioRecipe::Wave::Saw;
        else if (w == "triangle")
            out.wave = AudioRecipe::Wave::Triangle;
        else if (w == "noise")
            out.wave = AudioRecipe::Wave::Noise;
        else
            return Fail(Join(where, "wave"),
                        "unknown wave \"" + w + "\" (sine, square, saw, triangle or noise)");

        if (!inTrack) {
            // Number accepts an absent member, so a required one needs its own test; otherwise the
            // layer would keep a length of 0.
            if (!j.contains("length"))
                return Fail(Join(where, "length"), "missing (seconds the sound is held)");
            if (!Number(j, where, "start", out.start, 0, kMaxSeconds) ||
                !Number(j, where, "length", out.length, 0, kMaxSeconds))
                return false;
        }
        if (!ReadCurve(j, where, "freq", out.freq, 1, 20000)) return false;
        // Noise can do without a pitch, and a track voice gets one from its notes. Voices played
        // by hits are checked later, in ReadSequence, once the notes are known.
        if (!out.freq.set() && out.wave != AudioRecipe::Wave::Noise && !inTrack)
            return Fail(Join(where, "freq"), "missing (pitch in Hz, or a list of [seconds, Hz] points)");
        if (!ReadWobble(j, where, "vibrato", out.vibrato, 24) ||
            !ReadWobble(j, where, "tremolo", out.tremolo, 1))
            return false;
        if (!Number(j, where, "duty", out.duty, 0.05f, 0.95f) ||
            !Number(j, where, "volume", out.volume, 0, 4) || !ReadEnvelope(j, where, out.env) ||
            !ReadCurve(j, where, "lowpass", out.lowpass, 10, 22000) ||
            !ReadCurve(j, where, "highpass", out.highpass, 10, 22000) ||
            !Number(j, where, "q", out.q, 0.5f, 20) || !Number(j, where, "drive", out.drive, 0, 50))
            return false;
        // Starts from the seed already in the layer, so the one ReadRecipe assigns by position
        // survives when the member is absent. The limit of 1 << 30 fits an int, and no accepted
        // value changes on conversion to unsigned.
        int seed = static_cast<int>(out.seed);
        if (!Integer(j, where, "seed", seed, 0, 1 << 30)) return false;
        out.seed = static_cast<unsigned>(seed);
        if (!inTrack) {
            if (!Integer(j, where, "repeat", out.repeat, 1, 256) ||
                !Number(j, where, "every", out.every, 0, 10) ||
                !Number(j, where, "transpose", out.transpose, -48, 48) ||
                !Number(j, where, "repeatVolume", out.repeatVolume, 0, 4))
                return false;
            // `every` defaults to 0, which would put all the copies at the same moment, so it has
            // to be given once there are two or more.
            if (out.repeat > 1 && out.every <= 0)
                return Fail(Join(where, "every"), "a repeated layer needs the seconds between copies");
        }
        return true;
    }

    /// "C4", "F#3", "Bb2" → Hz; 0 when `token` is not a note name.
    static float NoteHz(const std::string& token) {
        // Semitones above C within the octave, indexed by letter minus 'A'.
        static constexpr int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        if (token.size() < 2 || token[0] < 'A' || token[0] > 'G') return 0;
        int semi = kSemis[token[0] - 'A'];
        std::size_t i = 1;
        if (token[i] == '#') {
            ++semi;
            ++i;
        } else if (token[i] == 'b') {
            --semi;
            ++i;
        }
        // Exactly one digit must remain, so "C#" and "C10" both fail. The length is tested first,
        // which keeps token[i] inside the token.
        if (i + 1 != token.size() || token[i] < '0' || token[i] > '8') return 0;
        // MIDI numbers put C4 at 60 and A4 at 69, the 440 Hz reference. Bb2 gives 11 - 1 = 10,
        // then (2 + 1) * 12 + 10 = 46, and 440 * 2^(-23/12) is about 116.5 Hz. An accidental may
        // cross the octave: Cb4 is 59, the same as B3.
        const int midi = (token[i] - '0' + 1) * 12 + semi;
        return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
    }

    // Splits the text at blanks and appends one entry to both `steps` and `ties` for each accepted
    // token except "|", so the two lists stay equally long. "C4 - - . x" gives steps 261.6, 0, 0,
    // 0, -1 and ties 3, 0, 0, 0, 1. Held steps look like rests in `steps`; only the count at the
    // note itself tells how long it lasts.
    bool ReadNotes(const json& j, const std::string& where, AudioRecipe::Track& out) {
        auto it = j.find("notes");
        const std::string w = Join(where, "notes");
        if (it == j.end()) return Fail(w, "missing (one token a step: note, x, o, . or -)");
        std::string text;
        if (it->is_string()) {
            text = it->get<std::string>();
        } else if (it->is_array()) {
            for (const json& line : *it) {
                if (!line.is_string()) return Fail(w, "expected text or a list of texts");
                // The space keeps the last token of one line apart from the first of the next. A
                // hold may still continue a note from the line before.
                text += " " + line.get<std::string>();
            }
        } else {
            return Fail(w, "expected text or a list of texts");
        }
        std::size_t pos = 0;
        // Index of the note or hit that a "-" would lengthen, or -1 when there is none. A rest
        // resets it; a bar line does not.
        int lastNote = -1;
        while (pos < text.size()) {
            while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n'))
                ++pos;
            // Trailing blanks end the loop here, before an empty token could be reported as a bad
            // note.
            if (pos >= text.size()) break;
            std::size_t end = pos;
            while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n')
                ++end;
            const std::string token = text.substr(pos, end - pos);
            const int step = static_cast<int>(out.steps.size());
            pos = end;
            // A bar line must stand alone: "|C4" is one token and is refused. Bar lines are not
            // counted in the step numbers of the messages.
            if (token == "|") continue;
            if (token == ".") {
                out.steps.push_back(0);
                out.ties.push_back(0);
                lastNote = -1;
            } else if (token == "-") {
                out.steps.push_back(0);
                out.ties.push_back(0);
                if (lastNote < 0)
                    return Fail(
                        w, "step " + std::to_string(step + 1) + ": \"-\" holds a note, but none sounds here");
                ++out.ties[static_cast<std::size_t>(lastNote)];
            } else if (token == "x" || token == "o") {
                // Hits are stored as negative numbers so that they cannot be mistaken for a
                // frequency. The size is the volume: full for x, half for o.
                out.steps.push_back(token == "x" ? -1.0f : -0.5f);
                out.ties.push_back(1);
                lastNote = step;
            } else if (float hz = NoteHz(token); hz > 0) {
                out.steps.push_back(hz);
                out.ties.push_back(1);
                lastNote = step;
            } else {
                return Fail(w, "step " + std::to_string(step + 1) + ": \"" + token +
                                   "\" is not a note (C4, F#3, Bb2), a hit (x, o), a rest (.) or a hold (-)");
            }
            // The same limit as for the sequence's "steps" member.
            if (out.steps.size() > 4096) return Fail(w, "more than 4096 steps");
        }
        if (out.steps.empty()) return Fail(w, "no steps");
        return true;
    }

    bool ReadSequence(const json& j, const std::string& where, AudioRecipe::Sequence& out) {
        if (!j.is_object()) return Fail(where, "expected an object with tempo and tracks");
        if (!OnlyKnown(j, where, {"tempo", "stepsPerBeat", "steps", "loop", "start", "tracks"})) return false;
        if (!j.contains("tempo")) return Fail(Join(where, "tempo"), "missing (beats a minute)");
        if (!Number(j, where, "tempo", out.tempo, 20, 400) ||
            !Integer(j, where, "stepsPerBeat", out.stepsPerBeat, 1, 16) ||
            !Integer(j, where, "steps", out.steps, 1, 4096) || !Bool(j, where, "loop", out.loop) ||
            !Number(j, where, "start", out.start, 0, kMaxSeconds))
            return false;
        auto tracks = j.find("tracks");
        const std::string tw = Join(where, "tracks");
        if (tracks == j.end() || !tracks->is_array() || tracks->empty())
            return Fail(tw, "expected a list of tracks");
        int longest = 0;
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            const json& t = (*tracks)[i];
            const std::string w = tw + "[" + std::to_string(i) + "]";
            if (!t.is_object()) return Fail(w, "expected an object with voice and notes");
            if (!OnlyKnown(t, w, {"name", "voice", "notes", "gate", "volume"})) return false;
            AudioRecipe::Track track;
            auto voice = t.find("voice");
            if (voice == t.end()) return Fail(Join(w, "voice"), "missing (the layer that plays the notes)");
            if (!ReadLayer(*voice, Join(w, "voice"), track.voice, true) ||
                !Number(t, w, "gate", track.gate, 0.05f, 1) || !Number(t, w, "volume", track.volume, 0, 4) ||
                !ReadNotes(t, w, track))
                return false;
            // Has to wait until both voice and notes are read. A hit carries a volume but no
            // pitch, so a tonal voice without its own freq would have nothing to play.
            for (std::size_t s = 0; s < track.steps.size(); ++s)
                if (track.steps[s] < 0 && !track.voice.freq.set() &&
                    track.voice.wave != AudioRecipe::Wave::Noise)
                    return Fail(Join(w, "notes"), "step " + std::to_string(s + 1) +
                                                      ": a hit needs the voice to have its own freq");
            longest = std::max(longest, static_cast<int>(track.steps.size()));
            out.tracks.push_back(std::move(track));
        }
        // 0 means that "steps" was absent, as Integer refuses anything below 1; the loop then
        // takes the length of the longest track. When it is given, shorter tracks pass and longer
        // ones are refused.
        if (out.steps == 0) out.steps = longest;
        if (longest > out.steps)
            return Fail(Join(where, "steps"), "a track has " + std::to_string(longest) +
                                                  " steps, more than " + std::to_string(out.steps));
        // At tempo 120 with 4 steps a beat, a step lasts 0.125 s, so 480 steps make exactly 60 s
        // and pass, while 481 do not. The start offset is not counted.
        if (static_cast<float>(out.steps) * out.stepSeconds() > kMaxSeconds)
            return Fail(where, "the sequence is longer than 60 seconds");
        return true;
    }

    bool ReadRecipe(const json& root, AudioRecipe& out) {
        if (!root.is_object()) return Fail("", "expected one JSON object");
        if (!OnlyKnown(root, "",
                       {"comment", "rate", "length", "peak", "gain", "fadeOut", "layers", "sequence"}))
            return false;
        if (!Integer(root, "", "rate", out.sampleRate, 8000, 48000) ||
            !Number(root, "", "length", out.length, 0, kMaxSeconds) ||
            !Number(root, "", "peak", out.peak, 0, 1) || !Number(root, "", "gain", out.gain, 0, 16) ||
            !Number(root, "", "fadeOut", out.fadeOut, 0, 10))
            return false;
        if (auto layers = root.find("layers"); layers != root.end()) {
            if (!layers->is_array()) return Fail("layers", "expected a list of layers");
            for (std::size_t i = 0; i < layers->size(); ++i) {
                AudioRecipe::Layer layer;
                // Set before ReadLayer, so that noise layers without a seed of their own differ:
                // layers[0] gets 1, layers[1] gets 2.
                layer.seed = static_cast<unsigned>(i + 1);
                if (!ReadLayer((*layers)[i], "layers[" + std::to_string(i) + "]", layer, false)) return false;
                out.layers.push_back(std::move(layer));
            }
        }
        if (auto seq = root.find("sequence"); seq != root.end()) {
            // A list of sequences and a single object are both accepted; only the list form puts
            // an index in the error path.
            if (seq->is_array()) {
                for (std::size_t i = 0; i < seq->size(); ++i) {
                    AudioRecipe::Sequence s;
                    if (!ReadSequence((*seq)[i], "sequence[" + std::to_string(i) + "]", s)) return false;
                    out.sequences.push_back(std::move(s));
                }
            } else {
                AudioRecipe::Sequence s;
                if (!ReadSequence(*seq, "sequence", s)) return false;
                out.sequences.push_back(std::move(s));
            }
        }
        // Empty lists count as nothing, so a recipe with just "layers": [] fails here.
        if (out.layers.empty() && out.sequences.empty())
            return Fail("layers", "a recipe needs at least one layer or a sequence");
        return true;
    }

  private:
    // Shortens numbers for messages. to_string writes six decimals, so 0.500000 becomes 0.5. For
    // 100.000000 the loop stops at the point, which is then removed, so the zeros of 100 survive.
    static std::string Text(double v) {
        std::string s = std::to_string(v);
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    std::string file_;
    // The first failure, or empty. Nothing clears it, so a reader serves one recipe.
    std::string error_;
};

}  // namespace

bool AudioRecipe::Parse(const std::string& file, const std::string& text, AudioRecipe& out,
                        std::string& error) {
    json root;
    // The library reports syntax errors by throwing; here they become the same false and message
    // that the reader's failures give.
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        error = file + ": not valid JSON (" + e.what() + ")";
        return false;
    }
    RecipeReader reader(file);
    AudioRecipe made;
    if (!reader.ReadRecipe(root, made)) {
        error = reader.error();
        return false;
    }
    // `error` is not touched on success, so callers must go by the return value.
    out = std::move(made);
    return true;
}

}  // namespace pb
