// Clip playback through an animator: every kind of track, interpolation, looping, and events —
// their arguments, their order, and that a long frame neither skips nor repeats one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/AnimTestRig.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

using test::ChickenRig;
using Calls = std::vector<std::string>;

// Checks clip playback by comparing a ChickenRig's transforms, material, fields and recorded calls
// with values worked out by hand. Most tests call Advance directly with a chosen step, so a pose
// belongs to an exact clip time and no engine frame passes; the test about frame numbers steps the
// world instead. Types are registered in SetUp before a rig exists, and tests with their own clips
// write the JSON first and then build the rig that names it. Problems with a clip are read from
// the world's log, not from return values.
class AnimationClipTest : public ::testing::Test {
  protected:
    void SetUp() override { test::RegisterAnimTestTypes(); }
    // Built before SetUp runs and destroyed after the test body, so it outlives the rigs, which
    // are locals of the tests.
    test::TestWorld world;
};

TEST_F(AnimationClipTest, TracksMoveTurnScaleShowTintAndDriveFields) {
    ChickenRig c("TestTracks");
    Transform& body = c.body->transform();
    const Color start = {1, 0, 0, 1};
    const Color end = {0, 0, 1, 128.0f / 255.0f};

    // The clip is 1 s long, so this is a quarter of the way: x is a quarter of 2 and the turn a
    // quarter of 90 degrees.
    c.animator->Advance(0.25f);
    EXPECT_NEAR(body.localPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(body.localPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(body.localEulerAngles().y, 22.5f, 1e-3f);
    EXPECT_FALSE(c.feathers->activeSelf());
    EXPECT_NEAR(c.root->transform().localScale().x, 1.3125f, 1e-5f);  // smooth: 1 + 2 * smoothstep(0.25)
    EXPECT_EQ(c.renderer->material.GetColor("_Color"), Color::Lerp(start, end, 0.25f));
    EXPECT_FLOAT_EQ(c.bodyProbe->glow, 0.0f);  // constant until the key at 0.5

    c.animator->Advance(0.5f);
    EXPECT_NEAR(body.localPosition().x, 1.5f, 1e-5f);
    EXPECT_NEAR(body.localEulerAngles().y, 67.5f, 1e-3f);
    EXPECT_TRUE(c.feathers->activeSelf());
    // At 0.75 s smoothstep gives 3 * 0.5625 - 2 * 0.421875 = 0.84375, so the scale is 1 + 2 *
    // 0.84375.
    EXPECT_NEAR(c.root->transform().localScale().x, 2.6875f, 1e-5f);
    EXPECT_NEAR(c.bodyProbe->glow, 7.5f, 1e-5f);  // linear from 5 to 10

    c.animator->Advance(1.0f);  // past the end of a clip that does not loop: holds the last keys
    EXPECT_FLOAT_EQ(body.localPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(body.localPosition().y, 4.0f);
    EXPECT_EQ(c.renderer->material.GetColor("_Color"), end);
    EXPECT_FLOAT_EQ(c.bodyProbe->glow, 10.0f);
    // The pose is clamped at the end but the time is not: 0.25 + 0.5 + 1.0 s of a 1 s clip.
    EXPECT_FLOAT_EQ(c.animator->normalizedTime(), 1.75f);

    // Holding still writes nothing, so transform watchers (physics, rendering) are not woken.
    const unsigned changes = body.changeCount();
    const unsigned version = c.renderer->material.version();
    // Time goes on from 1.75 to 2.25, both past the end, so the pose is the same and neither
    // counter may move.
    c.animator->Advance(0.5f);
    EXPECT_EQ(body.changeCount(), changes);
    EXPECT_EQ(c.renderer->material.version(), version);
}

TEST_F(AnimationClipTest, LoopingClipStartsOverAndKeepsCountingLoops) {
    ChickenRig c("TestEvents");  // a 1 s loop moving the object from x = 0 to 1
    c.animator->Advance(0.25f);
    EXPECT_NEAR(c.root->transform().localPosition().x, 0.25f, 1e-5f);
    // The total is 1.25 s: the pose uses the remainder 0.25, while normalizedTime keeps the whole
    // loop in front of it.
    c.animator->Advance(1.0f);
    EXPECT_NEAR(c.root->transform().localPosition().x, 0.25f, 1e-5f);
    EXPECT_NEAR(c.animator->normalizedTime(), 1.25f, 1e-5f);
}

TEST_F(AnimationClipTest, EventsCallReflectedMethodsWithTheirArgumentsOnTheirFrames) {
    ChickenRig c("TestEvents");
    // 66 frames of 1/60 s are 1.1 s. An event fires on the frame whose step reaches it: 0.1 s is
    // frame 6, and frame 60 ends at 1.0 s, which is already time 0 of the second loop. The Ping at
    // time 0 fires on the very first frame.
    world.Frames(66);
    EXPECT_EQ(c.probe->calls, (Calls{"Ping()@1", "TakeInt(7)@6", "TakeFloat(2.5)@12", "TakeString(boom)@18",
                                     "Ping()@60", "TakeInt(7)@66"}));
    EXPECT_TRUE(c.bodyProbe->calls.empty());  // events go to the animator's own object only
}

TEST_F(AnimationClipTest, LongFrameFiresEveryEventItPassesOncePerLoopInOrder) {
    ChickenRig c("TestEvents");
    // The step covers the loops starting at 0, 1 and 2 s, and the last event of a loop is at 0.3
    // s, so the half loop at the end also fires all four. The calls are tagged @0 because Advance
    // is called without stepping the world.
    c.animator->Advance(2.5f);
    const Calls loop = {"Ping()@0", "TakeInt(7)@0", "TakeFloat(2.5)@0", "TakeString(boom)@0"};
    Calls expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), loop.begin(), loop.end());
    EXPECT_EQ(c.probe->calls, expected);
    // Events come after the frame's pose: every handler saw the object at the end of the frame.
    for (float x : c.probe->xAtCall)
        EXPECT_NEAR(x, 0.5f, 1e-5f);

    c.probe->calls.clear();
    c.animator->Advance(0.5f);  // 2.5 → 3.0: the next loop's Ping only
    EXPECT_EQ(c.probe->calls, (Calls{"Ping()@0"}));
}

TEST_F(AnimationClipTest, EventsThatFitNoMethodAreLoggedOnceAndSkipped) {
    // Has to be in place, with its files written, before the rig below asks for the controller.
    test::TempAssetRoot assets;
    // Four events that cannot be called (no such method, a string for an int, too few arguments, a
    // float for an int) and a last one that can, which shows that a bad event does not stop those
    // after it.
    assets.Write("anim/clips/Odd.json", R"({ "loop": true, "length": 0.5, "events": [
        { "time": 0.1, "method": "NobodyHasThis" },
        { "time": 0.2, "method": "TakeInt", "string": "seven" },
        { "time": 0.3, "method": "TwoArgs", "int": 1 },
        { "time": 0.35, "method": "TakeInt", "float": 2.5 },
        { "time": 0.4, "method": "TakeFloat", "int": 3 } ] })");
    assets.Write("anim/controllers/Odd.json", R"({ "states": [ { "name": "S", "clip": "Odd" } ] })");
    ChickenRig c("Odd");
    // With loops of 0.5 s the good event is reached at 0.4 and 0.9 s but not at 1.4. The first bad
    // one is passed three times, at 0.1, 0.6 and 1.1 s, and still may log only one line.
    c.animator->Advance(1.2f);                                                   // two loops and a bit
    EXPECT_EQ(c.probe->calls, (Calls{"TakeFloat(3.0)@0", "TakeFloat(3.0)@0"}));  // an int fits a float
    // Taken once and kept, because TakeLog hands over each line a single time and four counts are
    // made on it.
    const auto log = world.TakeLog();
    auto count = [&](const std::string& text) {
        int n = 0;
        // The comparison adds 0 or 1, so a line counts once however often the text occurs in it.
        for (const std::string& l : log)
            n += l.find(text) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("\"NobodyHasThis\": no component on the object has a reflected method"), 1);
    EXPECT_EQ(count("AnimProbe.TakeInt takes int, which the event's argument (string) does not fit"), 1);
    EXPECT_EQ(count("AnimProbe.TakeInt takes int, which the event's argument (float) does not fit"), 1)
        << "a float is not cut down to a whole number";
    EXPECT_EQ(count("AnimProbe.TwoArgs takes 2 arguments"), 1);
}

TEST_F(AnimationClipTest, MaterialTracksReachTheGamesOwnRenderers) {
    test::TempAssetRoot assets;
    assets.Write("anim/clips/Flash.json", R"({ "length": 0.2, "tracks": [
        { "path": "Body", "property": "material._EmissionColor",
          "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.2, "value": [4, 2, 0] } ] } ] })");
    assets.Write("anim/controllers/Flash.json", R"({ "states": [ { "name": "Flash", "clip": "Flash" } ] })");
    ChickenRig c("Flash");
    auto* mesh = c.body->AddComponent<MeshRenderer>();  // found as "Renderer", the default
    // Halfway between the two keys: [4, 2, 0] becomes 2, 1, 0. The keys give three numbers, and
    // alpha comes out as 1.
    c.animator->Advance(0.1f);
    EXPECT_TRUE(mesh->hasOwnMaterial());
    EXPECT_EQ(mesh->sharedMaterial().GetColor("_EmissionColor"), (Color{2, 1, 0, 1}));
}

TEST_F(AnimationClipTest, MissingTrackTargetsAreLoggedAndTheRestStillPlays) {
    ChickenRig c("TestTracks");
    // Both targets are gone before the first Advance, one as a component and one as a whole
    // object, so the two kinds of message are both needed.
    Engine::Current()->DestroyImmediate(c.renderer);
    Engine::Current()->DestroyImmediate(c.feathers);
    c.animator->Advance(0.5f);
    EXPECT_NEAR(c.body->transform().localPosition().x, 1.0f, 1e-5f);
    const auto log = world.TakeLog();
    int missing = 0;
    for (const std::string& l : log)
        missing += l.find("no object at \"Body/Feathers\"") != std::string::npos ||
                   l.find("/Chicken/Body has no TestRenderer") != std::string::npos;
    // One line for each missing target: fewer means a silent failure, more means repeated logging.
    EXPECT_EQ(missing, 2);
}

}  // namespace
}  // namespace pb
