// The intro's video player: steps play at their times (camera moves, texts, fades, image frames,
// events), long frames land on the right end state, the time modes, looping and the end signals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/AnimTestRig.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/video/VideoPlayer.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

/// A caption and a fader, as the intro's canvas has them.
class IntroProbe : public Behaviour {
  public:
    std::string caption;
    std::string image;
    // White is where the tint fade starts, since its step in kIntro gives no "from"; the halfway
    // value of 0.5 rests on it.
    Color tint = Color::white;
    // Keeps the order of the calls as well as their number, so a test can tell that the cue came
    // before the end event.
    std::vector<std::string> calls;

    void IntroDone() { calls.push_back("IntroDone"); }
    void Cue(int n) { calls.push_back("Cue(" + std::to_string(n) + ")"); }

    // Steps and endEvent reach these members by name, so the strings must match the "field" and
    // "method" values in kIntro; a renamed entry would cut a step off from its member.
    static void Fields(Reflect<IntroProbe>& r) {
        r.Field("caption", &IntroProbe::caption)
            .Field("image", &IntroProbe::image)
            .Field("tint", &IntroProbe::tint)
            .Method("IntroDone", &IntroProbe::IntroDone)
            .Method("Cue", &IntroProbe::Cue);
    }
};

// "/IntroCamera" is an object at the scene root, "Caption" a child of the player's object, and an
// empty or absent target stands for the player's own object. The frames start at 1 s and run at 4
// a second, so egg0, egg1 and egg2 are due at 1, 1.25 and 1.5 s.
constexpr const char* kIntro = R"({
  "length": 4,
  "steps": [
    { "type": "move", "target": "/IntroCamera", "at": 0, "duration": 2,
      "from": { "p": [0, 1, -10], "r": [0, 0, 0] }, "to": { "p": [0, 3, -6], "r": [0, 90, 0] } },
    { "type": "text", "target": "Caption", "component": "IntroProbe", "field": "caption", "at": 0.5,
      "value": "The flock is coming" },
    { "type": "event", "at": 1, "method": "Cue", "int": 1 },
    { "type": "frames", "target": "Caption", "component": "IntroProbe", "field": "image", "at": 1,
      "fps": 4, "images": ["egg0", "egg1", "egg2"] },
    { "type": "text", "target": "Caption", "component": "IntroProbe", "field": "caption", "at": 2.5, "value": "" },
    { "type": "fade", "target": "", "component": "IntroProbe", "field": "tint", "at": 3, "duration": 1,
      "to": [0, 0, 0, 1] },
    { "type": "fade", "target": "/IntroCamera", "material": "_Color", "component": "TestRenderer", "at": 3,
      "duration": 1, "from": "#FFFFFF", "to": [1, 0, 0] }
  ]
})";

// Builds a scene that fits kIntro's targets: a camera at the root, and a screen that carries the
// player and a probe, with the caption below it. The tests start the player themselves and move it
// on either by frames through world or directly with Advance().
class VideoPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::RegisterAnimTestTypes();
        ComponentRegistry::Add<IntroProbe>("IntroProbe");
        std::string error;
        // The text is parsed directly, with no asset file on disk, which is why the clip's asset
        // and name are set by hand below.
        video = VideoClip::Parse("Intro", kIntro, "video/Intro.json", error);
        ASSERT_TRUE(video) << error;
        camera = GameObject::Create("IntroCamera");
        lens = camera->AddComponent<test::TestRenderer>();
        screen = GameObject::Create("IntroScreen");
        fader = screen->AddComponent<IntroProbe>();
        caption = GameObject::Create("Caption", &screen->transform())->AddComponent<IntroProbe>();
        player = screen->AddComponent<VideoPlayer>();
        player->clip.asset = video;
        player->clip.name = "Intro";
        player->endEvent = "IntroDone";
        // Reads isPlaying() inside the signal, because its value at that moment differs: false
        // when the video ends, true when it loops.
        player->loopPointReached = [this](VideoPlayer& p) {
            ++ends;
            playingAtEnd = p.isPlaying();
        };
    }

    // Declared first and so destroyed last. The raw pointers below refer to objects of the scene
    // and own nothing.
    test::TestWorld world;
    std::shared_ptr<const VideoClip> video;
    GameObject* camera = nullptr;
    test::TestRenderer* lens = nullptr;
    GameObject* screen = nullptr;
    IntroProbe* fader = nullptr;
    IntroProbe* caption = nullptr;
    VideoPlayer* player = nullptr;
    int ends = 0;
    // Starts as true, so the EXPECT_FALSE after a plain end can pass only if the signal really
    // came.
    bool playingAtEnd = true;
};

TEST_F(VideoPlayerTest, PlaysEveryStepAtItsTimeAndStopsAtTheEnd) {
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FLOAT_EQ(player->length(), 4.0f);
    EXPECT_FLOAT_EQ(camera->transform().localPosition().z, -10.0f);  // time-0 steps apply at once

    // Half of the 2 s move: the height is 1 + (3 - 1) / 2 = 2 and the turn 90 / 2 = 45 degrees.
    world.Seconds(1.0f);
    EXPECT_NEAR(player->time(), 1.0, 1e-4);
    EXPECT_NEAR(camera->transform().localPosition().y, 2.0f, 1e-3f);
    EXPECT_NEAR(camera->transform().localEulerAngles().y, 45.0f, 1e-2f);
    EXPECT_EQ(caption->caption, "The flock is coming");
    // The cue's step names no target, and the call arrives at the probe beside the player, not at
    // the caption's.
    EXPECT_EQ(fader->calls, (std::vector<std::string>{"Cue(1)"}));
    EXPECT_EQ(caption->image, "egg0");

    // The frames are now 0.5 s in, and 0.5 * 4 = 2 is the index of the last image.
    world.Seconds(0.5f);
    EXPECT_EQ(caption->image, "egg2");
    // At 3.5 s the text step of 2.5 s has written its empty value and both 1 s fades are half
    // done. One frame moves a fade by 1/60, about 0.017, so the bound of 0.02 allows for a frame
    // of drift.
    world.Seconds(2.0f);
    EXPECT_EQ(caption->caption, "");
    EXPECT_NEAR(camera->transform().localPosition().z, -6.0f, 1e-5f);
    EXPECT_NEAR(fader->tint.r, 0.5f, 0.02f);  // halfway through the fade to black
    EXPECT_NEAR(lens->material.GetColor("_Color").g, 0.5f, 0.02f);
    EXPECT_EQ(ends, 0);

    // 4.1 s overshoots the length, yet time must rest at exactly 4.0 and both colours at their end
    // values.
    world.Seconds(0.6f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 4.0);
    EXPECT_EQ(fader->tint, Color::black);
    EXPECT_EQ(lens->material.GetColor("_Color"), Color::red);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(playingAtEnd);
    EXPECT_EQ(fader->calls, (std::vector<std::string>{"Cue(1)", "IntroDone"}));
    // A finished player still sits in a running world; the end must not be signalled again.
    world.Seconds(1.0f);
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, OneLongStepLandsOnTheSameEndState) {
    player->Play();
    // One call jumps far past the 4 s length. The steps it crosses must still take effect in time
    // order, the caption's text of 0.5 s before the empty one of 2.5 s, and the cue must not be
    // skipped. The 96 s left over bring no second end.
    player->Advance(100.0);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(camera->transform().localPosition().y, 3.0f);
    EXPECT_EQ(caption->caption, "");  // the later text step wins
    EXPECT_EQ(caption->image, "egg2");
    EXPECT_EQ(fader->tint, Color::black);
    EXPECT_EQ(fader->calls, (std::vector<std::string>{"Cue(1)", "IntroDone"}));
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, UnscaledPlayerRunsWhileTimeIsFrozenAndAScaledOneWaits) {
    Time::SetTimeScale(0);
    player->Play();
    // 120 frames are 2 s at 60 a second, enough to show a player that ignored the time scale.
    world.Frames(120);
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
    // Set while the player is already playing, so it has to take effect without another Play().
    // 300 frames are 5 s, past the 4 s length.
    player->useUnscaledTime = true;
    world.Frames(300);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, LoopingVideoStartsOverAndSignalsEachLoop) {
    player->isLooping = true;
    player->Play();
    // This frame adds 1/60 s, so the Advance below ends at about 8.517 = 2 * 4 + 0.517: two ends,
    // and a third pass that is clearly past the text step at 0.5 s instead of right on it.
    world.Frames(1);
    player->Advance(8.5);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(playingAtEnd);
    EXPECT_NEAR(player->time(), 0.5 + 1.0 / 60, 1e-4);
    EXPECT_EQ(caption->caption, "The flock is coming");  // replayed on the third pass
}

TEST_F(VideoPlayerTest, PauseResumesAndStopRewinds) {
    player->Play();
    player->Advance(1.5);
    player->Pause();
    world.Frames(60);
    EXPECT_DOUBLE_EQ(player->time(), 1.5);
    // After a pause Play() goes on from 1.5 s; after the Stop() further down the same call begins
    // at 0.
    player->Play();
    player->Advance(0.5);
    EXPECT_DOUBLE_EQ(player->time(), 2.0);
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
    player->Play();
    // The camera had reached z = -6 by 2.0 s, so -10 shows that Play() applied the time-0 step
    // again, before any frame ran.
    EXPECT_FLOAT_EQ(camera->transform().localPosition().z, -10.0f);
}

TEST_F(VideoPlayerTest, PlayOnAwakeStartsAPlayerBuiltWithItsClip) {
    test::TempAssetRoot assets;
    // There is no "length" here, so the player has to find its end from the single step, within
    // the 0.5 s run below.
    assets.Write("video/Short.json",
                 R"({ "steps": [ { "type": "event", "at": 0.25, "method": "IntroDone" } ] })");
    GameObject* go = GameObject::Create("Auto");
    // Inactive while it is put together: activation is what starts the player, and the clip must
    // be in place by then.
    go->SetActive(false);
    auto* probe = go->AddComponent<IntroProbe>();
    auto* p = go->AddComponent<VideoPlayer>();
    std::string error;
    ASSERT_TRUE(p->clip.Set("Short", &error)) << error;
    go->SetActive(true);
    EXPECT_TRUE(p->isPlaying());
    world.Seconds(0.5f);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"IntroDone"}));
}

TEST_F(VideoPlayerTest, BrokenVideoFilesNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        // A part of the message, looked up with find(), so the words around it are free to change.
        const char* expected;
    };
    const Case cases[] = {
        {R"({ "steps": [ { "type": "zoom", "at": 0 } ] })",
         "video/Bad.json: steps[0].type: \"zoom\" is not a step type"},
        {R"({ "steps": [ { "type": "move", "at": 0, "to": { "p": [1, 2] } } ] })",
         "steps[0].to.p: expected a list of 3"},
        {R"({ "steps": [ { "type": "text", "at": 1, "value": "hi" } ] })", "steps[0].component: missing"},
        {R"({ "steps": [ { "type": "fade", "at": 0, "component": "X", "field": "c", "to": 5 } ] })",
         "steps[0].to: expected a colour"},
        {R"({ "steps": [ { "type": "frames", "at": 0, "component": "X", "field": "f", "images": [] } ] })",
         "steps[0].images: needs at least one image"},
        {R"({ "length": 1, "steps": [ { "type": "event", "at": 2, "method": "M" } ] })",
         "length: ends before"},
        {R"({ "steps": [] })", "a video needs steps or a \"length\" above 0"},
        {R"({ "steps": )", "video/Bad.json: not valid JSON"},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.text);
        // A new root for each case, gone at the end of the pass, so that one case's Bad.json is
        // not left for the next.
        test::TempAssetRoot assets;
        assets.Write("video/Bad.json", cs.text);
        std::string error;
        EXPECT_FALSE(Assets::Get<VideoClip>("Bad", &error));
        EXPECT_NE(error.find(cs.expected), std::string::npos) << error;
    }
}

TEST_F(VideoPlayerTest, MissingTargetsAreLoggedAndTheVideoStillEnds) {
    // Removed at once and not at the end of the frame, so the lookups of "/IntroCamera" find
    // nothing. camera and lens must not be used after this line.
    Engine::Current()->DestroyImmediate(camera);
    player->Play();
    player->Advance(5.0);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(caption->caption, "");
    int missing = 0;
    for (const std::string& l : world.TakeLog())
        missing += l.find("no object at \"/IntroCamera\"") != std::string::npos;
    EXPECT_EQ(missing, 2);  // the camera move and the camera tint
}

}  // namespace
}  // namespace pb
