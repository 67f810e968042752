// Round control costs: loading a level scene, one frame of the round controller in a wave, and
// whole rounds of map levels 1 and 8 (big chickens) played by the bot.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "BenchRecord.h"
#include "app/Bot.h"
#include "app/GameSetup.h"
#include "persist/LevelRoute.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/nav/NavMesh.h"
#include "round/WaveSpawner.h"

namespace pb {
namespace {

using bench::PrepareRecord;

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

// A whole round of map level `level` played by the bot, headless, from PLAY to its end.
// The scene load is left out (BM_LoadLevelScene); the counter "realtime_x" is simulated seconds per
// second of the loop.
void BotRound(benchmark::State& state, int level) {
    const std::string scene = LevelRoute::SceneOf(level - 1);
    GameSetup::RegisterAll();
    double simulated = 0, wall = 0;
    int won = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PrepareRecord(level);
        Engine engine;
        GameSetup::Attach(engine);
        const Bot& bot = Bot::Attach(engine, true);
        SceneLoader::LoadNow(engine, scene);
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

// Map level 1 (goal: at least 500 simulated seconds per wall-clock second).
void BM_BotRound(benchmark::State& state) {
    BotRound(state, 1);
}
BENCHMARK(BM_BotRound)->Unit(benchmark::kMillisecond)->Iterations(3);

// Map level 8 (SampleScene7), with its big chickens (goal: at least 400× real time).
void BM_BotRoundLevel8(benchmark::State& state) {
    BotRound(state, 8);
}
BENCHMARK(BM_BotRoundLevel8)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace pb

BENCHMARK_MAIN();
