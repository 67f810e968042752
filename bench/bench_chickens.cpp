// A frame of a busy arena: 150 living running chickens, each with its nav agent on the mesh, its
// animator, its legs and target (clucks, the nearing warning) and its on-screen indicator, plus the
// physics step. Headless; goal ≤ 1 ms of game logic, physics and navigation per frame.
// The chickens are built in code in the shape of the chicken template (root body with its box, head
// and body hit colliders and freeze trigger; a ragdoll of four kinematic bones under the animated
// model), then created and spawned as the pool does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/GameSetup.h"
#include "enemies/EnemyController.h"
#include "enemies/Target.h"
#include "enemies/TargetIndicator.h"
#include "enemies/chickE1Events.h"
#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Template.h"
#include "platform/core/SceneLoader.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/DataFolder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"

namespace pb {
namespace {

constexpr int kChickens = 150;
constexpr float kRing = 26.0f;    // metres from the goal where chickens start
constexpr float kRespawn = 4.0f;  // chickens this close to the goal start over on the ring

// A scratch data folder and asset root (the chicken's controller and run cycle) for the program.
struct Scratch {
    Scratch() {
        Log::SetEcho(false);
        folder = std::filesystem::temp_directory_path() / ("pbbench-chickens-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "assets" / "anim" / "clips");
        std::filesystem::create_directories(folder / "assets" / "anim" / "controllers");
        std::ofstream(folder / "assets" / "anim" / "clips" / "BenchRun.json")
            << R"({"loop": true, "length": 0.4,
          "tracks": [
            {"path": "Pelvis", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0.5, 0]},
               {"time": 0.2, "value": [0, 0.56, 0], "interpolation": "smooth"}, {"time": 0.4, "value": [0, 0.5, 0]}]},
            {"path": "Pelvis/Head", "property": "localEulerAngles", "keys": [{"time": 0, "value": [0, 0, 0]},
               {"time": 0.2, "value": [18, 0, 0]}, {"time": 0.4, "value": [0, 0, 0]}]},
            {"path": "Pelvis/WingRig/WingL", "property": "localEulerAngles", "keys": [{"time": 0, "value": [0, 0, 0]},
               {"time": 0.2, "value": [0, 0, 25]}, {"time": 0.4, "value": [0, 0, 0]}]},
            {"path": "Pelvis/WingRig/WingR", "property": "localEulerAngles", "keys": [{"time": 0, "value": [0, 0, 0]},
               {"time": 0.2, "value": [0, 0, -25]}, {"time": 0.4, "value": [0, 0, 0]}]},
            {"path": "Pelvis/LegL", "property": "localEulerAngles", "keys": [{"time": 0, "value": [30, 0, 0]},
               {"time": 0.2, "value": [-30, 0, 0]}, {"time": 0.4, "value": [30, 0, 0]}]},
            {"path": "Pelvis/LegR", "property": "localEulerAngles", "keys": [{"time": 0, "value": [-30, 0, 0]},
               {"time": 0.2, "value": [30, 0, 0]}, {"time": 0.4, "value": [-30, 0, 0]}]}]})";
        std::ofstream(folder / "assets" / "anim" / "controllers" / "BenchChicken.json") << R"({
          "parameters": [{"name": "runSmoke", "type": "bool"}, {"name": "exploTrig", "type": "trigger"}],
          "states": [{"name": "Run", "clip": "BenchRun"}, {"name": "Charge", "clip": "BenchRun", "speed": 1.4}],
          "transitions": [
            {"from": "Run", "to": "Charge", "conditions": [{"param": "runSmoke", "op": "true"}]},
            {"from": "Charge", "to": "Run", "conditions": [{"param": "runSmoke", "op": "false"}]}]})";
        DataFolder::Set(folder);
        AssetPaths::SetRoot(folder / "assets");
        Entries e;
        e.SelectLevel = 2;
        e.Scene2Active = 1;
        sm::Save(e);
    }
    ~Scratch() {
        DataFolder::Set({});
        AssetPaths::SetRoot({});
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
};
Scratch& TheScratch() {
    static Scratch s;
    return s;
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

GameObject* Part(const char* name, Transform* parent, Vector3 at) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(at);
    return g;
}

// A ragdoll bone: a kinematic body and a switched-off capsule (nothing, for the comparison run).
Rigidbody* Bone(GameObject* g, float radius, float height, bool withBody) {
    if (!withBody) return nullptr;
    auto* body = g->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->detectCollisions = false;
    auto* capsule = g->AddComponent<CapsuleCollider>();
    capsule->radius = radius;
    capsule->height = height;
    capsule->SetEnabled(false);
    return body;
}

// One running chicken in the shape of the chicken template (a four-bone ragdoll under the model, hit
// colliders on the root body, a freeze-detector trigger), built inactive like a pooled copy before
// its creation.
GameObject* MakeChicken(int index, bool ragdollBodies) {
    GameObject* root = GameObject::Create("Chicken" + std::to_string(index));
    root->SetActive(false);
    root->tag = "Enemy";
    auto* body = root->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* box = root->AddComponent<BoxCollider>();
    box->center = {0, 0.4f, 0};
    box->size = {0.6f, 0.8f, 0.8f};
    auto* agent = root->AddComponent<NavMeshAgent>();
    agent->stoppingDistance = 0.5f;
    agent->radius = 0.35f;
    auto* ec = root->AddComponent<EnemyController>();
    auto* t = root->AddComponent<Target>();
    root->AddComponent<TargetIndicator>()->SetEnabled(false);

    ec->source = Part("Voice", &root->transform(), {})->AddComponent<AudioSource>();
    ec->iceSource = Part("IceVoice", &root->transform(), {})->AddComponent<AudioSource>();
    t->whooshFlopSource = Part("WhooshFlop", &root->transform(), {})->AddComponent<AudioSource>();
    for (auto* s : {ec->source.get(), ec->iceSource.get(), t->whooshFlopSource.get()})
        s->playOnAwake = false;

    GameObject* model = Part("Model", &root->transform(), {});
    auto* animator = model->AddComponent<Animator>();
    animator->controller.Set("BenchChicken");
    model->AddComponent<chickE1Events>();

    GameObject* pelvis = Part("Pelvis", &model->transform(), {0, 0.5f, 0});
    pelvis->tag = "EnemyRig";
    Rigidbody* pelvisBody = Bone(pelvis, 0.25f, 0.6f, ragdollBodies);
    auto* bodyMesh = Part("Body", &pelvis->transform(), {})->AddComponent<MeshRenderer>();
    bodyMesh->mesh = "sphere";
    GameObject* head = Part("Head", &pelvis->transform(), {0, 0.4f, 0.2f});
    head->tag = "EnemyRig";
    if (Bone(head, 0.15f, 0.3f, ragdollBodies))
        head->AddComponent<CharacterJoint>()->connectedBody = pelvisBody;
    auto* headMesh = head->AddComponent<MeshRenderer>();
    headMesh->mesh = "sphere";
    std::vector<Ref<GameObject>> bones{pelvis, head};
    for (const char* leg : {"LegL", "LegR"}) {
        GameObject* g = Part(leg, &pelvis->transform(), {leg[3] == 'L' ? 0.1f : -0.1f, -0.3f, 0});
        g->tag = "EnemyRig";
        if (Bone(g, 0.06f, 0.4f, ragdollBodies))
            g->AddComponent<CharacterJoint>()->connectedBody = pelvisBody;
        g->AddComponent<MeshRenderer>()->mesh = "capsule";
        bones.emplace_back(g);
    }
    GameObject* wingRig = Part("WingRig", &pelvis->transform(), {});
    GameObject* wingL = Part("WingL", &wingRig->transform(), {0.3f, 0, 0});
    GameObject* wingR = Part("WingR", &wingRig->transform(), {-0.3f, 0, 0});
    wingL->AddComponent<MeshRenderer>();
    wingR->AddComponent<MeshRenderer>();
    GameObject* wingsDead = Part("WingsDead", &pelvis->transform(), {});

    GameObject* headHit = Part("HeadHit", &model->transform(), {0, 0.9f, 0.2f});
    headHit->tag = "E1Head";
    headHit->AddComponent<SphereCollider>()->radius = 0.15f;
    auto* inner = Part("BodyHit", &model->transform(), {})->AddComponent<BoxCollider>();
    inner->center = {0, 0.5f, 0};
    inner->size = {0.4f, 0.4f, 0.4f};
    Part("SmokeTrail", &model->transform(), {})->SetActive(false);
    GameObject* fd = Part("FreezeDetector", &model->transform(), {0, 0.5f, 0});
    fd->tag = "fd";
    auto* detector = fd->AddComponent<SphereCollider>();
    detector->isTrigger = true;
    detector->radius = 0.4f;
    GameObject* shadow = Part("Shadow", &root->transform(), {0, 0.01f, 0});

    t->rend = {bodyMesh, headMesh};
    t->childObjs = {model, headHit, Ref<GameObject>(inner->gameObject()), fd, pelvis, head};
    t->shadow = shadow;
    ec->shadow = shadow;
    t->bones = bones;
    t->wingsParentAlive = wingRig;
    t->wingsParentDead = wingsDead;
    t->wing1 = wingL;
    t->wing2 = wingR;
    t->boxColliderParent = box;
    t->boxColliderChild = inner;
    t->exploChickChance = 10;
    return root;
}

struct Arena {
    std::unique_ptr<Engine> engine;
    std::vector<GameObject*> chickens;
    std::vector<Vector3> starts;
    GameObject* goal = nullptr;

    /// kind: 1 chickens built in code with the ragdoll's bodies, 0 without them, 2 the game's own
    /// "Enemy" template.
    explicit Arena(int kind = 1) {
        const bool ragdollBodies = kind != 0;
        GameSetup::RegisterAll();
        // The game's template comes from the project's assets (run from the repository or with
        // $PB_ASSET_DIR), the chickens built in code from the scratch folder.
        AssetPaths::SetRoot(kind == 2 ? std::filesystem::path{} : TheScratch().folder / "assets");
        engine = std::make_unique<Engine>();
        GameSetup::Attach(*engine);

        GameObject* ground = GameObject::Create("Ground");
        auto* src = ground->AddComponent<NavMeshSource>();
        src->size = {64, 1, 64};
        src->center = {0, -0.5f, 0};
        auto* floor = ground->AddComponent<BoxCollider>();
        floor->size = {64, 1, 64};
        floor->center = {0, -0.5f, 0};
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * Mathf::PI / 4 + 0.4f;
            GameObject* crate = GameObject::Create("Crate");
            crate->transform().SetPosition({14 * std::cos(a), 0, 14 * std::sin(a)});
            auto* s = crate->AddComponent<NavMeshSource>();
            s->size = {2, 1.5f, 2};
            s->center = {0, 0.75f, 0};
            s->area = "obstacle";
            crate->AddComponent<BoxCollider>()->size = {2, 1.5f, 2};
        }

        GameObject* camera = GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->transform().SetPosition({0, 1.7f, -3});
        camera->AddComponent<Camera>();
        camera->AddComponent<Player>();
        goal = GameObject::Create("ChickTarget");
        goal->tag = "ChickTarget";
        goal->transform().SetPosition({0, 0, -0.8f});
        GameObject* canvas = GameObject::Create("Canvas2");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* gc = GameObject::Create("GameController");
        gc->tag = "GameController";
        gc->AddComponent<WaveSpawner>()->runSpeed = 2.2f;
        GameObject* hide = GameObject::Create("HideExploChick");
        hide->tag = "HideExploChick";
        hide->AddComponent<AudioSource>()->playOnAwake = false;
        NavMesh::Build();

        for (int i = 0; i < kChickens; ++i) {
            const auto real = kind == 2 ? Assets::Get<Template>("Enemy") : nullptr;
            if (kind == 2 && !real) {
                Log::Error("bench: the Enemy template is not found; run from the repository");
                std::abort();
            }
            GameObject* c = real ? SceneLoader::Instantiate(*real) : MakeChicken(i, ragdollBodies);
            c->SetActive(true);   // created …
            c->SetActive(false);  // … and put in the pool
            chickens.push_back(c);
        }
        for (int i = 0; i < kChickens; ++i) {
            const float a = static_cast<float>(i) * 2.0f * Mathf::PI / kChickens;
            const float r = kRing - static_cast<float>(i % 3) * 1.5f;
            starts.push_back({r * std::cos(a), 0, r * std::sin(a)});
            chickens[i]->transform().SetPosition(starts.back());
            chickens[i]->SetActive(true);  // spawned
        }
        engine->StepFrames(30);  // indicators hooked up, everyone running
    }

    // Chickens near the goal start over on the ring, so the arena stays full of runners.
    void KeepRunning() {
        const Vector3 g = goal->transform().position();
        for (std::size_t i = 0; i < chickens.size(); ++i) {
            Transform& tr = chickens[i]->transform();
            Vector3 p = tr.position();
            p.y = 0;
            if ((p - g).sqrMagnitude() < kRespawn * kRespawn) tr.SetPosition(starts[i]);
        }
    }
};

// state.range(0): 1 with the ragdoll's kinematic bodies (as in the game), 0 without them (to show
// what the 600 bodies that follow the animation while the chickens live cost the physics step), 2 the
// game's own chicken template.
void BM_Frame150RunningChickens(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    double worst = 0.0;
    for (auto _ : state) {
        const double t0 = ThreadCpuMs();
        arena.engine->Step(Engine::kHeadlessFrame);
        worst = std::max(worst, ThreadCpuMs() - t0);
        arena.KeepRunning();
    }
    int onMesh = 0, alive = 0;
    for (GameObject* c : arena.chickens) {
        onMesh += c->GetComponent<NavMeshAgent>()->isOnNavMesh() ? 1 : 0;
        alive += c->GetComponent<Target>()->alive ? 1 : 0;
    }
    state.counters["worst_ms"] = worst;
    state.counters["on_mesh"] = onMesh;
    state.counters["alive"] = alive;
    state.counters["alive_count"] = Player::aliveCountE1;
}
BENCHMARK(BM_Frame150RunningChickens)
    ->Arg(1)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

// The chickens' own per-frame work alone (Target and EnemyController updates), for comparison.
void BM_ChickenLogic150(benchmark::State& state) {
    Arena arena;
    std::vector<Target*> targets;
    std::vector<EnemyController*> legs;
    for (GameObject* c : arena.chickens) {
        targets.push_back(c->GetComponent<Target>());
        legs.push_back(c->GetComponent<EnemyController>());
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            legs[i]->Update();
            targets[i]->Update();
        }
    }
}
BENCHMARK(BM_ChickenLogic150)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pb

BENCHMARK_MAIN();
