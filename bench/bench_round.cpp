// Round control costs: loading a level scene, one frame of the round controller in a wave, and a
// whole round of map level 1 played by the bot.
#include <benchmark/benchmark.h>

#include <filesystem>

#include <chrono>

#include "app/Bot.h"
#include "app/GameSetup.h"
#include "persist/sm.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/nav/NavMesh.h"
#include "platform/storage/DataFolder.h"
#include "round/WaveSpawner.h"

namespace pb {
namespace {

void PrepareRecord() {
    Log::SetEcho(false);
    auto dir = std::filesystem::temp_directory_path() / "pb-bench-round";
    std::filesystem::create_directories(dir);
    DataFolder::Set(dir);
    Entries e;
    e.SelectLevel = 1;
    e.Scene1Active = 1;
    sm::Save(e);
}

// Level scene load: the scene file, its templates, the pool filling itself (first frame) and the
// nav mesh build (goal ≤ 100 ms). The templates are parsed once per run, as in the game.
void BM_LoadLevelScene(benchmark::State& state) {
    GameSetup::RegisterAll();
    PrepareRecord();
    Engine engine;
    GameSetup::Attach(engine);
    for (auto _ : state) {
        SceneLoader::LoadNow(engine, "SampleScene");
        engine.Step(Engine::kHeadlessFrame);
        NavMesh::Build();
    }
}
BENCHMARK(BM_LoadLevelScene)->Unit(benchmark::kMillisecond);

// One frame of the round controller with a full pool and a running wave, headless (goal ≤ 0.05 ms).
// Measured as the controller's own Update; the frame's other work is the rest of the scene's.
void BM_RoundControllerFrame(benchmark::State& state) {
    GameSetup::RegisterAll();
    PrepareRecord();
    Engine engine;
    GameSetup::Attach(engine);
    SceneLoader::LoadNow(engine, "SampleScene");
    engine.StepFrames(2);
    auto* ws = GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>();
    ws->playtime = true;
    engine.StepFrames(60 * 5);  // into record 0's spawning
    for (auto _ : state)
        ws->Update();
    state.counters["state"] = static_cast<double>(ws->state);
}
BENCHMARK(BM_RoundControllerFrame)->Unit(benchmark::kMicrosecond);

// The whole headless frame of a level scene in a running wave, for comparison.
void BM_LevelSceneFrame(benchmark::State& state) {
    GameSetup::RegisterAll();
    PrepareRecord();
    Engine engine;
    GameSetup::Attach(engine);
    SceneLoader::LoadNow(engine, "SampleScene");
    engine.StepFrames(2);
    GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>()->playtime = true;
    engine.StepFrames(60 * 5);
    for (auto _ : state)
        engine.Step(Engine::kHeadlessFrame);
}
BENCHMARK(BM_LevelSceneFrame)->Unit(benchmark::kMicrosecond);

// A whole map-level-1 round played by the bot, headless, from PLAY to its end (goal: at least 500
// simulated seconds per wall-clock second). The scene load is left out (BM_LoadLevelScene); the
// counter "realtime_x" is simulated seconds per second of the loop.
void BM_BotRound(benchmark::State& state) {
    GameSetup::RegisterAll();
    double simulated = 0, wall = 0;
    int won = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PrepareRecord();
        Engine engine;
        GameSetup::Attach(engine);
        const Bot& bot = Bot::Attach(engine, true);
        SceneLoader::LoadNow(engine, "SampleScene");
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        long frames = 0;
        while (!bot.finished() && frames < 60L * 60 * 10) {
            engine.Step(Engine::kHeadlessFrame);
            ++frames;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += static_cast<double>(frames) * Engine::kHeadlessFrame;
        won += bot.won() ? 1 : 0;
    }
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["realtime_x"] = wall > 0 ? simulated / wall : 0;
    state.counters["won"] = won;
}
BENCHMARK(BM_BotRound)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace pb

BENCHMARK_MAIN();
