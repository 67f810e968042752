// The OpenAL Soft device, rendered through a loopback device (no sound card needed): what the
// system computes must reach the real mixer — levels, silence, pauses, and the source pool.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OpenAlAudioDevice.h"
#include "support/TestWorld.h"
#include "AudioTestClips.h"

namespace pb {
namespace {

using test::MakeSource;
using test::ToneClip;

// Plays sources through the engine's audio system into an OpenAL device whose output is pulled by
// the tests as plain samples. A test changes a source, the listener or the mixer, runs an engine
// frame to pass the change on, then renders and measures the result. Playback advances by the
// amount rendered and not by the clock, so positions and ends of clips can be foretold. Levels are
// mostly compared as ratios to an earlier measurement.
constexpr int kRate = 44100;

class OpenAlLoopbackTest : public ::testing::Test {
  protected:
    // The raw pointer must be taken before the move, which hands the device to the audio system
    // and leaves the local empty. Where no loopback device can be opened the tests are skipped and
    // not failed.
    void SetUp() override {
        std::string error;
        auto device = OpenAlAudioDevice::OpenLoopback(kRate, error);
        if (!device) GTEST_SKIP() << error;
        al = device.get();
        audio().UseDevice(std::move(device));
    }
    AudioSystem& audio() { return world.engine().System<AudioSystem>(); }

    /// Renders `seconds` of output and returns the RMS level of the left channel.
    float RenderRms(float seconds) {
        // Two floats a frame, left and right in turn: 0.1 s is 4410 frames and 8820 floats. Render
        // is given the number of frames, hence the division by 2.
        std::vector<float> out(static_cast<std::size_t>(seconds * kRate) * 2);
        al->Render(out.data(), static_cast<int>(out.size() / 2));
        double sum = 0;
        for (std::size_t i = 0; i < out.size(); i += 2)
            sum += static_cast<double>(out[i]) * out[i];
        return static_cast<float>(std::sqrt(sum / static_cast<double>(out.size() / 2)));
    }
    /// One engine frame, then enough output for OpenAL to have taken the new settings in.
    float FrameThenRms() {
        world.Frames(1);
        // This stretch is thrown away, so that a level still on its way from the old setting does
        // not blur the measurement.
        RenderRms(0.02f);
        return RenderRms(0.1f);
    }

    test::TestWorld world;
    // Not owned: the audio system inside `world` holds the device.
    OpenAlAudioDevice* al = nullptr;
};

TEST_F(OpenAlLoopbackTest, HrtfIsOffAndThePoolHasItsSources) {
    EXPECT_FALSE(al->hrtfEnabled());
    EXPECT_EQ(al->poolSize(), OpenAlAudioDevice::kPoolSize);
    EXPECT_EQ(RenderRms(0.05f), 0.0f) << "silence before anything plays";
}

TEST_F(OpenAlLoopbackTest, LevelsFollowVolumeAndTheMixer) {
    // 5 s outlasts all the rendering below, so a low level is never just the clip having ended.
    AudioSource* s = MakeSource("src", ToneClip("tone", 5, kRate, 440, 0.5f));
    s->output = "SFX";
    s->Play();
    // The reference for the ratios below, taken with the SFX group at its default of +6 dB.
    // Setting 0 dB therefore gives a ratio of -6 dB, about 0.5.
    const float full = FrameThenRms();
    EXPECT_GT(full, 0.01f);
    s->volume = 0.5f;
    EXPECT_NEAR(FrameThenRms() / full, 0.5f, 0.03f);
    s->volume = 1;
    ASSERT_TRUE(AudioMixer::SetFloat("volumeSFX", 0));  // the default is +6 dB
    EXPECT_NEAR(FrameThenRms() / full, AudioMixer::DbToGain(-6), 0.03f);
    ASSERT_TRUE(AudioMixer::SetFloat("volumeSFX", -80));
    EXPECT_LT(FrameThenRms(), 1e-5f);
    // Back to the default first, so that the silence measured next can come only from mute.
    ASSERT_TRUE(AudioMixer::SetFloat("volumeSFX", 6));
    s->mute = true;
    EXPECT_LT(FrameThenRms(), 1e-5f);
    s->mute = false;
    AudioListener::volume = 0.5f;
    EXPECT_NEAR(FrameThenRms() / full, 0.5f, 0.03f);
}

TEST_F(OpenAlLoopbackTest, PausedSoundIsSilentAndHoldsItsPlace) {
    AudioSource* s = MakeSource("src", ToneClip("tone", 5, kRate));
    s->Play();
    EXPECT_GT(FrameThenRms(), 0.01f);
    AudioListener::pause = true;
    world.Frames(1);
    const float at = s->time();
    // Output is still rendered during the pause, so a source that went on unheard would show up as
    // a later time in the next check.
    EXPECT_LT(RenderRms(0.2f), 1e-5f);
    EXPECT_NEAR(s->time(), at, 1e-3);
    EXPECT_TRUE(s->isPlaying());
    AudioListener::pause = false;
    EXPECT_GT(FrameThenRms(), 0.01f);
    // FrameThenRms renders 0.12 s, which must move the position on by more than 0.1 s.
    EXPECT_GT(s->time(), at + 0.1f);
    s->Pause();
    EXPECT_LT(FrameThenRms(), 1e-5f);
}

TEST_F(OpenAlLoopbackTest, ClipsEndOrLoopAsRendered) {
    AudioSource* once = MakeSource("once", ToneClip("once", 0.1f, kRate));
    AudioSource* looped = MakeSource("looped", ToneClip("looped", 0.1f, kRate));
    looped->loop = true;
    once->Play();
    looped->Play();
    // No frame runs between Play and this render, so both sounds must start at Play itself. After
    // 0.25 s the looped clip has gone round twice and stands at 0.05 s.
    RenderRms(0.25f);
    // The system needs a frame to notice that a clip has ended before isPlaying and PlayingClips
    // are asked.
    world.Frames(1);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_EQ(audio().PlayingClips(), std::vector<std::string>{"looped"});
    EXPECT_NEAR(looped->time(), 0.05f, 0.02f);
}

TEST_F(OpenAlLoopbackTest, RunningOutOfSourcesDropsTheOldestOneShots) {
    AudioSource* music = MakeSource("music", ToneClip("music", 5, kRate));
    music->Play();
    // No main clip, so this source adds nothing but one-shots to the pool.
    AudioSource* gun = MakeSource("gun", nullptr);
    for (int i = 0; i < 100; ++i)
        gun->PlayOneShot(ToneClip("shot" + std::to_string(i), 0.2f, kRate), 0.01f);
    world.Frames(1);
    EXPECT_EQ(al->activeVoices(), OpenAlAudioDevice::kPoolSize);
    auto playing = audio().PlayingClips();
    // The music and 100 shots ask for more sources than the pool has. The front and back of the
    // list then show who kept one: the music at the front, the newest shot at the back.
    ASSERT_EQ(playing.size(), static_cast<std::size_t>(OpenAlAudioDevice::kPoolSize));
    EXPECT_EQ(playing.front(), "music") << "the main clip keeps its source";
    EXPECT_EQ(playing.back(), "shot99") << "the newest one-shot plays";
    // Once they have played out, every source goes back to the pool.
    RenderRms(0.3f);
    // The shots last 0.2 s and 0.3 s was rendered, so this frame can collect them all and leave
    // just the music.
    world.Frames(1);
    EXPECT_EQ(al->activeVoices(), 1);
    EXPECT_EQ(audio().PlayingClips(), std::vector<std::string>{"music"});
}

}  // namespace
}  // namespace pb
