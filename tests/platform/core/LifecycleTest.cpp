// The lifecycle contract every game class relies on: which hooks run, in which order, and when.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

// Drives small trees of Probe behaviours through a TestWorld and compares the ordered log of their
// hooks with an expected list. The hooks append to g_events through Note, and an optional action
// then changes activation, parentage or the set of objects from inside the hook. The log is
// global, so SetUp empties it, and a test clears it again after its own preparation when only the
// next step should count. Frames advance only in world.Frames, so whatever is logged before that
// call ran synchronously inside SetActive or Make.
std::vector<std::string> g_events;

/// Records every hook it receives as "name:Hook"; optional actions run inside chosen hooks.
class Probe : public Behaviour {
  public:
    std::string label = "probe";
    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onDisable;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void FixedUpdate() override { Note("FixedUpdate", nullptr); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", nullptr); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", nullptr); }

    static void Fields(Reflect<Probe>& r) { r.Field("label", &Probe::label); }

  private:
    // Logs first and acts second, so events caused by the action land after the hook that caused
    // them, as in "a:Update", "b:OnDisable". An empty action is skipped.
    void Note(const char* hook, const std::function<void(Probe&)>& action) {
        g_events.push_back(label + ":" + hook);
        if (action) action(*this);
    }
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ComponentRegistry::Add<Probe>("Probe");
        g_events.clear();
    }
    // The object is off while the component is added, so the label is in place before Awake logs
    // it. Switching it on runs Awake and OnEnable inside this call, unless the parent is inactive;
    // then both wait for the parent.
    Probe* Make(const std::string& label, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(label, parent);
        go->SetActive(false);
        Probe* p = go->AddComponent<Probe>();
        p->label = label;
        go->SetActive(true);
        return p;
    }
    /// Events with FixedUpdate filtered out (its count per frame depends on the step).
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (auto& e : g_events)
            if (e.find("FixedUpdate") == std::string::npos) out.push_back(e);
        return out;
    }
    test::TestWorld world;
};

using List = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInTheDocumentedOrder) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    Probe* p = go->AddComponent<Probe>();
    p->label = "a";
    EXPECT_TRUE(g_events.empty()) << "nothing runs on an inactive object";
    go->SetActive(true);
    EXPECT_EQ(Events(), (List{"a:Awake", "a:OnEnable"}));
    g_events.clear();
    world.Frames(2);
    // Start waits for the first frame and runs once, ahead of the first Update; the second frame
    // has no Start.
    EXPECT_EQ(Events(), (List{"a:Start", "a:Update", "a:LateUpdate", "a:Update", "a:LateUpdate"}));
    // Fixed steps: 0.02 s of game time each, before Update.
    g_events.clear();
    // Six frames last 6/60 = 0.1 s, and 0.1 / 0.02 = 5. The span is a whole number of steps, so
    // time left over from the two earlier frames does not change the count.
    world.Frames(6);
    int fixed = 0;
    for (auto& e : g_events)
        fixed += e == "a:FixedUpdate";
    EXPECT_EQ(fixed, 5) << "six 1/60 s frames hold five 0.02 s steps";
    g_events.clear();
    // Switching off logs OnDisable at once. Destroy then adds nothing until the frame runs, and
    // that frame brings only OnDestroy, with no second OnDisable and no Update.
    go->SetActive(false);
    world.engine().Destroy(go);
    EXPECT_EQ(Events(), (List{"a:OnDisable"}));
    world.Frames(1);
    EXPECT_EQ(Events(), (List{"a:OnDisable", "a:OnDestroy"}));
}

TEST_F(LifecycleTest, DisabledBehaviourAwakensButDoesNotStartUntilEnabled) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    Probe* p = go->AddComponent<Probe>();
    p->label = "a";
    // Awake depends on the object being active, while OnEnable, Start and the update hooks also
    // need the component enabled.
    p->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(Events(), (List{"a:Awake"}));
    world.Frames(1);
    EXPECT_EQ(Events(), (List{"a:Awake"}));
    p->SetEnabled(true);
    world.Frames(1);
    // The log is never cleared in this test, so a repeated Awake would show up here.
    EXPECT_EQ(Events(), (List{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationCascadesParentFirstInsideTheCall) {
    Probe* root = Make("root");
    // Switched off before the children exist, so that Make cannot wake them when it activates
    // their own objects.
    root->gameObject()->SetActive(false);
    Probe* child = Make("child", &root->transform());
    Make("grandchild", &child->transform());
    g_events.clear();
    root->gameObject()->SetActive(true);
    // The root already woke in Make and logs only OnEnable. Each object finishes both of its hooks
    // before the next level down begins.
    EXPECT_EQ(Events(), (List{"root:OnEnable", "child:Awake", "child:OnEnable", "grandchild:Awake",
                              "grandchild:OnEnable"}))
        << "children made under an inactive parent wake when the parent does";
    g_events.clear();
    root->gameObject()->SetActive(false);
    EXPECT_EQ(Events(), (List{"root:OnDisable", "child:OnDisable", "grandchild:OnDisable"}));
    // Only the root's own switch changed: the child is inactive through its ancestor but keeps its
    // own setting.
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    EXPECT_TRUE(child->gameObject()->activeSelf());
}

TEST_F(LifecycleTest, DeactivatingInsideAwakeStopsTheCascadeCleanly) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    Probe* p = parent->AddComponent<Probe>();
    p->label = "parent";
    // Switches the object off while its activation is still under way.
    p->onAwake = [](Probe& self) { self.gameObject()->SetActive(false); };
    Probe* child = Make("child", &parent->transform());
    g_events.clear();
    parent->SetActive(true);
    EXPECT_EQ(Events(), (List{"parent:Awake"})) << "no OnEnable, and the child never wakes";
    EXPECT_FALSE(parent->activeSelf());
    p->onAwake = nullptr;
    parent->SetActive(true);
    // The log still holds the first attempt, so the single "parent:Awake" comes from there: Awake
    // is not repeated, and the second activation goes on with OnEnable and then the child.
    EXPECT_EQ(Events(), (List{"parent:Awake", "parent:OnEnable", "child:Awake", "child:OnEnable"}));
    (void)child;
}

TEST_F(LifecycleTest, DeactivatingInsideUpdateSkipsLaterHooksOfThatObject) {
    Probe* a = Make("a");
    Probe* b = Make("b");
    // A frame beforehand gets both Start hooks out of the way.
    world.Frames(1);
    a->onUpdate = [&](Probe&) { b->gameObject()->SetActive(false); };
    g_events.clear();
    world.Frames(1);
    // b was active when the frame began, yet loses both Update and LateUpdate, because a's Update
    // ran first and switched it off.
    EXPECT_EQ(Events(), (List{"a:Update", "b:OnDisable", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectsMadeDuringAFrameJoinTheNextFrame) {
    Probe* a = Make("a");
    bool made = false;
    a->onUpdate = [&](Probe&) {
        if (made) return;
        // Without this flag each later Update would create another object and spoil the second
        // frame's list.
        made = true;
        Make("late");
    };
    g_events.clear();
    world.Frames(1);
    EXPECT_EQ(Events(), (List{"a:Start", "a:Update", "late:Awake", "late:OnEnable", "a:LateUpdate"}))
        << "created objects wake inside the call but do not update in the same frame";
    g_events.clear();
    world.Frames(1);
    // Pending Start hooks run before the frame's first Update, so "late:Start" precedes even the
    // older object's Update.
    EXPECT_EQ(Events(), (List{"late:Start", "a:Update", "late:Update", "a:LateUpdate", "late:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingAParentIsDeferredAndReachesTheWholeTree) {
    Probe* root = Make("root");
    Probe* child = Make("child", &root->transform());
    Ref<GameObject> rootRef(root->gameObject());
    Ref<Probe> childRef(child);
    world.Frames(1);
    g_events.clear();
    world.engine().Destroy(root->gameObject());
    EXPECT_TRUE(rootRef) << "destruction waits for the end of the frame";
    world.Frames(1);
    // The doomed tree still gets a full frame. Teardown then goes through the whole tree twice,
    // parent first: all OnDisable hooks, then all OnDestroy hooks.
    EXPECT_EQ(Events(), (List{"root:Update", "child:Update", "root:LateUpdate", "child:LateUpdate",
                              "root:OnDisable", "child:OnDisable", "root:OnDestroy", "child:OnDestroy"}));
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef) << "handles read empty after destruction";
    EXPECT_EQ(childRef.get(), nullptr);
}

TEST_F(LifecycleTest, AChildThatLeavesItsParentWhileTheParentGoesGoesWithIt) {
    // A rider that steps off its lift as it is switched off must not outlive the lift, whether the
    // lift is destroyed or its scene is left.
    for (bool leaveScene : {false, true}) {
        Probe* lift = Make("lift");
        Probe* rider = Make("rider", &lift->transform());
        // The rider leaves the tree from inside its own OnDisable, so by the time the lift is
        // removed it is no longer one of the lift's children.
        rider->onDisable = [](Probe& p) { p.transform().SetParent(nullptr, true); };
        Ref<Probe> riderRef(rider);
        world.Frames(1);
        if (leaveScene)
            world.engine().ReplaceScene("Next", {});
        else
            world.engine().Destroy(lift->gameObject());
        // Destroy takes effect only at the end of a frame; the same frame is run for both
        // variants.
        world.Frames(1);
        EXPECT_FALSE(riderRef) << (leaveScene ? "scene left" : "lift destroyed");
    }
}

TEST_F(LifecycleTest, HandlesDoNotConfuseAReusedSlot) {
    GameObject* a = GameObject::Create("a");
    Ref<GameObject> old(a);
    world.engine().Destroy(a);
    world.Frames(1);
    // Made after the first object is gone, so it may take over its storage; the old handle must
    // stay empty even then.
    GameObject* b = GameObject::Create("b");
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<GameObject>(b));
}

TEST_F(LifecycleTest, FindSeesActiveObjectsOnly) {
    Probe* root = Make("Root");
    Probe* hud = Make("Hud", &root->transform());
    hud->gameObject()->tag = "GameController";
    // A bare name matches below the root too, while a path with a leading slash is followed from a
    // root object.
    EXPECT_EQ(GameObject::Find("Hud"), hud->gameObject());
    EXPECT_EQ(GameObject::Find("/Root/Hud"), hud->gameObject());
    EXPECT_EQ(GameObject::FindWithTag("GameController"), hud->gameObject());
    // Hud's own switch stays on, so the empty results below show that lookups go by activity in
    // the hierarchy.
    root->gameObject()->SetActive(false);
    EXPECT_EQ(GameObject::Find("Hud"), nullptr);
    EXPECT_EQ(GameObject::Find("/Root/Hud"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("GameController"), nullptr);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("GameController").empty());
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyObjectsMarkedToSurvive) {
    Probe* keep = Make("keep");
    keep->gameObject()->DontDestroyOnLoad();
    Probe* drop = Make("drop");
    Ref<Probe> keepRef(keep), dropRef(drop);
    world.engine().ReplaceScene("Next", {});
    // No frame has run since the call: ReplaceScene removes the unmarked objects immediately,
    // unlike Destroy.
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(dropRef);
    EXPECT_EQ(world.engine().sceneName(), "Next");
}

}  // namespace
}  // namespace pb
