// The boss arena's storm on its own: the first thunder 5 s after the fight starts, lightning and
// thunder each on their own random loop in game time (so a paused game pauses the storm), and one
// storm however often it is started.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "boss/BossEnvironmentController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

namespace pb::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A wait ends on the first frame at or after its time, so each wait may run one frame long.
constexpr float kLate = kFrame + 1e-3f;

/// What a storm did, in seconds of game time after its start.
struct StormLog {
    std::vector<float> flashOn, flashOff, flashLength;  ///< a flash's start, end and drawn length
    std::vector<float> thunder, thunderPitch;           ///< a roll's start and its pitch
};

/// A storm on its own: the sun's real animator and a thunder short enough that each roll shows
/// as a sound of its own.
class Storm {
  public:
    explicit Storm(std::uint64_t seed) : world(seed) {
        GameObject* sunObject = GameObject::Create("Sun");
        sun = sunObject->AddComponent<Animator>();
        EXPECT_TRUE(sun->controller.Set("BossSun"));
        GameObject* envObject = GameObject::Create("BossEnvironment");
        audio = envObject->AddComponent<AudioSource>();
        audio->playOnAwake = false;
        env = envObject->AddComponent<BossEnvironmentController>();
        env->EnvironmentAudio = audio;
        env->dLight = sun;
        EXPECT_TRUE(env->thunder1.Set("coinTick"));
        world.Frames(1);
    }
    void Start() {
        start = Time::time();
        env->BossEnviroManualStart();
    }
    /// Runs `seconds` of game time at the current time scale, or `frames` frames, noting each
    /// flash and each roll of thunder.
    void Run(float seconds) { RunFrames(static_cast<int>(std::lround(seconds / kFrame))); }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Frames(1);
            const float t = Time::time() - start;
            const bool flash = sun->GetBool(BossEnvironmentController::kLightningBool);
            if (flash && !flashing_) {
                log.flashOn.push_back(t);
                log.flashLength.push_back(env->randLength);
            }
            if (!flash && flashing_) log.flashOff.push_back(t);
            flashing_ = flash;
            const bool rolling = audio->isPlaying();
            if (rolling && !rolling_) {
                log.thunder.push_back(t);
                log.thunderPitch.push_back(audio->pitch);
            }
            rolling_ = rolling;
        }
    }

    TestWorld world;
    Animator* sun = nullptr;
    AudioSource* audio = nullptr;
    BossEnvironmentController* env = nullptr;
    float start = 0;
    StormLog log;

  private:
    bool flashing_ = false;
    bool rolling_ = false;
};

bool IsWhole(float seconds, float lateBy) {
    const float whole = std::floor(seconds + 1e-4f);
    return seconds - whole <= lateBy;
}

TEST(BossStormTest, TimingsOfTheFirstThunderTheFlashesAndTheRolls) {
    std::vector<float> firstFlashes;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Storm storm(seed);
        storm.Start();
        storm.Run(150);
        const StormLog& log = storm.log;
        // The first thunder: 5 s after the start, high (pitch 2.8).
        ASSERT_GE(log.thunder.size(), 5u);
        EXPECT_GE(log.thunder[0], 5.0f);
        EXPECT_LE(log.thunder[0], 5.0f + kLate);
        EXPECT_FLOAT_EQ(log.thunderPitch[0], 2.8f);
        // Then a roll every 4 to 21 whole seconds, at a pitch from 0.8 to 2.5.
        for (std::size_t i = 1; i < log.thunder.size(); ++i) {
            const float gap = log.thunder[i] - log.thunder[i - 1];
            EXPECT_GE(gap, 4.0f - 1e-3f);
            EXPECT_LE(gap, 21.0f + kLate);
            EXPECT_TRUE(IsWhole(gap, kLate)) << gap;
            EXPECT_GE(log.thunderPitch[i], 0.8f);
            EXPECT_LE(log.thunderPitch[i], 2.5f);
        }
        // The first flash between 7 and 21 s; each lasts its drawn 0.1 to 0.7 s; between two
        // flashes 2 to 16 whole seconds.
        ASSERT_GE(log.flashOn.size(), 5u);
        ASSERT_GE(log.flashOff.size(), log.flashOn.size() - 1);
        EXPECT_GE(log.flashOn[0], 7.0f);
        EXPECT_LE(log.flashOn[0], 21.0f + 2 * kLate);
        firstFlashes.push_back(log.flashOn[0]);
        for (std::size_t i = 0; i < log.flashOff.size(); ++i) {
            EXPECT_GE(log.flashLength[i], 0.1f);
            EXPECT_LE(log.flashLength[i], 0.7f);
            const float lasted = log.flashOff[i] - log.flashOn[i];
            EXPECT_GE(lasted, log.flashLength[i] - 1e-3f);
            EXPECT_LE(lasted, log.flashLength[i] + kLate);
            if (i + 1 < log.flashOn.size()) {
                const float gap = log.flashOn[i + 1] - log.flashOff[i];
                EXPECT_GE(gap, 2.0f - 1e-3f);
                EXPECT_LE(gap, 16.0f + kLate);
                EXPECT_TRUE(IsWhole(gap, kLate)) << gap;
            }
        }
    }
    // The draws really are random: the seeds do not all give the same first flash.
    EXPECT_NE(*std::min_element(firstFlashes.begin(), firstFlashes.end()),
              *std::max_element(firstFlashes.begin(), firstFlashes.end()));
}

TEST(BossStormTest, LightningAndThunderAreNotLinked) {
    int flashesWithoutThunder = 0, thunderWithoutFlash = 0;
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        Storm storm(seed);
        storm.Start();
        storm.Run(120);
        const StormLog& log = storm.log;
        auto near = [](const std::vector<float>& times, float t) {
            for (float other : times)
                if (other >= t - 2 && other <= t + 2) return true;
            return false;
        };
        for (float t : log.flashOn)
            flashesWithoutThunder += near(log.thunder, t) ? 0 : 1;
        for (float t : log.thunder)
            thunderWithoutFlash += near(log.flashOn, t) ? 0 : 1;
    }
    EXPECT_GT(flashesWithoutThunder, 0) << "a flash need not be followed by thunder";
    EXPECT_GT(thunderWithoutFlash, 0) << "and thunder rolls without a flash";
}

TEST(BossStormTest, TheSameSeedGivesTheSameStorm) {
    // One engine at a time: each storm runs in its own world, one after the other.
    auto run = [](std::uint64_t seed) {
        Storm storm(seed);
        storm.Start();
        storm.Run(90);
        return storm.log;
    };
    const StormLog a = run(11);
    const StormLog b = run(11);
    ASSERT_FALSE(a.flashOn.empty());
    EXPECT_EQ(a.flashOn, b.flashOn);
    EXPECT_EQ(a.flashLength, b.flashLength);
    EXPECT_EQ(a.thunder, b.thunder);
    EXPECT_EQ(a.thunderPitch, b.thunderPitch);
}

TEST(BossStormTest, NothingHappensBeforeTheFightStarts) {
    Storm storm(2);
    storm.Run(40);
    EXPECT_TRUE(storm.log.flashOn.empty());
    EXPECT_TRUE(storm.log.thunder.empty());
    EXPECT_FALSE(storm.env->Started());
}

TEST(BossStormTest, APausedGamePausesTheStorm) {
    Storm storm(3);
    storm.Start();
    storm.Run(3);
    // Ten seconds of real time at time scale 0: no thunder, no flash.
    Time::SetTimeScale(0);
    storm.RunFrames(600);
    EXPECT_TRUE(storm.log.thunder.empty());
    EXPECT_TRUE(storm.log.flashOn.empty());
    // Back to play, the first thunder comes after two more seconds of game time.
    Time::SetTimeScale(1);
    storm.Run(2.5f);
    ASSERT_EQ(storm.log.thunder.size(), 1u);
    EXPECT_NEAR(storm.log.thunder[0], 5.0f, kLate);

    // A flash caught by the pause stays lit until the game goes on.
    storm.Run(25);
    ASSERT_FALSE(storm.log.flashOn.empty());
    while (!storm.sun->GetBool(BossEnvironmentController::kLightningBool))
        storm.RunFrames(1);
    const std::size_t rolls = storm.log.thunder.size();
    Time::SetTimeScale(0);
    storm.RunFrames(300);
    EXPECT_TRUE(storm.sun->GetBool(BossEnvironmentController::kLightningBool));
    EXPECT_EQ(storm.log.thunder.size(), rolls);
    Time::SetTimeScale(1);
    storm.Run(storm.env->randLength + 2 * kFrame);
    EXPECT_FALSE(storm.sun->GetBool(BossEnvironmentController::kLightningBool));
}

TEST(BossStormTest, StartingAgainRestartsTheOneStorm) {
    Storm storm(4);
    storm.Start();
    storm.Run(3);
    storm.env->BossEnviroManualStart();  // 3 s in
    storm.Run(120);
    const StormLog& log = storm.log;
    ASSERT_GE(log.thunder.size(), 3u);
    EXPECT_NEAR(log.thunder[0], 8.0f, kLate) << "5 s after the second start; the first start's is gone";
    for (std::size_t i = 1; i < log.thunder.size(); ++i)
        EXPECT_GE(log.thunder[i] - log.thunder[i - 1], 4.0f - 1e-3f) << "one thunder loop, not two";
    for (std::size_t i = 0; i + 1 < log.flashOn.size(); ++i)
        EXPECT_GE(log.flashOn[i + 1] - log.flashOff[i], 2.0f - 1e-3f) << "one lightning loop, not two";
}

TEST(BossStormTest, TheThunderIsAnAudibleRollingSound) {
    std::string error;
    auto clip = Assets::Get<AudioClip>("thunder", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_GE(clip->length(), 2.0f);
    EXPECT_LE(clip->length(), 6.0f);
    EXPECT_GT(clip->rms(), 0.05f);
    EXPECT_LT(clip->peak(), 0.95f);
}

}  // namespace
}  // namespace pb::test
