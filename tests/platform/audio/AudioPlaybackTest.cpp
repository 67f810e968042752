// What the null device reports about playback: the game's rules ask "is this playing?" and
// "where is it?" in headless runs, so positions, ends, loops and pauses must be exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"
#include "AudioTestClips.h"

namespace pb {
namespace {

using test::MakeSource;
using test::ToneClip;

// Plays sounds on AudioSource objects, steps the world by whole frames and checks what the
// sources, the AudioSystem and its device report. With kFrame as the step, positions can be worked
// out by hand: frames times kFrame times pitch. The fixture's tests run on the null device, and
// some install their own NullAudioDevice to read the gain, pitch and direction that reach it. The
// last two tests build engines of their own, because there the device is chosen while the engine
// is constructed.
constexpr float kFrame = Engine::kHeadlessFrame;

class AudioPlaybackTest : public ::testing::Test {
  protected:
    AudioSystem& audio() { return world.engine().System<AudioSystem>(); }
    std::vector<std::string> Playing() { return audio().PlayingClips(); }

    test::TestWorld world;
};

TEST_F(AudioPlaybackTest, HeadlessEnginesUseTheNullDevice) {
    EXPECT_TRUE(audio().device().isNull());
}

TEST_F(AudioPlaybackTest, TimeAdvancesByRealFrameTimeTimesPitch) {
    struct Case {
        float pitch;
        float timeScale;
    };
    // Time scale never matters: a frozen game still plays its sounds.
    for (Case c : {Case{1, 1}, Case{0.5f, 1}, Case{2, 1}, Case{1.3f, 0}, Case{1, 0.25f}}) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch) + ", time scale " + std::to_string(c.timeScale));
        // Ten seconds is longer than the fastest case needs, so no clip ends during the check.
        AudioSource* s = MakeSource("src", ToneClip("long", 10));
        s->pitch = c.pitch;
        Time::SetTimeScale(c.timeScale);
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        EXPECT_FLOAT_EQ(s->time(), 0);
        world.Frames(30);
        // 30 frames are 0.5 s: pitch 2 gives 1.0 s, and pitch 1.3 gives 0.65 s although the time
        // scale is 0.
        EXPECT_NEAR(s->time(), 30 * kFrame * c.pitch, 1e-4);
        EXPECT_TRUE(s->isPlaying());
        // The time scale is global, so it is put back before the next case.
        Time::SetTimeScale(1);
        world.engine().DestroyImmediate(s->gameObject());
    }
}

TEST_F(AudioPlaybackTest, NonLoopingClipEndsAfterItsLength) {
    AudioSource* s = MakeSource("src", ToneClip("half", 0.5f));  // 30 frames long
    s->Play();
    // 29 frames are 0.483 s, just short of the end; the next frame reaches 0.5 s.
    world.Frames(29);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Playing(), std::vector<std::string>{"half"});
    world.Frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
    EXPECT_TRUE(Playing().empty());
    // The voice is given back when the clip ends, without a call to Stop.
    EXPECT_EQ(audio().voiceCount(), 0);
}

TEST_F(AudioPlaybackTest, LoopingClipWrapsAndKeepsPlaying) {
    AudioSource* s = MakeSource("src", ToneClip("loop", 0.5f));
    s->loop = true;
    s->Play();
    world.Frames(45);  // 0.75 s → 0.25 s into the second pass
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25f, 1e-4);
    // Switching the loop off lets the current pass finish, then it ends.
    s->loop = false;
    // From 0.25 s, 14 frames reach 0.483 s and the 15th reaches 0.5 s. The loop flag is thus read
    // while the clip plays, not only at Play.
    world.Frames(14);
    EXPECT_TRUE(s->isPlaying());
    world.Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioPlaybackTest, StopPauseUnPauseAndRestart) {
    AudioSource* s = MakeSource("src", ToneClip("tone", 2));
    s->Play();
    world.Frames(12);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Playing().empty());
    world.Frames(30);
    EXPECT_NEAR(s->time(), 12 * kFrame, 1e-4) << "a paused clip stands still";
    // Goes on from frame 12, so the 6 frames that follow make 18; the 30 paused ones do not count.
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    world.Frames(6);
    EXPECT_NEAR(s->time(), 18 * kFrame, 1e-4);
    s->Play();  // restarts from the top
    EXPECT_FLOAT_EQ(s->time(), 0);
    world.Frames(3);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
    EXPECT_EQ(audio().voiceCount(), 0);
    // Stop has released the voice, so there is no paused position left to go on from.
    s->UnPause();  // nothing to resume
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioPlaybackTest, SettingTimeSeeksOrChoosesTheNextStart) {
    AudioSource* s = MakeSource("src", ToneClip("tone", 2));
    // Nothing is playing yet, so the value is kept as the place where Play begins: 1.5 s plus 6
    // frames is 1.6 s.
    s->SetTime(1.5f);
    EXPECT_FLOAT_EQ(s->time(), 1.5f);
    s->Play();
    world.Frames(6);
    EXPECT_NEAR(s->time(), 1.6f, 1e-4);
    // Now the clip is playing, and the same call moves it at once, before the next frame.
    s->SetTime(0.25f);
    EXPECT_NEAR(s->time(), 0.25f, 1e-4);
    s->SetTime(99);  // past the end: the clip has played out
    world.Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioPlaybackTest, OneShotsOverlapAndCountWhilePlaying) {
    AudioSource* s = MakeSource("gun", ToneClip("music", 5));
    auto shot = ToneClip("shot", 0.25f);  // 15 frames
    s->loop = true;
    s->Play();
    s->PlayOneShot(shot, 0.5f);
    world.Frames(5);
    s->PlayOneShot(shot);
    // The same clip twice means two voices, listed in the order in which they were started.
    EXPECT_EQ(Playing(), (std::vector<std::string>{"music", "shot", "shot"}));
    world.Frames(10);  // the first shot has played out
    EXPECT_EQ(Playing(), (std::vector<std::string>{"music", "shot"}));
    EXPECT_TRUE(audio().IsPlaying("shot"));
    // The second shot began 5 frames after the first, so its 15 frames end at frame 20.
    world.Frames(5);
    EXPECT_EQ(Playing(), std::vector<std::string>{"music"});
    EXPECT_NEAR(s->time(), 20 * kFrame, 1e-4) << "one-shots leave the main clip alone";

    // A source playing only a one-shot counts as playing; Stop ends one-shots too.
    AudioSource* quiet = MakeSource("quiet", nullptr);
    quiet->PlayOneShot(shot);
    EXPECT_TRUE(quiet->isPlaying());
    // The looping music on the other source must go on, which the last check confirms.
    quiet->Stop();
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_EQ(Playing(), std::vector<std::string>{"music"});
}

TEST_F(AudioPlaybackTest, ListenerPauseHoldsEverythingButExemptSources) {
    AudioSource* game = MakeSource("game", ToneClip("game", 5));
    AudioSource* menu = MakeSource("menu", ToneClip("menu", 5));
    menu->ignoreListenerPause = true;
    game->Play();
    menu->Play();
    game->PlayOneShot(ToneClip("cluck", 1));
    world.Frames(6);

    // A static switch, so it holds all sources at once except those marked to ignore it.
    AudioListener::pause = true;
    world.Frames(30);
    EXPECT_NEAR(game->time(), 6 * kFrame, 1e-4);
    // 6 frames before the pause and 30 during it.
    EXPECT_NEAR(menu->time(), 36 * kFrame, 1e-4);
    EXPECT_EQ(Playing(), std::vector<std::string>{"menu"});
    EXPECT_TRUE(game->isPlaying()) << "the listener pause is not the source's own pause";
    // Sounds started during the pause wait for its end too.
    game->PlayOneShot(ToneClip("late", 0.5f));
    world.Frames(30);
    EXPECT_EQ(Playing(), std::vector<std::string>{"menu"});

    AudioListener::pause = false;
    world.Frames(6);
    EXPECT_NEAR(game->time(), 12 * kFrame, 1e-4);
    // "cluck" and "late" are both still there: the held time was not taken from their length.
    EXPECT_EQ(Playing(), (std::vector<std::string>{"game", "menu", "cluck", "late"}));
}

TEST_F(AudioPlaybackTest, EnablingPlaysOnAwakeAndDisablingStops) {
    GameObject* go = GameObject::Create("music");
    // Switched off first, so the clip and the loop flag are set before the source is enabled and
    // plays by itself.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip.asset = ToneClip("theme", 3);
    s->loop = true;
    go->SetActive(true);  // playOnAwake is on by default
    EXPECT_TRUE(s->isPlaying());
    world.Frames(10);
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Playing().empty());
    // Disabling ended the sound instead of pausing it, so switching on plays it anew from 0.
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);

    // Destroying the object ends its sounds at the end of the frame.
    world.engine().Destroy(go);
    world.Frames(1);
    EXPECT_TRUE(Playing().empty());
    EXPECT_EQ(audio().voiceCount(), 0);
}

/// Plays the source that comes after it on the same object as soon as the object switches on.
class BoomOnEnable : public Behaviour {
  public:
    std::shared_ptr<const AudioClip> boom;
    void OnEnable() override {
        // Runs while the object is still being switched on, at a point where a source added later
        // has not had its own OnEnable.
        if (auto* s = gameObject()->GetComponent<AudioSource>()) s->PlayOneShot(boom);
    }
};

TEST_F(AudioPlaybackTest, AnEarlierSiblingPlaysTheSourceAsTheObjectSwitchesOn) {
    GameObject* go = GameObject::Create("blast");
    go->SetActive(false);
    // Added before the source, since this order is what makes its OnEnable come first.
    go->AddComponent<BoomOnEnable>()->boom = ToneClip("boom", 1);
    auto* s = go->AddComponent<AudioSource>();
    // With this off, the one-shot is the only thing that can make the source play, so the check
    // below cannot pass by accident.
    s->playOnAwake = false;
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying()) << "heard, though the source's own switch-on comes later";
    // An empty log shows that the source was not taken for a disabled one.
    EXPECT_TRUE(world.TakeLog().empty());
}

TEST_F(AudioPlaybackTest, PlayingWhileDisabledOrWithoutAClipLogsOnceAndDoesNothing) {
    AudioSource* s = MakeSource("src", nullptr);
    s->Play();
    // The repeated call must add no second line.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    auto log = world.TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("\"/src\""), std::string::npos) << log[0];

    AudioSource* off = MakeSource("off", ToneClip("tone", 1));
    off->SetEnabled(false);
    off->Play();
    // Play and PlayOneShot on a disabled source count as the same problem and share one line.
    off->PlayOneShot(ToneClip("shot", 1));
    EXPECT_FALSE(off->isPlaying());
    EXPECT_EQ(world.TakeLog().size(), 1u);

    // This source has already logged its missing clip, but an unknown name is another problem and
    // gets a line of its own.
    s->PlayClip("no-such-sound", 1);
    log = world.TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("no-such-sound"), std::string::npos) << log[0];
}

TEST_F(AudioPlaybackTest, NullDeviceReceivesGainPitchAndPause) {
    auto device = std::make_unique<NullAudioDevice>();
    // Taken before the move, because the audio system owns the device afterwards. The pointer is
    // good only as long as that device stays in use.
    NullAudioDevice* null = device.get();
    audio().UseDevice(std::move(device));
    AudioSource* s = MakeSource("src", ToneClip("tone", 5));
    s->output = "SFX";
    s->volume = 0.5f;
    s->pitch = 1.5f;
    s->Play();
    // Voice settings are read after a frame has run, and so are the later changes to mute and
    // volume.
    world.Frames(1);
    ASSERT_EQ(null->activeVoices(), 1);
    // The device is new, and the first voice started on it has the id 1.
    const int voice = 1;
    ASSERT_NE(null->SettingsOf(voice), nullptr);
    EXPECT_FLOAT_EQ(null->SettingsOf(voice)->gain, 0.5f * audio().mixer().ChainGain("SFX"));
    EXPECT_FLOAT_EQ(null->SettingsOf(voice)->pitch, 1.5f);
    s->mute = true;
    // The listener volume goes to the device's master gain and is not multiplied into the voice,
    // so the two are checked apart.
    AudioListener::volume = 0.25f;
    world.Frames(1);
    EXPECT_FLOAT_EQ(null->SettingsOf(voice)->gain, 0);
    EXPECT_FLOAT_EQ(null->masterGain(), 0.25f);
    EXPECT_TRUE(s->isPlaying()) << "a muted source still plays";
}

TEST_F(AudioPlaybackTest, SpatialSourcesFadeWithDistanceAndPanToTheirSide) {
    GameObject* ears = GameObject::Create("ears");
    ears->AddComponent<AudioListener>();
    AudioSource* s = MakeSource("src", ToneClip("tone", 5));
    s->minDistance = 2;
    s->transform().SetPosition(Vector3{8, 0, 0});                        // 8 m to the listener's right
    EXPECT_FLOAT_EQ(s->effectiveGain(), audio().mixer().ChainGain(""));  // 2D: distance ignored
    s->spatialBlend = 1;
    // Beyond minDistance the gain falls as minDistance / distance, here 2 / 8 = 0.25.
    EXPECT_NEAR(s->effectiveGain(), audio().mixer().ChainGain("") * 2.0f / 8.0f, 1e-6);
    s->spatialBlend = 0.5f;
    // The blend mixes the plain gain with the faded one: 0.5 + 0.5 * 0.25 = 0.625 of the group's
    // gain.
    EXPECT_NEAR(s->effectiveGain(), audio().mixer().ChainGain("") * (0.5f + 0.5f * 0.25f), 1e-6);

    auto device = std::make_unique<NullAudioDevice>();
    NullAudioDevice* null = device.get();
    // A new device starts counting again, so the voice played below is number 1.
    audio().UseDevice(std::move(device));
    s->spatialBlend = 1;
    s->Play();
    world.Frames(1);
    ASSERT_NE(null->SettingsOf(1), nullptr);
    // The direction is seen from the listener: x is to its right and z straight ahead.
    EXPECT_NEAR(null->SettingsOf(1)->direction.x, 1, 1e-5);
    // Turn the listener to face the source: the sound is now straight ahead.
    ears->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    // The source has not moved; the frame works the direction out again from the listener's new
    // rotation.
    world.Frames(1);
    EXPECT_NEAR(null->SettingsOf(1)->direction.z, 1, 1e-5);
    EXPECT_NEAR(null->SettingsOf(1)->direction.x, 0, 1e-5);
}

TEST(AudioDeviceChoice, PbAudioNullForcesTheNullDeviceInTheWindowBuild) {
    ::setenv("PB_AUDIO", "null", 1);
    Log::SetEcho(false);
    EngineOptions options;
    options.headless = false;
    {
        // The variable has to be set before this constructor, which chooses the device. The inner
        // block destroys the engine before the variable is removed.
        Engine engine(options);
        EXPECT_TRUE(engine.System<AudioSystem>().device().isNull());
    }
    ::unsetenv("PB_AUDIO");
}

TEST(AudioDeviceChoice, TheWindowBuildOpensOpenAlOrFallsBackWithOneLogLine) {
    ::unsetenv("PB_AUDIO");
    Log::SetEcho(false);
    // Drops lines left by earlier tests, so the one line expected below can only come from this
    // engine.
    Log::Clear();
    EngineOptions options;
    options.headless = false;
    Engine engine(options);
    AudioSystem& audio = engine.System<AudioSystem>();
    auto log = Log::TakeNew();
    // Whether a sound device can be opened depends on the machine, so both results are accepted,
    // but falling back must be reported.
    if (audio.device().isNull()) {
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("null device"), std::string::npos) << log[0];
    } else {
        // Only the start of the name is compared, because what follows it may differ between
        // machines.
        EXPECT_EQ(audio.device().name().rfind("OpenAL Soft", 0), 0u) << audio.device().name();
    }
    // Either way sources work.
    GameObject* go = engine.NewGameObject("src");
    auto* s = go->AddComponent<AudioSource>();
    s->clip.asset = ToneClip("tone", 1);
    s->Play();
    // Two frames of a 1 s clip, so it must still be playing on either device.
    engine.StepFrames(2);
    EXPECT_TRUE(s->isPlaying());
}

}  // namespace
}  // namespace pb
