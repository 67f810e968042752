// Sound recipes: every clip of the game is synthesised from one, so a recipe must always give
// the same samples, the length it describes, and a clear message when it is wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioRecipe.h"
#include "platform/audio/WavFile.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/AssetRef.h"

namespace pb {
namespace {

// Recipe text and hand-built WAV bytes are turned into clips here, and the tests compare samples,
// lengths, levels and error messages with values worked out by hand. Recipe tests go through Make,
// which loads the text under the fixed path audio/test.json, the prefix that the error test looks
// for. Without an error pointer a failed load is itself a test failure; with one, the caller
// judges the result. The folder fixture sends loads through the asset cache from a temporary root,
// while Le and Wav assemble files byte by byte for the decoder.
std::shared_ptr<const AudioClip> Make(const std::string& json, std::string* error = nullptr) {
    std::string e;
    auto clip = AudioClip::FromRecipe("test", "audio/test.json", json, e);
    if (error) *error = e;
    EXPECT_TRUE(clip || error) << e;
    return clip;
}

TEST(AudioRecipe, SynthesisIsDeterministic) {
    // Noise, sweeps, filters, repeats and a sequence: everything that could drift.
    const std::string recipe = R"({
      "rate": 22050, "peak": 0.5,
      "layers": [
        { "wave": "noise", "length": 0.2, "freq": [[0, 8000], [0.2, 300]], "lowpass": [[0, 6000], [0.2, 200]],
          "env": { "attack": 0.001, "decay": 0.1, "sustain": 0.3, "release": 0.1 } },
        { "wave": "saw", "length": 0.1, "freq": [[0, 600], [0.1, 900]], "vibrato": { "rate": 20, "depth": 1 },
          "drive": 2, "repeat": 3, "every": 0.1, "transpose": 2 }
      ],
      "sequence": { "tempo": 240, "loop": true, "tracks": [
        { "voice": { "wave": "square", "duty": 0.3 }, "notes": "C5 E5 - G5" },
        { "voice": { "wave": "noise", "highpass": 5000 }, "notes": "x . o ." } ] }
    })";
    // The deferral flag is shared by every clip, so its value is kept here and put back before the
    // first ASSERT, which could otherwise leave the test early with the flag changed.
    const bool deferred = AudioClip::SynthesisDeferred();
    AudioClip::DeferSynthesis(false);
    auto a = Make(recipe), b = Make(recipe);
    // With nothing to hear it the recipe is measured at load and synthesised on first use: the
    // same length at once, the same samples afterwards.
    AudioClip::DeferSynthesis(true);
    auto later = Make(recipe);
    AudioClip::DeferSynthesis(deferred);
    ASSERT_TRUE(a && b && later);
    EXPECT_EQ(a->samples(), b->samples());
    // Count and length are compared before samples() is called on the deferred clip, so they are
    // the values measured at load and not ones taken from finished samples.
    EXPECT_EQ(later->sampleCount(), a->sampleCount());
    EXPECT_EQ(later->length(), a->length());
    EXPECT_EQ(later->samples(), a->samples());
    EXPECT_GT(a->rms(), 0.01f);
    // Synthesis scales the result to the recipe's "peak" of 0.5.
    EXPECT_NEAR(a->peak(), 0.5f, 1e-6);

    // A different noise seed gives a different sound (the seed is really used).
    std::string seeded = recipe;
    // This text matches the first layer only, because the noise voice in the sequence is followed
    // by "highpass". If the recipe is reworded so that it no longer matches, find returns npos and
    // replace throws.
    const std::string from = "\"noise\", \"length\"";
    seeded.replace(seeded.find(from), from.size(), "\"noise\", \"seed\": 9, \"length\"");
    auto c = Make(seeded);
    ASSERT_TRUE(c);
    EXPECT_NE(a->samples(), c->samples());
}

TEST(AudioRecipe, LengthComesFromTheRecipe) {
    struct Case {
        const char* json;
        // The rate expected of the clip, which is 44100 when the recipe gives none.
        int rate;
        float seconds;
    };
    // Ends are start plus held time plus release: the second case gives 0.5 + 0.25 + 0.05 = 0.8 s.
    // In the last one a step lasts 60 / 120 / 4 = 0.125 s and the bar line takes no step. E4
    // starts at 0.25 s and is held over two steps, the gate halving just the second: 0.25 + 0.125
    // + 0.0625 = 0.4375 s, and the 0.1 s release makes 0.5375 s.
    const Case cases[] = {
        // Held 0.3 s, released over 0.2 s.
        {R"({"layers": [{"wave": "sine", "freq": 440, "length": 0.3, "env": {"release": 0.2}}]})", 44100,
         0.5f},
        // The latest layer ends last.
        {R"({"rate": 22050, "layers": [{"wave": "sine", "freq": 440, "length": 0.1},
            {"wave": "noise", "start": 0.5, "length": 0.25, "env": {"release": 0.05}}]})",
         22050, 0.8f},
        // Three copies 0.2 s apart, each 0.1 + 0.01 s.
        {R"({"layers": [{"wave": "square", "freq": 300, "length": 0.1, "repeat": 3, "every": 0.2}]})", 44100,
         0.51f},
        // An explicit length wins (cut or padded).
        {R"({"length": 0.05, "layers": [{"wave": "sine", "freq": 440, "length": 1}]})", 44100, 0.05f},
        {R"({"length": 2, "layers": [{"wave": "sine", "freq": 440, "length": 0.1}]})", 44100, 2},
        // A loop of 16 steps at 120 beats a minute, 4 steps a beat: exactly 2 s, tails wrap round.
        {R"({"rate": 22050, "sequence": {"tempo": 120, "steps": 16, "loop": true,
            "tracks": [{"voice": {"wave": "triangle", "env": {"release": 1}}, "notes": "C4 . . . . . . . . . . . . . . G4"}]}})",
         22050, 2},
        // Without the loop the last note's tail is kept.
        {R"({"sequence": {"tempo": 120, "tracks": [{"gate": 0.5, "voice": {"wave": "sine", "env": {"release": 0.1}},
            "notes": "C4 D4 | E4 -"}]}})",
         44100, 0.5375f},
    };
    for (const Case& c : cases) {
        auto clip = Make(c.json);
        ASSERT_TRUE(clip) << c.json;
        EXPECT_EQ(clip->sampleRate(), c.rate) << c.json;
        // One sample of slack, since a length in seconds need not fall on a whole sample.
        EXPECT_NEAR(clip->length(), c.seconds, 1.0f / static_cast<float>(c.rate)) << c.json;
        EXPECT_NEAR(static_cast<double>(clip->sampleCount()),
                    std::round(c.seconds * static_cast<float>(c.rate)), 1)
            << c.json;
    }
}

// Four steps of 0.125 s make a loop of 0.5 s, or 4000 samples. The first three steps are rests and
// A2 is held to the very end, so its 0.2 s release has nowhere to go but round to the start, and
// whatever sounds there is that tail.
TEST(AudioRecipe, LoopedSequencesJoinWithoutAClick) {
    // A long tail on the last step must continue at the start of the loop.
    auto clip = Make(R"({"rate": 8000, "sequence": {"tempo": 120, "loop": true,
        "tracks": [{"gate": 1, "voice": {"wave": "sine", "env": {"attack": 0.001, "release": 0.2}}, "notes": ". . . A2"}]}})");
    ASSERT_TRUE(clip);
    const auto& s = clip->samples();
    float head = 0;
    // 100 samples are 12.5 ms, longer than one 9.1 ms period of A2 at 110 Hz, so a crest of the
    // tail falls within them whatever its phase.
    for (std::size_t i = 0; i < 100; ++i)
        head = std::max(head, std::abs(s[i]));
    EXPECT_GT(head, 0.1f) << "the tail of the last note sounds at the start";
    // The jump from the last sample to the first may be no larger than an ordinary step of the
    // wave: at 110 Hz and 8000 samples a second a full-scale sine moves by at most about 0.09 a
    // sample.
    EXPECT_LT(std::abs(s.front() - s.back()), 0.2f);
}

TEST(AudioRecipe, OscillatorsHaveTheirPitch) {
    // Count rising zero crossings of one second of each wave at 200 Hz.
    for (const char* wave : {"sine", "square", "saw", "triangle"}) {
        // Zero attack and release keep the tone at exactly one second, so the number of crossings
        // equals the frequency.
        auto clip = Make(std::string(R"({"rate": 8000, "layers": [{"wave": ")") + wave +
                         R"(", "freq": 200, "length": 1, "env": {"attack": 0, "release": 0}}]})");
        ASSERT_TRUE(clip) << wave;
        int crossings = 0;
        const auto& s = clip->samples();
        // Starts at 1 because each sample is compared with the one before. A wave that begins at
        // zero has no negative sample ahead of it, so its first rise goes uncounted; the tolerance
        // of 2 covers this.
        for (std::size_t i = 1; i < s.size(); ++i)
            if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
        EXPECT_NEAR(crossings, 200, 2) << wave;
    }
}

TEST(AudioRecipe, BrokenRecipesNameTheFileAndMember) {
    struct Case {
        const char* json;
        // Text that must occur somewhere in the message: a member path, or a phrase where no
        // single member is at fault.
        const char* member;
    };
    // Each recipe has one fault. Among the less obvious: curve times that run backwards blame the
    // second point, a hold has no note before it, "x" gives a sine no pitch, and three notes do
    // not fit two steps. In the last case the final copy would start at 199 * 10 = 1990 s.
    const Case cases[] = {
        {R"({"layers": [{"wave": "sqare", "freq": 440, "length": 1}]})", "layers[0].wave"},
        {R"({"layers": [{"freq": 440, "length": 1}]})", "layers[0].wave"},
        {R"({"layers": [{"wave": "sine", "length": 1}]})", "layers[0].freq"},
        {R"({"layers": [{"wave": "sine", "freq": 440}]})", "layers[0].length"},
        {R"({"layers": [{"wave": "sine", "freq": -3, "length": 1}]})", "layers[0].freq"},
        {R"({"layers": [{"wave": "sine", "freq": [[0.5, 400], [0.1, 300]], "length": 1}]})",
         "layers[0].freq[1]"},
        {R"({"layers": [{"wave": "sine", "freq": [[0, 400, 3]], "length": 1}]})", "layers[0].freq[0]"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "length": 1, "env": {"attack": "fast"}}]})",
         "layers[0].env.attack"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "length": 1, "env": {"sustain": 2}}]})",
         "layers[0].env.sustain"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "length": 1, "lowpas": 300}]})", "layers[0].lowpas"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "length": 1, "repeat": 3}]})", "layers[0].every"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "length": 1}, 7]})", "layers[1]"},
        {R"({"rate": 1000000, "layers": [{"wave": "sine", "freq": 440, "length": 1}]})", "rate"},
        {R"({"rate": 22050.5, "layers": [{"wave": "sine", "freq": 440, "length": 1}]})", "rate"},
        {R"({"layers": []})", "layers"},
        {R"({"sequence": {"tracks": [{"voice": {"wave": "sine"}, "notes": "C4"}]}})", "sequence.tempo"},
        {R"({"sequence": {"tempo": 120, "tracks": [{"voice": {"wave": "sine"}, "notes": "C4 H4"}]}})",
         "sequence.tracks[0].notes"},
        {R"({"sequence": {"tempo": 120, "tracks": [{"voice": {"wave": "sine"}, "notes": "- C4"}]}})",
         "sequence.tracks[0].notes"},
        {R"({"sequence": {"tempo": 120, "tracks": [{"voice": {"wave": "sine"}, "notes": "x"}]}})",
         "sequence.tracks[0].notes"},
        {R"({"sequence": {"tempo": 120, "steps": 2, "tracks": [{"voice": {"wave": "sine"}, "notes": "C4 D4 E4"}]}})",
         "sequence.steps"},
        {R"({"sequence": {"tempo": 120, "tracks": [{"voice": {"wave": "sine", "length": 1}, "notes": "C4"}]}})",
         "sequence.tracks[0].voice.length"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "length": 1}],})", "not valid JSON"},
        {R"([1, 2])", "top level"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "length": 1, "repeat": 200, "every": 10}]})",
         "would last"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Passing the error pointer turns off Make's own check, as failure is the wanted result.
        auto clip = Make(c.json, &error);
        EXPECT_FALSE(clip) << c.json;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(error.rfind("audio/test.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.member), std::string::npos) << "expected \"" << c.member << "\" in: " << error;
    }
}

/// A scratch asset root with an audio folder; the real root comes back afterwards.
class AudioAssetFolder : public ::testing::Test {
  protected:
    // The old root is saved before it is replaced. The process id in the folder name keeps test
    // processes running side by side out of each other's files. Forgetting the cached clips makes
    // the next Get read from the new root.
    void SetUp() override {
        saved_ = AssetPaths::Root();
        root_ = std::filesystem::temp_directory_path() / ("pbaudio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "audio");
        AssetPaths::SetRoot(root_);
        Assets::Forget<AudioClip>();
    }
    // Clips are forgotten again so that none loaded from the scratch folder is handed to a later
    // test under the same name.
    void TearDown() override {
        AssetPaths::SetRoot(saved_);
        Assets::Forget<AudioClip>();
        std::filesystem::remove_all(root_);
    }
    // The stream is a temporary, closed at the end of the statement, so the bytes are on file
    // before a test loads them. Binary mode keeps WAV data unchanged where text mode would
    // translate line ends.
    void Write(const std::string& file, const std::string& bytes) {
        std::ofstream(root_ / "audio" / file, std::ios::binary) << bytes;
    }

    std::filesystem::path saved_, root_;
};

TEST_F(AudioAssetFolder, ABrokenRecipeFileFailsItsLoadWithFileAndMember) {
    Write("bad.json", R"({"layers": [{"wave": "sine", "freq": 440, "length": "long"}]})");
    std::string error;
    EXPECT_EQ(Assets::Get<AudioClip>("bad", &error), nullptr);
    // The whole message is compared here, so a change of wording in the loader must be made here
    // too.
    EXPECT_EQ(error, "audio/bad.json: layers[0].length: expected a number");
    AssetRef<AudioClip> ref;
    EXPECT_FALSE(ref.Set("bad", &error));
    // The same string is reused, so the check below also shows that a second failure replaces the
    // first message.
    EXPECT_FALSE(ref.Set("missing", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

// The WAV and the recipe share a name but differ in length, 441 samples against 3 s, so the sample
// count tells which of them was loaded.
TEST_F(AudioAssetFolder, AWavFileIsUsedWhenPresent) {
    std::vector<float> ramp(441);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 441.0f - 0.5f;
    Write("ramp.wav", WavFile::Encode(ramp, 44100));
    Write("ramp.json", R"({"layers": [{"wave": "sine", "freq": 440, "length": 3}]})");
    auto clip = Assets::Get<AudioClip>("ramp");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sampleRate(), 44100);
    ASSERT_EQ(clip->sampleCount(), ramp.size());
    // Encoding rounds to 16 bits, so each value may be off by one step of 1/32767.
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ASSERT_NEAR(clip->samples()[i], ramp[i], 1.0f / 32767) << i;
    EXPECT_FLOAT_EQ(clip->length(), 0.01f);
    // Equal pointers show that the second Get returned the same object and not an equal copy.
    EXPECT_EQ(Assets::Get<AudioClip>("ramp").get(), clip.get()) << "loaded once, then cached";
}

// Writes the lowest `bytes` bytes of v, least significant first, as WAV fields require: Le(400, 4)
// gives 90 01 00 00 in hex.
std::string Le(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return out;
}

/// A WAV file with the given format fields and raw sample bytes.
std::string Wav(int format, int channels, int rate, int bits, const std::string& data) {
    // Bytes in one frame across all channels: 2 for 8-bit stereo.
    const int block = channels * bits / 8;
    // 36 counts what follows the size field apart from the samples: 4 for "WAVE", 24 for the
    // format chunk and 8 for the data chunk's header. The damaged files below cut at these
    // borders: 12 bytes end before the format chunk, 36 before the data chunk.
    return "RIFF" + Le(static_cast<std::uint32_t>(36 + data.size()), 4) + "WAVEfmt " + Le(16, 4) +
           Le(format, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * block, 4) + Le(block, 2) + Le(bits, 2) +
           "data" + Le(static_cast<std::uint32_t>(data.size()), 4) + data;
}

TEST(WavFile, DecodesCommonPcmLayouts) {
    float quarter = 0.25f;
    std::uint32_t quarterBits;
    // Copies the bit pattern of the float, which Le can then write out as four bytes.
    std::memcpy(&quarterBits, &quarter, 4);
    struct Case {
        const char* what;
        std::string bytes;
        int rate;
        float first;
    };
    // 8-bit samples are unsigned around 128, so C0 and 40 are +0.5 and -0.5 and mix down to 0. The
    // 24-bit bytes 00 00 40 read as 0x400000 / 0x800000 = 0.5; that string needs its explicit
    // length because it contains zero bytes.
    const Case cases[] = {
        {"16-bit mono", WavFile::Encode({0.5f, -0.5f}, 22050), 22050, 0.5f},
        {"8-bit stereo mixed down", Wav(1, 2, 11025, 8, "\xC0\x40\xE0\xE0"), 11025, 0.0f},
        {"24-bit mono", Wav(1, 1, 48000, 24, std::string("\x00\x00\x40\x00\x00\xC0", 6)), 48000, 0.5f},
        {"float mono", Wav(3, 1, 44100, 32, Le(quarterBits, 4) + Le(quarterBits, 4)), 44100, 0.25f},
    };
    for (const Case& c : cases) {
        std::vector<float> samples;
        int rate = 0;
        std::string error;
        ASSERT_TRUE(WavFile::Decode(c.bytes, samples, rate, error)) << c.what << ": " << error;
        EXPECT_EQ(rate, c.rate) << c.what;
        // Every case holds two frames, and stereo also ends as one sample a frame. ASSERT stops
        // before samples[0] is read from an empty vector.
        ASSERT_EQ(samples.size(), 2u) << c.what;
        EXPECT_NEAR(samples[0], c.first, 1e-3) << c.what;
    }
}

TEST(WavFile, RejectsDamagedFilesWithAReason) {
    const std::string good = Wav(1, 1, 22050, 16, "\x01\x02");
    // Each entry pairs damaged bytes with words the reason must contain. Format 0x55 is reported
    // in decimal as 85, and the last chunk claims 400 bytes where only 3 follow.
    const std::pair<std::string, const char*> broken[] = {
        {"", "RIFF"},
        {"RIFF....WAVXjunk", "RIFF"},
        {good.substr(0, 36), "data chunk"},
        {Wav(0x55, 1, 22050, 16, "\x01\x02"), "format 85"},
        {Wav(1, 1, 22050, 12, "\x01\x02"), "12 bits"},
        {Wav(1, 0, 22050, 16, "\x01\x02"), "channel"},
        {Wav(1, 1, 50, 16, "\x01\x02"), "rate"},
        {good.substr(0, 12) + "data" + Le(2, 4) + "\x01\x02", "format chunk"},
        {good.substr(0, 12) + "fmt " + Le(400, 4) + "abc", "past the end"},
    };
    for (const auto& [bytes, what] : broken) {
        std::vector<float> samples;
        int rate = 0;
        std::string error;
        EXPECT_FALSE(WavFile::Decode(bytes, samples, rate, error)) << what;
        EXPECT_NE(error.find(what), std::string::npos) << "expected \"" << what << "\" in: " << error;
    }
}

}  // namespace
}  // namespace pb
