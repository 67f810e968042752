// The game's own sound recipes (assets/audio): each one the game names must load, sound, and
// stay clear of clipping.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/AssetRef.h"

namespace pb {
namespace {

// Loads the shipped sounds by name through the asset cache and holds them to limits of length,
// loudness, peak and sample rate. Two loops are then checked against lengths worked out from their
// timing, and a walk over the audio folder loads recipes that the table does not list. All three
// tests read the real asset root, so an edit to a sound file can fail them without any change in
// code.
TEST(GameSounds, EveryNamedSoundLoadsAndIsAudibleButNotClipped) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"shot", 0.05f, 0.3f}, {"dryClick", 0.02f, 0.2f}, {"overheat", 0.4f, 2},  {"cluck1", 0.15f, 1},
        {"cluck2", 0.15f, 1},  {"exploCharge", 0.2f, 2},  {"explosion", 0.5f, 3}, {"whoosh", 0.15f, 1},
        {"flop", 0.1f, 1},     {"freeze", 0.3f, 2},       {"shatter", 0.2f, 2},   {"dead", 0.2f, 1.5f},
        {"coin", 0.1f, 1},     {"coinTick", 0.02f, 0.2f}, {"click", 0.02f, 0.2f}, {"success", 0.2f, 1.5f},
        {"refuse", 0.1f, 1},   {"jingle", 0.5f, 3},       {"hit", 0.05f, 0.5f},   {"headshot", 0.1f, 1},
        {"music_loop", 4, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto clip = Assets::Get<AudioClip>(c.name, &error);
        // Stops the whole test at the first sound that fails to load, since the checks below use
        // the clip.
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_GE(clip->length(), c.minSeconds);
        EXPECT_LE(clip->length(), c.maxSeconds);
        EXPECT_GT(clip->rms(), 0.02f) << "too quiet to hear";
        EXPECT_LT(clip->peak(), 0.95f) << "leaves no headroom";
        EXPECT_GT(clip->peak(), 0.2f);
        EXPECT_TRUE(clip->sampleRate() == 44100 || clip->sampleRate() == 22050) << clip->sampleRate();
    }
}

TEST(GameSounds, LoopsHaveExactLengths) {
    // The charge loop is 0.6 s; the music is 8 bars of 16 steps at 132 beats a minute.
    auto charge = Assets::Get<AudioClip>("exploCharge");
    auto music = Assets::Get<AudioClip>("music_loop");
    ASSERT_TRUE(charge && music);
    // 0.6 s at 44100 samples a second is exactly 26460; a single sample more or less fails.
    EXPECT_EQ(charge->sampleCount(), 26460u);
    // 8 bars of 16 steps are 128 steps of 60 / 132 / 4 = 0.1136 s, about 14.55 s in all. The slack
    // is one sample at 22050.
    EXPECT_NEAR(music->length(), 128 * 60.0 / 132 / 4, 1.0 / 22050);
}

TEST(GameSounds, EveryRecipeFileInTheFolderParses) {
    // Recipes nobody names yet must not rot either.
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(AssetPaths::File("audio"))) {
        // mixer.json shares the folder but is not loaded as a clip, nor counted.
        if (entry.path().extension() != ".json" || entry.path().stem() == "mixer") continue;
        std::string error;
        EXPECT_TRUE(Assets::Get<AudioClip>(entry.path().stem().string(), &error)) << error;
        ++count;
    }
    // Keeps the test from passing on an empty or half-filled folder; 21 is the number of names in
    // the table above.
    EXPECT_GE(count, 21);
}

}  // namespace
}  // namespace pb
