// The grenade launcher in a level scene (map level 1) in a running wave, the launcher in hand in
// full mode: one grenade shot (sound, the pool's grenade, its push), the whole headless frame with
// grenades in flight and blasts going off (one shot every 2/3 s, as when the button is held), and
// one blast on its own (its damage query and the heat check). Goal: the launcher's frame within
// 0.1 ms of the scene's plain frame (bench_round's BM_LevelSceneFrame).
#include <benchmark/benchmark.h>

#include "BenchRecord.h"
#include "app/GameSetup.h"
#include "boss/ArmyBarrelChickController.h"
#include "persist/sm.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"
#include "weapons/GunGL.h"

namespace pb {
namespace {

/// A level scene in its first wave with the launcher in hand (full mode), aimed slightly down.
struct LauncherRound {
    Engine engine;
    GunGL* gun = nullptr;

    LauncherRound() {
        GameSetup::RegisterAll();
        bench::PrepareRecord();
        Entries e = sm::Load();
        e.WeaponActive = 3;
        sm::Save(e);
        GameSetup::Attach(engine);
        SceneLoader::LoadNow(engine, "SampleScene");
        engine.StepFrames(2);
        GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>()->playtime = true;
        GameObject* cam = GameObject::FindWithTag("MainCamera");
        cam->GetComponent<Player>()->gunType = 3;
        ArmyBarrelChickController::Inst()->StartGLBonusOrFull(false);
        gun = cam->GetComponentInChildren<GunGL>(true);
        engine.StepFrames(60 * 5);
    }
};

void BM_LauncherShot(benchmark::State& state) {
    LauncherRound round;
    for (auto _ : state) {
        round.gun->Shoot();
        state.PauseTiming();
        round.engine.StepFrames(1);  // the grenade flies on; the pool grows only as far as needed
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LauncherShot)->Unit(benchmark::kMicrosecond);

void BM_LauncherFrame(benchmark::State& state) {
    LauncherRound round;
    round.gun->OnPointerDownDupe();
    round.engine.StepFrames(120);  // grenades in flight and blasts standing
    for (auto _ : state)
        round.engine.Step(Engine::kHeadlessFrame);
}
BENCHMARK(BM_LauncherFrame)->Unit(benchmark::kMicrosecond);

void BM_GrenadeBlast(benchmark::State& state) {
    LauncherRound round;
    auto blast = Assets::Get<Template>("GrenadeExplosion");
    for (auto _ : state) {
        GameObject* go = SceneLoader::Instantiate(*blast, {0, 0.2f, 12}, Quaternion::identity);
        round.engine.Step(Engine::kHeadlessFrame);  // its first frame: the damage and the heat check
        state.PauseTiming();
        round.engine.DestroyImmediate(go);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GrenadeBlast)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pb

BENCHMARK_MAIN();
