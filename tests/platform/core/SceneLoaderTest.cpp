// Scene and template files: building, references, templates with overrides, and every kind of
// broken file (a button or clip event naming a call that cannot be made included) failing cleanly
// with file, JSON path and field named.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

// Writes small JSON scenes, parts, templates, clips and controllers into a test folder, then loads
// or validates them and checks the resulting objects or the reported problems. WaveRecord, Holder
// and Needy are the targets: their Fields tables define which JSON names exist and what they
// accept. The fixture must point AssetPaths at its folder before a file is read, and it forgets
// loaded assets because tests reuse names with different content. Load returns the list of
// problems, empty on success, while ValidateFile and ValidateAll also check what the game needs
// from a finished scene.
struct WaveRecord {
    std::string name;
    int count = 0;
    float betweenLower = 0;
    static void Fields(Reflect<WaveRecord>& r) {
        r.Field("name", &WaveRecord::name)
            .Field("count", &WaveRecord::count)
            .Field("betweenLower", &WaveRecord::betweenLower);
    }
};

// Gives the loader one field of each shape to fill: numbers, a flag, a vector, a list of records,
// object and component references, a list of references and an asset name. Add is the method that
// the button, slider and clip event cases try to call.
class Holder : public Behaviour {
  public:
    int number = 0;
    float speed = 1;
    bool flag = false;
    Vector3 offset;
    std::vector<WaveRecord> waves;
    Ref<GameObject> target;
    Ref<Holder> peer;
    std::vector<Ref<GameObject>> points;
    AssetRef<Template> spawn;
    int awakeNumber = -1;  // what Awake saw: fields are set before any hook runs
    bool peerSeenInAwake = false;

    // Copies what is already set into two members that Fields does not list, so a file cannot
    // write them and they show only the state at the time of Awake.
    void Awake() override {
        awakeNumber = number;
        peerSeenInAwake = static_cast<bool>(peer);
    }
    // The int parameter is what the call cases test against: a button's text "1" fits it, while
    // "seven", a slider's float and a clip event's string do not.
    void Add(int by) { number += by; }
    static void Fields(Reflect<Holder>& r) {
        r.Field("number", &Holder::number)
            .Field("speed", &Holder::speed)
            .Field("flag", &Holder::flag)
            .Field("offset", &Holder::offset)
            .Field("waves", &Holder::waves)
            .Field("target", &Holder::target)
            .Field("peer", &Holder::peer)
            .Field("points", &Holder::points)
            .Field("spawn", &Holder::spawn)
            .Method("Add", &Holder::Add);
    }
};

/// Links its game code needs in every level, and a trigger it sets on an animator that may be missing.
class Needy : public Behaviour {
  public:
    Ref<GameObject> target;
    AssetRef<Template> spawn;
    Ref<Animator> anim;
    // Needed and Triggers qualify the field named just before them, so their place in the chain
    // matters. They bind validation only, and a plain load ignores them. anim is not marked
    // Needed, so it may stay empty without a report.
    static void Fields(Reflect<Needy>& r) {
        r.Field("target", &Needy::target)
            .Needed()
            .Field("spawn", &Needy::spawn)
            .Needed()
            .Field("anim", &Needy::anim)
            .Triggers({"Go"});
    }
};

class SceneLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ComponentRegistry::Add<Holder>("Holder");
        ComponentRegistry::Add<Needy>("Needy");
        root_ = world.dataDir() / "assets";
        // Write does not create folders or check its stream, so without these a file would
        // silently not be written.
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "templates");
        AssetPaths::SetRoot(root_);
        // Tests write different templates under one name, Chick for instance, so those loaded
        // earlier must go for this test's files to be read.
        Assets::Forget<Template>();
    }
    void TearDown() override {
        // The root is global state; it is cleared so that it does not keep pointing at this test's
        // folder.
        AssetPaths::SetRoot({});
        Assets::Forget<Template>();
        Assets::Forget<AnimationClip>();
        Assets::Forget<AnimatorController>();
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next load. An existing file is replaced, which the loop over broken scenes relies on.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
    /// The template Needy spawns and controllers for its trigger "Go": one without it, one where no
    /// transition reacts, one where it leads to an empty state, and one where it plays a clip.
    void WriteTriggerFixtures() {
        std::filesystem::create_directories(root_ / "anim/clips");
        std::filesystem::create_directories(root_ / "anim/controllers");
        Write("templates/Chick.json", R"({"name": "Chick"})");
        Write("anim/clips/Pop.json", R"({"length": 0.5, "tracks": [{"path": "", "property": "localScale",
          "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 2, 2]}]}]})");
        // Shared inner part of three controllers, without the outer braces so that transitions can
        // be appended: the trigger "Go", a state S that has a clip and a state Empty that has
        // none.
        const std::string go = R"("parameters": [{"name": "Go", "type": "trigger"}], "states": [
          {"name": "S", "clip": "Pop"}, {"name": "Empty"}])";
        // Has no parameters at all, so "Go" is unknown to it.
        Write("anim/controllers/Plain.json", R"({"states": [{"name": "S", "clip": "Pop"}]})");
        // Declares "Go" but has no transitions, so nothing reacts to it.
        Write("anim/controllers/Deaf.json", "{" + go + "}");
        // Reacts to "Go" from whatever state it is in, but the only target is the state without a
        // clip.
        Write("anim/controllers/Mute.json",
              "{" + go +
                  R"(, "transitions": [{"from": "any", "to": "Empty", "conditions": [{"param": "Go"}]}]})");
        // Its first transition also leads to Empty; the second one, back to S and its clip, is
        // what makes this controller pass.
        Write("anim/controllers/Heard.json",
              "{" + go + R"(, "transitions": [{"from": "S", "to": "Empty", "conditions": [{"param": "Go"}]},
                {"from": "Empty", "to": "S", "conditions": [{"param": "Go"}]}]})");
    }
    // Loads inside the call, unlike RequestSceneLoad, so a test can check the scene right away. An
    // empty result means success.
    std::vector<std::string> Load(const std::string& name) {
        std::vector<std::string> problems;
        SceneLoader::LoadNow(world.engine(), name, &problems);
        return problems;
    }

    test::TestWorld world;
    std::filesystem::path root_;
};

TEST_F(SceneLoaderTest, BuildsObjectsFieldsAndReferencesBeforeAnyHookRuns) {
    // The Controller refers to objects listed after it, so references can be resolved only once
    // the whole scene is built. "/Other:Holder" names a component on an object found from the
    // root, and "." in ".:Holder" is the object itself.
    Write("scenes/Arena.json", R"({"name": "Arena", "objects": [
      {"name": "Controller", "tag": "GameController", "transform": {"p": [1, 2, 3], "r": [0, 90, 0]},
       "components": [{"type": "Holder", "number": 7, "speed": 2.5, "flag": true, "offset": [0, 1, 0],
                       "waves": [{"name": "A", "count": 3, "betweenLower": 0.15}, {"name": "B", "count": 7}],
                       "target": "/Points/P2", "peer": "/Other:Holder", "points": ["/Points/P1", "/Points/P2"]}]},
      {"name": "Other", "components": [{"type": "Holder", "peer": ".:Holder"}]},
      {"name": "Points", "active": false, "children": [{"name": "P1"}, {"name": "P2", "transform": {"p": [5, 0, 0]}}]}
    ]})");
    ASSERT_TRUE(Load("Arena").empty());
    GameObject* c = GameObject::FindWithTag("GameController");
    ASSERT_NE(c, nullptr);
    auto* h = c->GetComponent<Holder>();
    EXPECT_EQ(h->awakeNumber, 7);
    EXPECT_TRUE(h->peerSeenInAwake) << "references resolve before Awake";
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_TRUE(h->flag);
    ASSERT_EQ(h->waves.size(), 2u);
    // Record B leaves out betweenLower, which is accepted: a field absent from the file is no
    // error.
    EXPECT_EQ(h->waves[1].count, 7);
    EXPECT_FLOAT_EQ(h->waves[0].betweenLower, 0.15f);
    ASSERT_TRUE(h->target);
    EXPECT_EQ(h->target->name, "P2") << "references reach inactive objects";
    EXPECT_FALSE(h->target->activeInHierarchy());
    ASSERT_EQ(h->points.size(), 2u);
    EXPECT_EQ(h->peer->gameObject()->name, "Other");
    EXPECT_TRUE((c->transform().position() == Vector3{1, 2, 3}));
    // A turn of 90 degrees about y takes forward (0, 0, 1) to right (1, 0, 0).
    EXPECT_TRUE((c->transform().forward() == Vector3::right));
    EXPECT_EQ(world.engine().sceneName(), "Arena");
}

TEST_F(SceneLoaderTest, TemplatesNestTakeOverridesAndResolveTheirOwnPaths) {
    // "Head" has no leading slash, so it is looked up from the object that holds the reference and
    // not from the scene's roots.
    Write("templates/Chick.json", R"({"name": "Chick", "tag": "Enemy", "components": [{"type": "Holder",
      "number": 1, "target": "Head"}], "children": [{"name": "Head", "components": [{"type": "Holder", "number": 2}]}]})");
    // Keys under "set" read path:Component.field. "Head:Holder.number" reaches the child, and an
    // empty path, as in ":Holder.spawn", means the copy's own root object.
    Write("templates/Flock.json", R"({"name": "Flock", "children": [{"template": "Chick", "name": "First"},
      {"template": "Chick", "name": "Second", "set": {"Head:Holder.number": 5, ":Holder.spawn": "Chick"}}]})");
    Write("scenes/Farm.json", R"({"objects": [{"template": "Flock", "transform": {"p": [0, 0, 4]}}]})");
    ASSERT_TRUE(Load("Farm").empty());
    GameObject* second = GameObject::Find("/Flock/Second");
    ASSERT_NE(second, nullptr);
    auto* h = second->GetComponent<Holder>();
    // Both copies have a Head, so comparing the parent proves that Second did not link to First's.
    EXPECT_EQ(h->target->transform().parent(), &second->transform())
        << "a template's paths start at its own copy";
    EXPECT_EQ(second->transform().Find("Head")->gameObject().GetComponent<Holder>()->number, 5);
    // The override on Second leaves its sibling at the template's own value.
    EXPECT_EQ(GameObject::Find("/Flock/First/Head")->GetComponent<Holder>()->number, 2);
    ASSERT_TRUE(h->spawn);

    // Builds from the Chick template itself, which the overrides inside Flock have not altered:
    // number is still 1.
    GameObject* made = SceneLoader::Instantiate(*h->spawn.get(), Vector3{3, 0, 0}, Quaternion::identity);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetComponent<Holder>()->awakeNumber, 1) << "Awake ran inside Instantiate";
    EXPECT_EQ(made->GetComponent<Holder>()->target->name, "Head");
    // First, Second and the new copy carry the tag; their Head children do not, which makes three.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 3u);
}

TEST_F(SceneLoaderTest, BrokenFilesFailWholeAndNameFilePathAndField) {
    struct Case {
        const char* what;
        std::string scene;
        const char* expected;        // a piece of the message
        bool onlyValidated = false;  // loads as it is; --validate-assets finds the problem
    };
    // A Needy with its fields as given and four animators below it to point `anim` at.
    auto needy = [](const char* fields) {
        // Each animator's object bears its controller's name, so a case picks one with a path from
        // N such as "Deaf:Animator".
        std::string animators;
        for (const char* c : {"Plain", "Deaf", "Mute", "Heard"})
            animators += std::string(animators.empty() ? "" : ", ") + R"({"name": ")" + c +
                         R"(", "components": [{"type": "Animator", "controller": ")" + c + R"("}]})";
        // The given fields are spliced in as raw JSON after "type", so they must be
        // comma-separated without a trailing comma.
        return std::string(R"({"objects": [{"name": "N", "components": [{"type": "Needy", )") + fields +
               R"(}], "children": [)" + animators + "]}]}";
    };
    // Each expected text is matched as a substring, so some entries pin the whole message from the
    // file name on and others just its end. Places are given by index with the component type
    // beside it, as in objects[0].components[0] (Holder).number. The out-of-range case uses
    // 4294967296, which is 2 to the power 32 and does not fit a 32-bit int.
    const Case cases[] = {
        {"not JSON", R"({"objects": [)", "not valid JSON"},
        {"wrong field type",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder", "number": "seven"}]}]})",
         "scenes/Broken.json: objects[0].components[0] (Holder).number: expected a whole number, got text"},
        {"unknown component", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
         "objects[0].components[0].type: unknown component \"Nope\""},
        {"unknown field", R"({"objects": [{"components": [{"type": "Holder", "numbr": 1}]}]})",
         "(Holder).numbr: no such field on Holder"},
        {"dangling reference", R"({"objects": [{"components": [{"type": "Holder", "target": "/Missing"}]}]})",
         "(Holder).target: no object at \"/Missing\""},
        {"wrong component in reference",
         R"({"objects": [{"name": "A"}, {"components": [{"type": "Holder", "peer": "/A:Holder"}]}]})",
         "(Holder).peer: \"/A\" has no Holder"},
        {"missing template", R"({"objects": [{"template": "Ghost"}]})",
         "objects[0].template: template \"Ghost\" not found"},
        {"unknown member", R"({"objects": [{"nmae": "A"}]})", "objects[0].nmae: unknown member"},
        {"bad list element",
         R"({"objects": [{"components": [{"type": "Holder", "waves": [{"count": 1.5}]}]}]})",
         "objects[0].components[0] (Holder).waves[0].count: expected a whole number, got a number"},
        {"int out of range", R"({"objects": [{"components": [{"type": "Holder", "number": 4294967296}]}]})",
         "whole number out of range"},
        {"missing part", R"({"objects": [{"part": "Ghost"}]})", "objects[0].part: part \"Ghost\": "},
        {"part entry with more", R"({"objects": [{"part": "Rig", "name": "X"}]})",
         "objects[0]: a part entry is {\"part\": \"Name\"} and nothing else"},
        {"broken part", R"({"objects": [{"part": "Bad"}]})",
         "scenes/parts/Bad.json: objects[0].components[0].type: unknown component \"Nope\""},
        {"part containing itself", R"({"objects": [{"part": "Loop"}]})", "parts nest too deeply"},
        {"button argument of the wrong kind",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder"}]}, {"components": [{"type": "Button",
            "onClick": [{"target": "/A", "method": "Holder.Add", "argument": "1"},
                        {"target": "/A", "method": "Holder.Add", "argument": "seven"}]}]}]})",
         "scenes/Broken.json: objects[1].components[0] (Button).onClick[1]: argument 1 (\"seven\") should be "
         "int"},
        {"button naming no method",
         R"({"objects": [{"name": "A"}, {"components": [{"type": "Button",
            "onPointerUp": [{"target": "/A", "method": "Holder.Add"}]}]}]})",
         "objects[1].components[0] (Button).onPointerUp[0]: /A has no component Holder"},
        {"slider value for a whole-number method",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder"}]}, {"components": [{"type": "Slider",
            "onValueChanged": [{"target": "/A", "method": "Holder.Add"}]}]}]})",
         "(Slider).onValueChanged[0]: the method takes int and the event gives float"},
        {"clip event argument of the wrong kind",
         R"({"objects": [{"components": [{"type": "Holder"}, {"type": "Animator", "controller": "Pay"}]}]})",
         "objects[0].components[1] (Animator).controller: clip \"Pay\" event \"Add\": Holder.Add takes int, "
         "which the event's argument (string) does not fit"},
        {"needed object left empty", needy(R"("spawn": "Chick", "anim": "Heard:Animator")"),
         "scenes/Broken.json: objects[0].components[0] (Needy).target: left empty on /N, but the game needs "
         "an "
         "object here",
         true},
        {"needed asset left empty", needy(R"("target": ".")"),
         "(Needy).spawn: left empty on /N, but the game needs an asset name (Template) here", true},
        {"trigger the controller does not have",
         needy(R"("target": ".", "spawn": "Chick", "anim": "Plain:Animator")"),
         "(Needy).anim: the game sets trigger \"Go\" on the Animator of /N/Plain, but controller \"Plain\" "
         "has no "
         "trigger of that name",
         true},
        {"trigger no transition reacts to",
         needy(R"("target": ".", "spawn": "Chick", "anim": "Deaf:Animator")"),
         "(Needy).anim: the game sets trigger \"Go\" on the Animator of /N/Deaf, but no transition of "
         "controller "
         "\"Deaf\" reacts to it",
         true},
        {"trigger that plays no clip", needy(R"("target": ".", "spawn": "Chick", "anim": "Mute:Animator")"),
         "every transition of controller \"Mute\" on it leads to a state without a clip", true},
    };
    // The part cases need these files: Rig is sound, Bad holds an unknown component and Loop
    // includes itself. Ghost is deliberately not written.
    std::filesystem::create_directories(root_ / "scenes/parts");
    Write("scenes/parts/Rig.json", R"({"objects": [{"name": "R"}]})");
    Write("scenes/parts/Bad.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    Write("scenes/parts/Loop.json", R"({"objects": [{"part": "Loop"}]})");
    std::filesystem::create_directories(root_ / "anim/clips");
    std::filesystem::create_directories(root_ / "anim/controllers");
    // The event names only the method; the Holder beside the Animator in the case supplies it. The
    // misfit is therefore found by following the scene's animator to its controller and on to the
    // clip.
    Write("anim/clips/Pay.json",
          R"({"length": 1, "events": [{"time": 0.5, "method": "Add", "string": "x"}]})");
    Write("anim/controllers/Pay.json", R"({"states": [{"name": "S", "clip": "Pay"}]})");
    WriteTriggerFixtures();
    // Survivor is the witness: a failed load must leave it as the only root object.
    Write("scenes/Good.json", R"({"objects": [{"name": "Survivor"}]})");
    ASSERT_TRUE(Load("Good").empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("scenes/Broken.json", c.scene);
        auto problems =
            c.onlyValidated ? SceneLoader::ValidateFile(root_ / "scenes/Broken.json") : Load("Broken");
        // Stops the whole test on an empty list, since the failure message below reads the first
        // problem.
        ASSERT_FALSE(problems.empty());
        bool found = false;
        // The expected text may be in any of the reported problems, not just the first.
        for (auto& p : problems)
            found = found || p.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << problems.front();
        if (c.onlyValidated) {
            EXPECT_TRUE(Load("Broken").empty()) << "loading is not held to it";
            // The case has just loaded successfully and replaced the scene, so Survivor is brought
            // back for the cases that follow.
            ASSERT_TRUE(Load("Good").empty());
            continue;
        }
        EXPECT_EQ(world.engine().sceneName(), "Good") << "the old scene stays";
        EXPECT_NE(GameObject::Find("Survivor"), nullptr);
        // Survivor accounts for the one root, so objects left from a half-built scene would raise
        // the count.
        EXPECT_EQ(world.engine().roots().size(), 1u) << "nothing of the broken file is left";
    }
}

TEST_F(SceneLoaderTest, APartAddsItsRootsInPlaceAndLinksAcrossTheWholeScene) {
    std::filesystem::create_directories(root_ / "scenes/parts");
    // The part links to /Arena, which exists only in the scene that includes it, and the scene
    // links back to the part's /Camera. Neither resolves until both are in one tree. The extra
    // "note" member at the top of the file is accepted.
    Write("scenes/parts/Rig.json", R"({"note": "shared", "objects": [
      {"name": "Camera", "components": [{"type": "Holder", "target": "/Hud", "peer": "/Arena:Holder"}]},
      {"name": "Hud"}]})");
    Write("scenes/Level.json", R"({"objects": [{"name": "Arena", "components": [{"type": "Holder",
      "target": "/Camera"}]}, {"part": "Rig"}, {"name": "Last"}]})");
    ASSERT_TRUE(Load("Level").empty());
    std::vector<std::string> names;
    for (GameObject* r : world.engine().roots())
        names.push_back(r->name);
    // The part's roots take the place of its entry, between Arena and Last, and no object named
    // Rig is added around them.
    EXPECT_EQ(names, (std::vector<std::string>{"Arena", "Camera", "Hud", "Last"}));
    auto* camera = GameObject::Find("/Camera")->GetComponent<Holder>();
    EXPECT_EQ(camera->target.get(), GameObject::Find("/Hud"));
    EXPECT_EQ(camera->peer.get(), GameObject::Find("/Arena")->GetComponent<Holder>());
    EXPECT_EQ(GameObject::Find("/Arena")->GetComponent<Holder>()->target.get(), GameObject::Find("/Camera"));
}

TEST_F(SceneLoaderTest, ATemplateThatContainsItselfIsReportedNotRecursedForever) {
    // The template lists itself as its own child, so expanding it would never end without a limit
    // on depth.
    Write("templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    Write("scenes/Loopy.json", R"({"objects": [{"template": "Loop"}]})");
    auto problems = Load("Loopy");
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("nest too deeply"), std::string::npos);
}

TEST_F(SceneLoaderTest, ValidateAllListsEveryProblemInEveryFile) {
    Write("scenes/Ok.json", R"({"objects": [{"name": "A"}]})");
    // Two faults in one component: both must be reported, so checking goes on after the first.
    Write("scenes/Bad.json",
          R"({"objects": [{"components": [{"type": "Holder", "number": true, "speed": "x"}]}]})");
    Write("templates/BadT.json", R"({"components": [{"type": "Missing"}]})");
    auto problems = SceneLoader::ValidateAll();
    // One problem from the template and two from Bad.json; Ok.json adds none. The template's comes
    // first, so templates are checked ahead of scenes.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("templates/BadT.json"), std::string::npos);
    EXPECT_NE(problems[1].find("scenes/Bad.json"), std::string::npos);
}

TEST_F(SceneLoaderTest, WhatTheGameNeedsIsAskedOfWholeScenesNotOfTemplatesOrStandIns) {
    // Supplies the Chick template and the Heard controller that the scenes below name.
    WriteTriggerFixtures();
    Write("templates/NeedyT.json", R"({"name": "NeedyT", "components": [{"type": "Needy"}]})");
    EXPECT_TRUE(SceneLoader::ValidateFile(root_ / "templates/NeedyT.json").empty())
        << "the scenes that use a template set its links";
    Write("scenes/Uses.json", R"({"objects": [{"template": "NeedyT", "set": {":Needy.spawn": "Chick"}}]})");
    // The whole list is compared, so the unset anim must not be reported as well. The place is
    // given in the template's file, where the component is written, after the name of the scene
    // being checked.
    EXPECT_EQ(
        SceneLoader::ValidateFile(root_ / "scenes/Uses.json"),
        std::vector<std::string>{"scenes/Uses.json: templates/NeedyT.json.components[0] (Needy).target: left "
                                 "empty on /NeedyT, but the game needs an object here"});
    // The entry adds an Animator to the template's root, and the override ".:Animator" finds it
    // there, so overrides can refer to components that the same entry adds.
    Write("scenes/Wired.json", R"({"objects": [{"template": "NeedyT", "components": [{"type": "Animator",
      "controller": "Heard"}], "set": {":Needy.target": ".", ":Needy.spawn": "Chick", ":Needy.anim": ".:Animator"}}]})");
    EXPECT_TRUE(SceneLoader::ValidateFile(root_ / "scenes/Wired.json").empty())
        << "every link given and \"Go\" heard (a transition from a state with a clip back to one)";
    Write("scenes/StandIn.json", R"({"objects": [{"components": [{"type": "Needy", "enabled": false}]}]})");
    EXPECT_TRUE(SceneLoader::ValidateFile(root_ / "scenes/StandIn.json").empty())
        << "a behaviour switched off in the file is a stand-in whose code does not run";
}

TEST_F(SceneLoaderTest, RequestedLoadsHappenAtTheEndOfTheFrame) {
    Write("scenes/One.json", R"({"objects": [{"name": "One"}]})");
    Write("scenes/Two.json", R"({"objects": [{"name": "Two"}]})");
    ASSERT_TRUE(Load("One").empty());
    // Only asks for the load: One is still found right after this call, and the swap shows once
    // the frame has run. This lets code request a scene without losing its own objects in the
    // middle of a frame.
    world.engine().RequestSceneLoad("Two");
    EXPECT_NE(GameObject::Find("One"), nullptr);
    world.Frames(1);
    EXPECT_EQ(GameObject::Find("One"), nullptr);
    EXPECT_NE(GameObject::Find("Two"), nullptr);
}

}  // namespace
}  // namespace pb
