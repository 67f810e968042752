// The scene flow between levels: the end screen's continue (the dispatcher scene, which loads the
// level that is due) up to the next level's first frame, with the nav-mesh cache warm (goal ≤ 100 ms);
// and the first frame of a level scene opened from the map, whose start menu carries the map (goal
// ≤ 50 ms; the scene's load before it is not counted).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/GameSetup.h"
#include "persist/sm.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/nav/NavMesh.h"
#include "platform/storage/DataFolder.h"

namespace pb {
namespace {

void UseBenchData() {
    Log::SetEcho(false);
    auto dir = std::filesystem::temp_directory_path() / "pb-bench-flow";
    std::filesystem::create_directories(dir);
    DataFolder::Set(dir);
}

/// The record after a won round: the progress calls for level index `due`.
void ProgressAt(int due) {
    Entries e;
    e.update3 = 4;
    e.targetLvl = due;
    sm::Save(e);
}

/// The continue button: the dispatcher scene, its dispatch, the level it loads and that level's
/// first frame. Returns the scene running at the end.
std::string Continue(Engine& engine) {
    engine.RequestSceneLoad("MainScene");
    engine.Step(Engine::kHeadlessFrame);  // the dispatcher scene loads at the end of this frame
    engine.Step(Engine::kHeadlessFrame);  // it dispatches; the level loads at the end of this frame
    engine.Step(Engine::kHeadlessFrame);  // the level's first frame
    return engine.sceneName();
}

void BM_ContinueToNextLevel(benchmark::State& state) {
    GameSetup::RegisterAll();
    UseBenchData();
    Engine engine;
    GameSetup::Attach(engine);
    // Each continue goes from level 1 to level 2 or back (the progress at index 1 or 0); both nav
    // meshes are built once first, so the cache is warm.
    int next = 1;
    for (int warm = 0; warm < 2; ++warm, next = 1 - next) {
        ProgressAt(next);
        Continue(engine);
        NavMesh::Build();
    }
    for (auto _ : state) {
        state.PauseTiming();
        ProgressAt(next);
        const char* expected = next == 1 ? "SampleScene2" : "SampleScene";
        state.ResumeTiming();
        const std::string scene = Continue(engine);
        state.PauseTiming();
        if (scene != expected) return state.SkipWithError(("the continue ended in " + scene).c_str());
        if (!NavMesh::isBuilt())
            return state.SkipWithError("the level has no nav mesh after its first frame");
        next = 1 - next;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ContinueToNextLevel)->Unit(benchmark::kMillisecond);

void BM_MapSceneFirstFrame(benchmark::State& state) {
    GameSetup::RegisterAll();
    UseBenchData();
    Engine engine;
    GameSetup::Attach(engine);
    Entries e;
    e.update3 = 4;
    e.RecentlySelectLevel = 1;
    e.SelectLevel = 1;
    e.Scene1Active = 1;
    sm::Save(e);
    SceneLoader::LoadNow(engine, "SampleScene");  // the templates are parsed once per run, as in the game
    engine.Step(Engine::kHeadlessFrame);
    for (auto _ : state) {
        if (!SceneLoader::LoadNow(engine, "SampleScene"))
            return state.SkipWithError("SampleScene did not load");
        const auto start = std::chrono::steady_clock::now();
        engine.Step(Engine::kHeadlessFrame);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_MapSceneFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pb

BENCHMARK_MAIN();
