// The mixer's decibel parameters: the options screen, the pause menu and the player's death
// switch whole groups of sounds through them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/TestWorld.h"
#include "AudioTestClips.h"

namespace pb {
namespace {

// A small tree with a trim on the root, so the chain product is visible.
constexpr const char* kMixer = R"({
  "groups": [
    { "name": "Master", "volume": -6 },
    { "name": "SFX", "parent": "Master" },
    { "name": "Chick", "parent": "SFX", "volume": 3 },
    { "name": "Music", "parent": "Master" }
  ],
  "parameters": [
    { "name": "volumeSFX", "group": "SFX" },
    { "name": "ChickSFX", "group": "Chick" },
    { "name": "volumeM", "group": "Music" }
  ]
})";

// The expected amplitude gain, worked out apart from the mixer: 20 dB is a factor of 10, so -6
// gives about 0.501. It has no floor, so Db(-80) is 0.0001 where the mixer gives exactly 0.
float Db(float dB) {
    return std::pow(10.0f, dB / 20.0f);
}

// Each test gets a mixer freshly parsed from kMixer, so a level set in one test cannot reach the
// next.
class AudioMixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running on a mixer that was not
        // filled.
        ASSERT_TRUE(AudioMixer::Parse("test-mixer.json", kMixer, mixer, error)) << error;
    }
    AudioMixer mixer;
};

TEST_F(AudioMixerTest, ParametersSetAndReadBackInDecibels) {
    // A start value that no group has, so a Get that returned true without writing would be
    // noticed.
    float dB = 123;
    EXPECT_TRUE(mixer.Get("ChickSFX", dB));
    EXPECT_FLOAT_EQ(dB, 3) << "a parameter starts at its group's volume";
    EXPECT_TRUE(mixer.Set("volumeSFX", 6));
    EXPECT_TRUE(mixer.Get("volumeSFX", dB));
    EXPECT_FLOAT_EQ(dB, 6);
    EXPECT_TRUE(mixer.Set("volumeM", -200));
    EXPECT_TRUE(mixer.Get("volumeM", dB));
    EXPECT_FLOAT_EQ(dB, -80) << "clamped to silence";

    // Both calls below must fail, and the second must leave this number as it is.
    dB = 42;
    EXPECT_FALSE(mixer.Set("volumeSfx", 0)) << "names are exact";
    EXPECT_FALSE(mixer.Get("Master", dB)) << "a group is not a parameter";
    EXPECT_FLOAT_EQ(dB, 42) << "an unknown name leaves the value alone";

    // Goes back to the volumes in the file, not to the last ones set. SFX names no volume there,
    // which counts as 0 dB.
    mixer.ResetParameters();
    EXPECT_TRUE(mixer.Get("volumeSFX", dB));
    EXPECT_FLOAT_EQ(dB, 0);
}

TEST_F(AudioMixerTest, GainMultipliesAlongTheGroupChain) {
    // Gains multiply, so decibels add up: SFX is -6 - 6 = -12 dB, about 0.251, and Chick is -6 - 6
    // + 3 = -9 dB, about 0.355.
    mixer.Set("volumeSFX", -6);
    EXPECT_NEAR(mixer.ChainGain("Master"), Db(-6), 1e-6);
    EXPECT_NEAR(mixer.ChainGain(""), Db(-6), 1e-6) << "no group means the root";
    EXPECT_NEAR(mixer.ChainGain("SFX"), Db(-6) * Db(-6), 1e-6);
    EXPECT_NEAR(mixer.ChainGain("Chick"), Db(-6) * Db(-6) * Db(3), 1e-6);
    EXPECT_NEAR(mixer.ChainGain("Music"), Db(-6), 1e-6);
    // A negative number cannot be a gain, so it marks an unknown group. A caller has to test for
    // it before multiplying.
    EXPECT_FLOAT_EQ(mixer.ChainGain("Nope"), -1);

    // Silence anywhere up the chain silences everything below it, and only that.
    mixer.Set("volumeSFX", -80);
    EXPECT_EQ(mixer.ChainGain("SFX"), 0.0f);
    EXPECT_EQ(mixer.ChainGain("Chick"), 0.0f);
    EXPECT_GT(mixer.ChainGain("Music"), 0.0f);
    // The floor applies to each group and not to the sum: the chain for Chick is -6 - 79.9 + 3 =
    // -82.9 dB and is still not zero.
    mixer.Set("volumeSFX", -79.9f);
    EXPECT_GT(mixer.ChainGain("Chick"), 0.0f);
}

TEST_F(AudioMixerTest, DecibelConversion) {
    EXPECT_FLOAT_EQ(AudioMixer::DbToGain(0), 1);
    EXPECT_NEAR(AudioMixer::DbToGain(6), 1.9953f, 1e-4);
    EXPECT_NEAR(AudioMixer::DbToGain(-20), 0.1f, 1e-6);
    // The formula alone would give 0.0001 here; at the floor and below the result is exactly zero.
    EXPECT_EQ(AudioMixer::DbToGain(-80), 0.0f);
    EXPECT_EQ(AudioMixer::DbToGain(-500), 0.0f);
    // NaN fails every ordered comparison, so a plain check for "below the floor" would let it
    // through into the output.
    EXPECT_EQ(AudioMixer::DbToGain(std::nanf("")), 0.0f);
}

TEST(AudioMixerFile, BrokenFilesNameTheMember) {
    struct Case {
        const char* json;
        const char* where;
    };
    // The rules behind the cases: there is at least one group, the ones after the first name an
    // existing parent, names are exact and unique, a group has at most one parameter, unknown
    // members are refused, and nothing follows the JSON.
    const Case cases[] = {
        {R"({"groups": []})", "groups"},
        {R"({"groups": [{"name": "Master"}, {"name": "SFX"}]})", "groups[1].parent"},
        {R"({"groups": [{"name": "Master"}, {"name": "SFX", "parent": "Sfx"}]})", "groups[1].parent"},
        {R"({"groups": [{"name": "Master", "volume": "loud"}]})", "groups[0].volume"},
        {R"({"groups": [{"name": "Master"}, {"name": "Master", "parent": "Master"}]})", "groups[1].name"},
        {R"({"groups": [{"name": "Master"}], "parameters": [{"name": "v", "group": "SFX"}]})",
         "parameters[0].group"},
        {R"({"groups": [{"name": "Master"}], "parameters": [{"name": "a", "group": "Master"},
            {"name": "b", "group": "Master"}]})",
         "parameters[1].group"},
        {R"({"groups": [{"name": "Master", "colour": 1}]})", "groups[0].colour"},
        {R"({"groups": [{"name": "Master"}]} trailing)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        AudioMixer mixer;
        std::string error;
        EXPECT_FALSE(AudioMixer::Parse("audio/mixer.json", c.json, mixer, error)) << c.json;
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the file name.
        EXPECT_EQ(error.rfind("audio/mixer.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << "expected \"" << c.where << "\" in: " << error;
        // A new mixer already has one group. Some cases fail after a valid first group, so a
        // half-filled result would show here or in later use.
        EXPECT_EQ(mixer.groups().size(), 1u) << "a failed parse leaves the mixer as it was";
    }
}

TEST(AudioMixerFile, TheGameMixerExposesTheParametersTheGameSets) {
    test::TestWorld world;
    AudioSystem& audio = world.engine().System<AudioSystem>();
    // Creating the engine loads the mixer file, so a problem in it would already be in the log.
    EXPECT_TRUE(world.TakeLog().empty()) << "assets/audio/mixer.json loads cleanly";
    for (const char* name : {"volumeSFX", "ChickSFX", "volumeM"}) {
        // Below the floor of -80, so a Get that wrote nothing also fails the check on the level.
        float dB = -1000;
        EXPECT_TRUE(AudioMixer::GetFloat(name, dB)) << name;
        EXPECT_GT(dB, -80) << name << " is audible until the game says otherwise";
    }
    for (const char* group : {"Master", "SFX", "Chick", "Music"})
        EXPECT_GE(audio.mixer().FindGroup(group), 0) << group;

    // The static calls reach this engine's mixer, and a source in a muted group is silent.
    AudioSource* cluck = test::MakeSource("chicken", test::ToneClip("cluck", 1));
    cluck->output = "Chick";
    EXPECT_GT(cluck->effectiveGain(), 0);
    // The gain is worked out when asked for, so the change shows without stepping a frame.
    EXPECT_TRUE(AudioMixer::SetFloat("ChickSFX", -80));
    EXPECT_EQ(cluck->effectiveGain(), 0.0f);
    EXPECT_FALSE(AudioMixer::SetFloat("nope", 0));
    float dB = 0;
    EXPECT_FALSE(AudioMixer::GetFloat("nope", dB));
    EXPECT_TRUE(AudioMixer::SetFloat("ChickSFX", 6));
    // The source has full volume and is not spatial, so the group chain is all that is left of its
    // gain.
    EXPECT_NEAR(cluck->effectiveGain(), audio.mixer().ChainGain("Chick"), 1e-6);

    // An unknown group plays through the root, with one warning.
    cluck->output = "Chicks";
    EXPECT_NEAR(cluck->effectiveGain(), audio.mixer().ChainGain(""), 1e-6);
    // Asked a second time only to show that the warning is not repeated.
    cluck->effectiveGain();
    auto log = world.TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Chicks"), std::string::npos) << log[0];
}

}  // namespace
}  // namespace pb
