// Round control costs: loading a level scene, one frame of the round controller in a wave, and
// whole rounds of map levels 1 and 8 (big chickens) played by the bot, and an endless round of map
// level 1.
#include <benchmark/benchmark.h>

#include <algorithm>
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
#include "round/ObjectPooler.h"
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

// An endless round of map level 1 played by the bot, headless, from PLAY for 5 minutes of game time
// or to the player's death. Chickens are not waited for in endless mode, so they pile up as fast as
// the pool lets them: "pool_peak" (the pool's objects) and "objects_peak" (the engine's live
// objects), next to the live objects after one minute and at the end, show that memory stays flat. The player
// has 20 hits, so the round lasts the 5 minutes (goal: at least 400× real time).
void BM_BotEndlessRound(benchmark::State& state) {
    GameSetup::RegisterAll();
    constexpr long kFrames = static_cast<long>(5 * 60 / Engine::kHeadlessFrame);
    double simulated = 0, wall = 0, kills = 0;
    std::size_t poolPeak = 0, objectsPeak = 0, objectsAtOneMinute = 0, objectsAtEnd = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PrepareRecord(1);
        Entries e = sm::Load();
        e.infinitMode = 1;
        e.HighFireRateTut = 1;
        e.hNew = 20;
        sm::Save(e);
        WaveSpawner::chickens = 0;
        Engine engine;
        GameSetup::Attach(engine);
        const Bot& bot = Bot::Attach(engine, true);
        SceneLoader::LoadNow(engine, "SampleScene");
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        long frames = 0;
        while (!bot.finished() && frames < kFrames) {
            engine.Step(Engine::kHeadlessFrame);
            ++frames;
            if (const ObjectPooler* pool = ObjectPooler::SharedInstance)
                poolPeak = std::max(poolPeak, pool->pooledObjects.size() + pool->pooledBullets.size());
            objectsPeak = std::max(objectsPeak, engine.objectCount());
            if (frames == static_cast<long>(60 / Engine::kHeadlessFrame))
                objectsAtOneMinute = engine.objectCount();
        }
        objectsAtEnd = engine.objectCount();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += static_cast<double>(frames) * Engine::kHeadlessFrame;
        kills += WaveSpawner::chickens;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["simulated_s"] = simulated / runs;
    state.counters["realtime_x"] = wall > 0 ? simulated / wall : 0;
    state.counters["kills"] = kills / runs;
    state.counters["pool_peak"] = static_cast<double>(poolPeak);
    state.counters["objects_peak"] = static_cast<double>(objectsPeak);
    state.counters["objects_1min"] = static_cast<double>(objectsAtOneMinute);  // (of the last run)
    state.counters["objects_end"] = static_cast<double>(objectsAtEnd);
}
BENCHMARK(BM_BotEndlessRound)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace pb

BENCHMARK_MAIN();
