// Navigation costs: one crowd step of 100 agents running to one point, and building the nav mesh
// of an arena (fresh, and from each cache). Goals: a step ≤ 1 ms, a fresh build ≤ 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/storage/DataFolder.h"

namespace pb {
namespace {

// A scratch data folder for the disk cache, for the life of the program.
struct Scratch {
    Scratch() {
        Log::SetEcho(false);
        folder = std::filesystem::temp_directory_path() / ("pbbench-nav-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        DataFolder::Set(folder);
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

void Box(const char* name, Vector3 at, Vector3 size, float yaw, bool obstacle) {
    GameObject* g = GameObject::Create(name);
    g->transform().SetPosition(at);
    g->transform().SetEulerAngles({0, yaw, 0});
    auto* s = g->AddComponent<NavMeshSource>();
    s->size = size;
    s->center = {0, obstacle ? size.y * 0.5f : -size.y * 0.5f, 0};
    if (obstacle) s->area = "obstacle";
}

// A 40 x 40 m arena with 12 box obstacles (crates, pillars, low walls), some turned.
void Arena() {
    Box("Ground", {0, 0, 0}, {40, 1, 40}, 0, false);
    const struct {
        float x, z, sx, sz, h, yaw;
    } blocks[] = {
        {-10, -10, 2, 2, 1.5f, 0}, {10, -10, 2, 2, 1.5f, 20}, {-10, 10, 2, 2, 1.5f, 45},
        {10, 10, 2, 2, 1.5f, 0},   {0, -6, 8, 1, 1.0f, 0},    {0, 6, 8, 1, 1.0f, 0},
        {-6, 0, 1, 6, 1.0f, 0},    {6, 0, 1, 6, 1.0f, 0},     {-15, 0, 1.5f, 1.5f, 3, 0},
        {15, 0, 1.5f, 1.5f, 3, 0}, {0, -15, 3, 1, 0.8f, 30},  {0, 15, 3, 1, 0.8f, -30},
    };
    for (const auto& b : blocks)
        Box("Block", {b.x, 0, b.z}, {b.sx, b.h, b.sz}, b.yaw, true);
}

// CPU time of this thread, so that a busy machine taking the core away does not count.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// 100 agents round the edge of the arena, all sent to its middle; stepped until all are there.
struct Converge {
    std::unique_ptr<Engine> engine;
    int steps = 0;
    void Reset() {
        engine.reset();
        engine = std::make_unique<Engine>();
        Arena();
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 100; ++i) {
            const float a = static_cast<float>(i) * 2.0f * Mathf::PI / 100.0f;
            GameObject* g = GameObject::Create("Chicken");
            g->transform().SetPosition({18.0f * std::cos(a), 0, 18.0f * std::sin(a)});
            auto* agent = g->AddComponent<NavMeshAgent>();
            agent->stoppingDistance = 0.5f;
            agents.push_back(agent);
        }
        engine->Step(Engine::kHeadlessFrame);  // builds the mesh and places the agents
        for (NavMeshAgent* agent : agents)
            agent->SetDestination({0, 0, 0});
        steps = 0;
    }
};

// One engine frame with 100 agents converging (the crowd update and the Transform writes are
// nearly all of it). A run is 600 frames (10 s of game time): the agents arrive and jam at the
// point, then the scene starts over. worst_ms is the slowest single frame (thread CPU time).
void BM_Crowd100Converging(benchmark::State& state) {
    TheScratch();
    Converge scene;
    scene.Reset();
    double worst = 0.0;
    for (auto _ : state) {
        if (scene.steps == 600) {
            state.PauseTiming();
            scene.Reset();
            state.ResumeTiming();
        }
        const double t0 = ThreadCpuMs();
        scene.engine->Step(Engine::kHeadlessFrame);
        worst = std::max(worst, ThreadCpuMs() - t0);
        ++scene.steps;
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_Crowd100Converging)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// A fresh nav-mesh build of the arena (no cache).
void BM_NavBuildArena(benchmark::State& state) {
    TheScratch();
    Engine engine;
    NavMeshSettings s;
    s.diskCacheMinMs = 1e9f;  // never write the disk cache here
    NavMesh::SetSettings(s);
    Arena();
    const auto cache = DataFolder::Get() / "navmesh-cache";
    for (auto _ : state) {
        state.PauseTiming();
        NavMesh::ClearMemoryCache();
        std::error_code ec;
        std::filesystem::remove_all(cache, ec);  // an earlier benchmark may have stored it
        state.ResumeTiming();
        if (!NavMesh::Build() || NavMesh::lastBuild().origin != NavMeshBuildInfo::Origin::Built)
            state.SkipWithError("no fresh build");
    }
    state.counters["polygons"] = NavMesh::lastBuild().polygons;
}
BENCHMARK(BM_NavBuildArena)->Unit(benchmark::kMillisecond);

// The same arena when this run has built it before (memory cache).
void BM_NavBuildArenaMemoryCache(benchmark::State& state) {
    TheScratch();
    Engine engine;
    Arena();
    NavMesh::Build();
    for (auto _ : state)
        NavMesh::Build();
    if (NavMesh::lastBuild().origin != NavMeshBuildInfo::Origin::MemoryCache)
        state.SkipWithError("not cached");
}
BENCHMARK(BM_NavBuildArenaMemoryCache)->Unit(benchmark::kMillisecond);

// The same arena from the disk cache (a later launch).
void BM_NavBuildArenaDiskCache(benchmark::State& state) {
    TheScratch();
    Engine engine;
    NavMeshSettings s;
    s.diskCacheMinMs = 0.0f;  // store it whatever it cost
    NavMesh::SetSettings(s);
    Arena();
    NavMesh::ClearMemoryCache();
    NavMesh::Build();
    for (auto _ : state) {
        NavMesh::ClearMemoryCache();
        NavMesh::Build();
    }
    if (NavMesh::lastBuild().origin != NavMeshBuildInfo::Origin::DiskCache)
        state.SkipWithError("not from disk");
}
BENCHMARK(BM_NavBuildArenaDiskCache)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pb

BENCHMARK_MAIN();
