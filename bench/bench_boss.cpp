// The boss level mid-fight: one headless frame with the boss at level 1 (below half health, so the
// three saucers beam it), its attacks running, and the wave spike's running chickens (goal ≤ 1.5 ms).
#include <benchmark/benchmark.h>

#include "BenchRecord.h"
#include "app/GameSetup.h"
#include "boss/EnemyBossController.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"

namespace pb {
namespace {

constexpr int kBossMapLevel = 4;

// A grenade in flight belongs in the measured frame too. The grenade launcher is not in this build
// yet: once it is, fire one here (through its console or bench entry) every second of the loop.
void FireGrenadeIfBuilt(AutomationConsole&) {}

void BM_BossLevelFrame(benchmark::State& state) {
    GameSetup::RegisterAll();
    bench::PrepareRecord(kBossMapLevel);
    Engine engine;
    GameSetup::Attach(engine);
    AutomationConsole console(engine);
    GameSetup::AddConsoleCommands(console);
    console.Execute("load SampleSceneBoss");
    console.Execute("frames 2");
    console.Execute("click /StartMenu/PlayButton");
    console.Execute("wait 7");
    auto* boss = GameObject::FindWithTag("Boss")->GetComponent<EnemyBossController>();
    auto* ws = GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>();
    if (Player* player = GameObject::Find("Main Camera")->GetComponent<Player>()) player->maxHealth = 100000;
    // Down to level 1 in three hits, with the hurts and vomits between them; the wave spike runs.
    for (int i = 0; i < 3; ++i) {
        boss->TakeDamageBoss(180, 0);
        console.Execute("wait 6");
    }
    ws->BossHealthLevel(1);  // the three saucers come
    console.Execute("wait 4");
    int frame = 0;
    double chickens = 0, looks = 0;
    for (auto _ : state) {
        if (++frame % 60 == 0) {
            FireGrenadeIfBuilt(console);
            state.PauseTiming();
            chickens += static_cast<double>(GameObject::FindGameObjectsWithTag("Enemy").size());
            looks += 1;
            state.ResumeTiming();
        }
        engine.Step(Engine::kHeadlessFrame);
    }
    state.counters["level"] = boss->bossLevelMultiplier;
    state.counters["saucers"] = static_cast<double>(GameObject::FindGameObjectsWithTag("Enemy3").size());
    state.counters["chickens"] = looks > 0 ? chickens / looks : 0;  // running chickens, on average
    state.counters["beaming"] = (boss->beamed1 ? 1 : 0) + (boss->beamed2 ? 1 : 0) + (boss->beamed3 ? 1 : 0);
}
BENCHMARK(BM_BossLevelFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pb

BENCHMARK_MAIN();
