// The boss level mid-fight: one headless frame with the boss at level 1 (below half health, so the
// three saucers beam it), its attacks running, the wave spike's running chickens and a grenade from
// the launcher in hand every second (goal ≤ 1.5 ms).
#include <benchmark/benchmark.h>

#include "BenchRecord.h"
#include "app/GameSetup.h"
#include "boss/ArmyBarrelChickController.h"
#include "boss/EnemyBossController.h"
#include "persist/sm.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"
#include "weapons/GunGL.h"

namespace pb {
namespace {

constexpr int kBossMapLevel = 4;

void BM_BossLevelFrame(benchmark::State& state) {
    GameSetup::RegisterAll();
    bench::PrepareRecord(kBossMapLevel);
    Entries e = sm::Load();
    e.WeaponActive = 3;  // the grenade launcher
    sm::Save(e);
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
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    Player* player = cam->GetComponent<Player>();
    player->maxHealth = 100000;
    player->gunType = 3;
    if (ArmyBarrelChickController* keeper = ArmyBarrelChickController::Inst())
        keeper->StartGLBonusOrFull(false);
    GunGL* launcher = cam->GetComponentInChildren<GunGL>(true);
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
            state.PauseTiming();
            chickens += static_cast<double>(GameObject::FindGameObjectsWithTag("Enemy").size());
            looks += 1;
            state.ResumeTiming();
        }
        if (frame % 60 == 30 && launcher) launcher->Shoot();  // at the boss, straight ahead
        engine.Step(Engine::kHeadlessFrame);
    }
    state.counters["level"] = boss->bossLevelMultiplier;
    state.counters["saucers"] = static_cast<double>(GameObject::FindGameObjectsWithTag("Enemy3").size());
    state.counters["chickens"] = looks > 0 ? chickens / looks : 0;  // running chickens, on average
    state.counters["launcher"] = launcher ? 1 : 0;
    state.counters["beaming"] = (boss->beamed1 ? 1 : 0) + (boss->beamed2 ? 1 : 0) + (boss->beamed3 ? 1 : 0);
}
BENCHMARK(BM_BossLevelFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pb

BENCHMARK_MAIN();
