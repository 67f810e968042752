// A frame of a busy arena: 150 living running chickens, each with its nav agent on the mesh, its
// animator, its legs and target (clucks, the nearing warning) and its on-screen indicator, plus the
// physics step. Headless; goal ≤ 1 ms of game logic, physics and navigation per frame.
// The chickens are copies of the game's own chicken template ("Enemy", from the project's assets),
// created and spawned as the pool does, so the figure is the game's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/GameSetup.h"
#include "enemies/EnemyController.h"
#include "enemies/Target.h"
#include "persist/sm.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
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

// A scratch data folder (the save record the chickens read) for the program.
struct Scratch {
    Scratch() {
        Log::SetEcho(false);
        folder = std::filesystem::temp_directory_path() / ("pbbench-chickens-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        DataFolder::Set(folder);
        Entries e;
        e.SelectLevel = 2;
        e.Scene2Active = 1;
        sm::Save(e);
    }
    ~Scratch() {
        DataFolder::Set({});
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

struct Arena {
    std::unique_ptr<Engine> engine;
    std::vector<GameObject*> chickens;
    std::vector<Vector3> starts;
    GameObject* goal = nullptr;

    Arena() {
        TheScratch();
        GameSetup::RegisterAll();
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

        // The game's chicken comes from the project's assets (run from the repository or with
        // $PB_ASSET_DIR).
        const auto chicken = Assets::Get<Template>("Enemy");
        if (!chicken) {
            Log::Error("bench: the Enemy template is not found; run from the repository");
            std::abort();
        }
        for (int i = 0; i < kChickens; ++i) {
            GameObject* c = SceneLoader::Instantiate(*chicken);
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

void BM_Frame150RunningChickens(benchmark::State& state) {
    Arena arena;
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
BENCHMARK(BM_Frame150RunningChickens)->Unit(benchmark::kMicrosecond)->Iterations(3000);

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
