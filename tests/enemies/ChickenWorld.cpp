/*
 * Builds a small level with pooled chickens out of JSON text and steps it for the tests. SetUp
 * writes the templates, clips, animator controller and scene into the test's data folder and
 * points the asset root there, so it must run before Load. Load saves a player record, loads the
 * scene and lets the pool fill, and after that Spawn and SpawnNormal can take chickens from it.
 * Until then runs frames up to a condition or a time limit. ShatterProbe rides on the shard
 * template and notes the state of the game when the shards appear.
 */
#include "ChickenWorld.h"

#include <vector>

#include "persist/sm.h"
#include "platform/physics/Rigidbody.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "round/Money.h"
#include "round/ObjectPooler.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"

namespace pb::test {

namespace {

// The test chicken: the parts the code looks up, in the shape the real template has them.
const char* kChicken = R"({
 "name": "TestChicken", "tag": "Enemy",
 "components": [
  {"type": "Rigidbody", "isKinematic": true, "useGravity": false, "mass": 2},
  {"type": "BoxCollider", "center": [0, 0.4, 0], "size": [0.6, 0.8, 0.8]},
  {"type": "NavMeshAgent", "speed": 3, "stoppingDistance": 0.5, "radius": 0.3},
  {"type": "EnemyController", "source": "Voice:AudioSource", "iceSource": "IceSound:AudioSource",
   "iceCubeObj": "Ice", "shadow": "Shadow", "shardBurst": "TestShards", "initialAngle": 40},
  {"type": "Target", "rend": ["Model/Body:MeshRenderer", "Model/Head:MeshRenderer"],
   "childObjs": ["Model", "Model/Head"], "hatChild": "Hat", "keyObj": "Key", "keyEffectObj": "TestKeyEffect",
   "shadow": "Shadow", "spaceSphere": "Space", "plusEffect": "Plus",
   "wingsParentAlive": "Model/WingsAlive", "wingsParentDead": "Model/Body/WingsDead",
   "wing1": "Model/WingsAlive/Wing1", "wing2": "Model/WingsAlive/Wing2",
   "bones": ["Model/Body", "Model/Leg"], "boxColliderParent": ".:BoxCollider",
   "boxColliderChild": "Model:BoxCollider", "whooshFlopSource": "FallSound:AudioSource",
   "featherPuff": "Feathers:FeatherPuff"},
  {"type": "TargetIndicator", "enabled": false}
 ],
 "children": [
  {"name": "Voice", "components": [{"type": "AudioSource", "playOnAwake": false}]},
  {"name": "IceSound", "components": [{"type": "AudioSource", "playOnAwake": false}]},
  {"name": "FallSound", "components": [{"type": "AudioSource", "playOnAwake": false}]},
  {"name": "Model", "components": [{"type": "Animator", "controller": "TC_Chicken"}, {"type": "chickE1Events"},
                                   {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [0.4, 0.4, 0.4]}],
   "children": [
    {"name": "Body", "transform": {"p": [0, 0.5, 0]},
     "components": [{"type": "MeshRenderer", "mesh": "sphere"}, {"type": "Rigidbody", "isKinematic": true, "mass": 1},
                    {"type": "CapsuleCollider", "radius": 0.25, "height": 0.6}],
     "children": [{"name": "WingsDead"}]},
    {"name": "Head", "tag": "E1Head", "transform": {"p": [0, 0.9, 0.2]},
     "components": [{"type": "MeshRenderer", "mesh": "sphere"}, {"type": "SphereCollider", "radius": 0.15}]},
    {"name": "WingsAlive", "transform": {"p": [0, 0.5, 0]},
     "children": [{"name": "Wing1", "transform": {"p": [0.3, 0, 0]}}, {"name": "Wing2", "transform": {"p": [-0.3, 0, 0]}}]},
    {"name": "Smoke", "active": false},
    {"name": "Leg", "transform": {"p": [0, 0.2, 0]},
     "components": [{"type": "Rigidbody", "isKinematic": true, "mass": 0.3},
                    {"type": "CapsuleCollider", "radius": 0.08, "height": 0.4},
                    {"type": "CharacterJoint", "connectedBody": "Model/Body:Rigidbody"}]}
   ]},
  {"name": "Shadow"},
  {"name": "Hat", "active": false},
  {"name": "Key", "active": false},
  {"name": "Ice", "active": false},
  {"name": "Space", "active": false},
  {"name": "Plus", "active": false},
  {"name": "Feathers", "components": [{"type": "ParticleSystem", "playOnAwake": false, "rateOverTime": 0,
                                       "simulationSpace": 1, "shapeRadius": 0}, {"type": "FeatherPuff"}]}
 ]
})";

// The test chicken's controller names this template as its shardBurst. The probe is its sole
// component, so building the shards does nothing but take the snapshot.
const char* kShards = R"({"name": "TestShards", "components": [{"type": "ShatterProbe"}]})";

// The walkable box and the solid box are both 1 thick and centred at -0.5, which puts their top at
// y = 0. Each template the pool names here must be written by SetUp, or the pool has nothing to
// build it from.
const char* kLevel = R"({"objects": [
  {"name": "Ground", "transform": {"p": [0, 0, 0]},
   "components": [{"type": "NavMeshSource", "size": [40, 1, 40], "center": [0, -0.5, 0]},
                  {"type": "BoxCollider", "size": [40, 1, 40], "center": [0, -0.5, 0]}]},
  {"name": "WaveController", "tag": "GameController",
   "components": [{"type": "WaveSpawner", "waves": [{"name": "A", "count": 1}, {"name": "B", "count": 1}]}],
   "children": [{"name": "KeyTracker"}]},
  {"name": "MoneyController", "tag": "MoneyController", "components": [{"type": "Money"}]},
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"p": [0, 1.7, 0]}, "components": [{"type": "Player"}]},
  {"name": "ChickTarget", "tag": "ChickTarget", "transform": {"p": [0, 0, 2.2]}},
  {"name": "HideExploChick", "tag": "HideExploChick", "components": [{"type": "AudioSource", "playOnAwake": false}]},
  {"name": "Pool", "components": [{"type": "ObjectPooler", "itemsToPool": [
    {"objectToPool": "TestChicken", "amountToPool": 4, "shouldExpand": true},
    {"objectToPool": "coinS", "amountToPool": 2, "shouldExpand": false},
    {"objectToPool": "coinGShort", "amountToPool": 2, "shouldExpand": false},
    {"objectToPool": "EnExplo", "amountToPool": 1, "shouldExpand": false}]}]}
]})";

}  // namespace

// The chicken to look at. SetUp clears it, so a test sets it after that.
Ref<Target> ShatterProbe::watch;
int ShatterProbe::made = 0;
// This and the flag below keep the values of the latest shatter and are not reset by SetUp, so
// they mean something only once made is above 0.
int ShatterProbe::moneyAtShatter = 0;
bool ShatterProbe::ragdollOnAtShatter = false;

// The values are copied here because they may change later in the same frame; a test can thus tell
// what had already happened when the shards were built. A first body that is no longer kinematic
// counts as a ragdoll switched on. Without a watched chicken the flag keeps its old value.
void ShatterProbe::Awake() {
    ++made;
    moneyAtShatter = Money::roundMoney;
    if (Target* t = watch.get()) ragdollOnAtShatter = !t->rbc.empty() && t->rbc[0] && !t->rbc[0]->isKinematic;
}

// The folders are made first because ofstream does not create them. The unnamed stream closes at
// the end of its statement, so the file is complete on return.
void ChickenWorld::Write(const std::string& relative, const std::string& text) {
    const auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

void ChickenWorld::SetUp() {
    ComponentRegistry::Add<ShatterProbe>("ShatterProbe");
    ShatterProbe::watch = nullptr;
    ShatterProbe::made = 0;
    root_ = world.dataDir() / "assets";
    Write("templates/TestChicken.json", kChicken);
    Write("templates/TestShards.json", kShards);
    Write("templates/TestKeyEffect.json", R"({"name": "TestKeyEffect", "tag": "keyEffect"})");
    Write("templates/coinS.json", R"({"name": "coinS", "tag": "coinS"})");
    Write("templates/coinGShort.json", R"({"name": "coinGShort", "tag": "coinGShort"})");
    Write("templates/EnExplo.json", R"({"name": "EnExplo", "tag": "EnExplo"})");
    Write("anim/clips/TC_Run.json", R"({"loop": true, "length": 0.5, "tracks": [
        {"path": "Smoke", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})");
    // The body swells to 1.4 times its size at 0.5 s, just as the first event fires. Both events
    // lie before the clip's end at 0.6 s, since this state does not loop.
    Write("anim/clips/TC_Explode.json", R"({"length": 0.6, "tracks": [
        {"path": "Body", "property": "localScale",
         "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [1.4, 1.4, 1.4]}]}],
        "events": [{"time": 0.5, "method": "TriggerExploEvent"}, {"time": 0.55, "method": "TriggerExploEvent2"}]})");
    // Charge plays the run clip at 1.5 times its speed, so the 0.5 s stride takes about 0.33 s.
    // runSmoke leads there and back, while exploTrig leads to Explode from any state, and no
    // transition leaves it by name.
    Write("anim/controllers/TC_Chicken.json", R"({
        "parameters": [{"name": "runSmoke", "type": "bool"}, {"name": "exploTrig", "type": "trigger"}],
        "defaultState": "Run",
        "states": [{"name": "Run", "clip": "TC_Run"}, {"name": "Charge", "clip": "TC_Run", "speed": 1.5},
                   {"name": "Explode", "clip": "TC_Explode", "loop": false}],
        "transitions": [
          {"from": "any", "to": "Explode", "conditions": [{"param": "exploTrig"}]},
          {"from": "Run", "to": "Charge", "conditions": [{"param": "runSmoke", "op": "true"}]},
          {"from": "Charge", "to": "Run", "conditions": [{"param": "runSmoke", "op": "false"}]}]})");
    Write("scenes/ChickenLevel.json", kLevel);
    AssetPaths::SetRoot(root_);
    // Assets kept from an earlier test could have the same names, so they are dropped once the new
    // root is set. TearDown does the same, so that these small templates do not reach the next
    // test.
    Assets::Forget<Template>();
    Assets::Forget<AnimatorController>();
    Assets::Forget<AnimationClip>();
}

void ChickenWorld::TearDown() {
    AssetPaths::SetRoot({});
    Assets::Forget<Template>();
    Assets::Forget<AnimatorController>();
    Assets::Forget<AnimationClip>();
    // The time scale is global, and a test that changed it would slow or speed up the ones after
    // it.
    Time::SetTimeScale(1);
}

void ChickenWorld::Load(const RecordEdit& edit) {
    Entries e;
    e.SelectLevel = 2;  // not level 1, whose chickens explode more often
    e.Scene2Active = 1;
    // The edit comes after the defaults, so it can override them, and before the save, so the
    // scene starts with the edited record.
    if (edit) edit(e);
    sm::Save(e);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(world.LoadScene("ChickenLevel"));
    world.Frames(1);  // the pool fills itself
    ASSERT_NE(ObjectPooler::SharedInstance.get(), nullptr);
    world.TakeLog();
}

Target* ChickenWorld::Spawn(const Vector3& at) {
    GameObject* chicken = ObjectPooler::SharedInstance->GetPooledObject("Enemy");
    if (!chicken) {
        ADD_FAILURE() << "the pool has no chicken";
        return nullptr;
    }
    // Placed before it is switched on, so that code run on activation already sees the final
    // position.
    chicken->transform().SetPositionAndRotation(at, Quaternion::Euler(0, 180, 0));
    chicken->SetActive(true);
    return chicken->GetComponent<Target>();
}

Target* ChickenWorld::SpawnNormal(const Vector3& at) {
    GameObject* chicken = ObjectPooler::SharedInstance->GetPooledObject("Enemy");
    if (!chicken) {
        ADD_FAILURE() << "the pool has no chicken";
        return nullptr;
    }
    // Set while the chicken is still off, before Spawn activates it. This relies on the pool
    // handing out the same inactive chicken again when Spawn asks a second time.
    chicken->GetComponent<Target>()->exploChickChance = -1;
    return Spawn(at);
}

// The condition is tested before each frame, so the result is 0 if it already holds. On a timeout
// the result is at least the limit, for instance 6 or slightly more for 6.0, so callers compare
// the time or test the condition again.
double ChickenWorld::Until(const std::function<bool()>& pred, double seconds) {
    const double start = world.engine().clock().time;
    while (!pred() && world.engine().clock().time - start < seconds)
        world.Frames(1);
    return world.engine().clock().time - start;
}

int ChickenWorld::ActiveTagged(const std::string& tag) {
    int n = 0;
    for (auto& ref : ObjectPooler::SharedInstance->pooledObjects)
        if (ref && ref->tag == tag && ref->activeInHierarchy()) ++n;
    return n;
}

AssetRef<AudioClip> ChickenWorld::Clip(const std::string& name) {
    AssetRef<AudioClip> ref;
    ref.name = name;
    // 441 samples at 44100 per second make a clip of 0.01 s, built in memory with no sound file.
    ref.asset = AudioClip::FromSamples(name, std::vector<float>(441, 0.1f), 44100);
    return ref;
}

Entries ChickenWorld::Record() {
    return sm::Load();
}

}  // namespace pb::test
