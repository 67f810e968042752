// Broken clip and controller files: each gives a message naming the file, the JSON path and the
// fault, loads nothing, and never crashes; the shipped files are all clean.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/AnimTestRig.h"
#include "platform/video/VideoComponents.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

// world is a member, so it exists before SetUp registers the component types. SetUp runs again for
// each test, so registering the same types repeatedly in one process has to be harmless.
class AnimAssetErrorTest : public ::testing::Test {
  protected:
    void SetUp() override { test::RegisterAnimTestTypes(); }
    test::TestWorld world;
};

// A small clip that loads without fault. A controller case can refer to it as "Good", so that the
// error comes from the controller and not from its clip.
constexpr const char* kGoodClip = R"({ "length": 1, "tracks": [
    { "path": "Body", "property": "localPosition", "keys": [ { "time": 0, "value": [0, 0, 0] } ] } ] })";

TEST_F(AnimAssetErrorTest, BrokenClipsNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // expected is only a part of the message. Places count from 0, so tracks[0].keys[1].value is
    // the second key, whose two numbers are one short of the three needed. The event at 0.9 s is
    // refused because the clip ends at 0.5 s.
    const Case cases[] = {
        {R"({ "length": 1, "tracks": [ )", "anim/clips/Bad.json: not valid JSON"},
        {R"([1, 2])", "anim/clips/Bad.json: the top level must be one object"},
        {R"({ "tracks": [ { "path": "Body", "property": "localPosition",
             "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [1, 2] } ] } ] })",
         "anim/clips/Bad.json: tracks[0].keys[1].value: expected a list of 3 numbers"},
        {R"({ "length": 1, "tracks": [ { "property": "wobble", "keys": [ { "time": 0, "value": 1 } ] } ] })",
         "tracks[0].property: \"wobble\" is not an animatable property"},
        {R"({ "length": 1, "tracks": [ { "property": "localScale" } ] })", "tracks[0].keys: missing"},
        {R"({ "length": 1, "tracks": [ { "property": "active", "keys": [ { "time": 0, "value": [1, 2, 3] } ] } ] })",
         "tracks[0].keys[0].value: expected true/false (or 0/1)"},
        {R"({ "length": 1, "tracks": [ { "property": "localScale", "interpolation": "bouncy",
             "keys": [ { "time": 0, "value": [1, 1, 1] } ] } ] })",
         "tracks[0].interpolation: expected \"linear\", \"constant\" or \"smooth\""},
        {R"({ "length": 0.5, "events": [ { "time": 0.9, "method": "Late" } ] })",
         "lies after the clip's end"},
        {R"({ "length": 1, "events": [ { "time": 0.5, "method": "Pay", "int": 1, "string": "x" } ] })",
         "events[0]: an event takes at most one of"},
        {R"({ "length": 1, "events": [ { "time": 0.5 } ] })", "events[0].method: missing"},
        {R"({ "events": [] })", "the clip needs a length above 0 seconds"},
        {R"({ "length": 1, "lenght": 2 })", "anim/clips/Bad.json: lenght: unknown member"},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.text);
        // Built anew for each case: it points the asset root at an empty folder and forgets cached
        // clips, so "Bad" cannot be answered from an earlier case.
        test::TempAssetRoot assets;
        assets.Write("anim/clips/Bad.json", cs.text);
        std::string error;
        EXPECT_FALSE(Assets::Get<AnimationClip>("Bad", &error));
        EXPECT_NE(error.find(cs.expected), std::string::npos) << error;
    }
}

TEST_F(AnimAssetErrorTest, BrokenControllersNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // A condition is checked against its parameter's type: the int Hp may not use "true", and with
    // "less" it also needs a value. For a duplicate name the second state, states[1], gets the
    // blame.
    const Case cases[] = {
        {R"({ "states": [ { "name": "A", "clip": "Nope" } ] })",
         "anim/controllers/Bad.json: states[0].clip: clip \"Nope\" could not be loaded"},
        {R"({ "states": [ { "name": "A", "clip": "Good" } ], "defaultState": "B" })",
         "defaultState: no state named \"B\""},
        {R"({ "states": [] })", "states: a controller needs at least one state"},
        {R"({ "states": [ { "name": "A" }, { "name": "A" } ] })", "states[1].name: \"A\" is declared twice"},
        {R"({ "parameters": [ { "name": "P", "type": "string" } ], "states": [ { "name": "A" } ] })",
         "parameters[0].type: \"string\" is not a parameter type"},
        {R"({ "states": [ { "name": "A" } ],
             "transitions": [ { "from": "A", "to": "Z", "hasExitTime": true } ] })",
         "transitions[0].to: no state named \"Z\""},
        {R"({ "states": [ { "name": "A" } ],
             "transitions": [ { "from": "A", "to": "A", "conditions": [ { "param": "Ghost" } ] } ] })",
         "transitions[0].conditions[0].param: no parameter named \"Ghost\""},
        {R"({ "parameters": [ { "name": "Hp", "type": "int" } ], "states": [ { "name": "A" } ],
             "transitions": [ { "from": "A", "to": "A", "conditions": [ { "param": "Hp", "op": "true" } ] } ] })",
         "conditions[0].op: int \"Hp\" takes \"equals\", \"notEqual\", \"greater\" or \"less\""},
        {R"({ "parameters": [ { "name": "Hp", "type": "int" } ], "states": [ { "name": "A" } ],
             "transitions": [ { "from": "A", "to": "A", "conditions": [ { "param": "Hp", "op": "less" } ] } ] })",
         "conditions[0].value: missing"},
        {R"({ "states": [ { "name": "A" }, { "name": "B" } ], "transitions": [ { "from": "A", "to": "B" } ] })",
         "transitions[0]: needs conditions or an exit time"},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "exit", "exitTime": 0.5 } ] })",
         "transitions[0].exitTime: has no effect without \"hasExitTime\": true"},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.text);
        test::TempAssetRoot assets;
        // Only the defaultState case uses this clip; it must load there so that the missing state
        // "B" is what gets reported. "Nope" is never written, which is what the first case needs.
        assets.Write("anim/clips/Good.json", kGoodClip);
        assets.Write("anim/controllers/Bad.json", cs.text);
        std::string error;
        EXPECT_FALSE(Assets::Get<AnimatorController>("Bad", &error));
        EXPECT_NE(error.find(cs.expected), std::string::npos) << error;
    }
}

TEST_F(AnimAssetErrorTest, ControllerReportsEveryProblemAtOnceAndABrokenClipInside) {
    test::TempAssetRoot assets;
    assets.Write("anim/clips/Broken.json", R"({ "length": -1 })");
    // One text with three faults: the unknown member sped, a clip that fails to load, and a
    // transition from a state that does not exist.
    assets.Write("anim/controllers/Bad.json", R"({ "states": [ { "name": "A", "clip": "Broken", "sped": 2 } ],
        "transitions": [ { "from": "Q", "to": "A", "hasExitTime": true } ] })");
    std::string error;
    EXPECT_FALSE(Assets::Get<AnimatorController>("Bad", &error));
    // The three parts must be in the same message, so loading may not stop at the first fault, and
    // the clip's own message, with its file name, has to be carried into the controller's.
    for (const char* part : {"states[0].sped: unknown member",
                             "anim/clips/Broken.json: length:", "transitions[0].from: no state named \"Q\""})
        EXPECT_NE(error.find(part), std::string::npos) << part << "\n" << error;
}

TEST_F(AnimAssetErrorTest, AnimatorWithABrokenControllerLogsOnceAndKeepsRunning) {
    test::TempAssetRoot assets;
    assets.Write("anim/controllers/Bad.json", R"({ "states": [ { "name": "A", "clip": 3 } ] })");
    GameObject* go = GameObject::Create("Chicken");
    auto* animator = go->AddComponent<Animator>();
    // Only the name is set, with no error string to fill, so the test looks for the fault in the
    // log.
    animator->controller.name = "Bad";
    world.Frames(10);
    // Without a loaded controller there is no state "A" and no trigger "Die"; both calls must be
    // harmless, and the ten frames after them must not log the fault again.
    animator->Play("A");
    animator->SetTrigger("Die");
    world.Frames(10);
    EXPECT_EQ(animator->GetCurrentStateName(), "");
    int errors = 0;
    // The comparison adds 0 or 1 per line. A total of 0 would mean a silent failure, more than 1 a
    // repeated message.
    for (const std::string& l : world.TakeLog())
        errors += l.find("anim/controllers/Bad.json: states[0].clip: expected text") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

TEST_F(AnimAssetErrorTest, ShippedAnimationAssetsAreClean) {
    // No TempAssetRoot is made here, so the validators look at the real asset root.
    std::vector<std::string> problems = ValidateAnimationAssets();
    for (std::string& p : ValidateVideoAssets())
        problems.push_back(std::move(p));
    // front() is reached only when the check fails, and shows just the first problem.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace pb
