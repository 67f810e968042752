// The shotgun's cost per blast in a play-sized arena: the whole blast (sound, flash, kick, shake,
// six pellet rays, routing, impacts from the pool, marker and hit sound), a double-shot barrel
// (eight pellets at the wider spread, its impacts powered), the pellets with their routing and
// impacts alone, and the pellets with their routing alone. Goal for one blast: ≤ 30 µs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "BenchRange.h"
#include "app/GameSetup.h"
#include "persist/sm.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/storage/DataFolder.h"
#include "round/ObjectPooler.h"
#include "weapons/CameraShaker.h"
#include "weapons/Crosshair.h"
#include "weapons/GunKick.h"
#include "weapons/GunSG.h"

namespace pb {
namespace {

/// The firing range (BenchRange.h) with the shotgun under the camera, its scene objects and the
/// pool's 24 shotgun impacts.
struct Range {
    Engine engine;
    GunSG* gun = nullptr;
    Crosshair* cross = nullptr;
    CameraShaker* shaker = nullptr;
    GunKick* kick = nullptr;
    ObjectPooler* pool = nullptr;
    std::vector<AudioSource*> sources;

    explicit Range(bool fullGun) {
        GameSetup::Attach(engine);
        GameObject* cam = bench::BuildRange();

        GameObject* gunObj = GameObject::Create("Shotgun", &cam->transform());
        gun = gunObj->AddComponent<GunSG>();
        if (fullGun) {
            for (const char* name : {"Shots", "Hits", "Reload"}) {
                auto* s = GameObject::Create(name, &gunObj->transform())->AddComponent<AudioSource>();
                s->playOnAwake = false;
                sources.push_back(s);
            }
            gun->shotSourceSG = sources[0];
            gun->source2SG = sources[1];
            gun->source3SG = sources[2];
            gun->shotsSG.resize(2);
            gun->shotsSG[0].Set("shotgunBlast1");
            gun->shotsSG[1].Set("shotgunBlast2");
            gun->shotsUpgradeSG.resize(1);
            gun->shotsUpgradeSG[0].Set("shotgunBigBlast");
            gun->GHit.Set("hit");
            gun->lockNload.Set("shotgunReload");
            for (Ref<ParticleSystem>* flash : {&gun->muzzleFlash, &gun->muzzleFlash2}) {
                auto* p = GameObject::Create("Flash", &gunObj->transform())->AddComponent<ParticleSystem>();
                p->playOnAwake = false;
                *flash = p;
            }
            shaker = gunObj->AddComponent<CameraShaker>();
            gun->cs = shaker;
            kick = gunObj->AddComponent<GunKick>();
            gun->kick = kick;
            GameObject* crossObj = GameObject::Create("Crosshair");
            GameObject* marker = GameObject::Create("Hithair", &crossObj->transform());
            marker->SetActive(false);
            cross = crossObj->AddComponent<Crosshair>();
            cross->Hithair = marker;
            gun->ch = cross;
        }

        pool = GameObject::Create("Pool")->AddComponent<ObjectPooler>();
        pool->bulletsToPool.resize(1);
        pool->bulletsToPool[0].objectToPool.Set("Impact");
        pool->WeaponBullets(false, 2);
        engine.StepFrames(3);
    }

    /// Puts back what the blasts left running, so every batch starts alike (not timed).
    void Reset() {
        for (auto& ref : pool->pooledBullets)
            ref->SetActive(false);
        gun->StopAllSequences();
        gun->doubleOnce = false;
        gun->secondBarrelDue = false;
        gun->tntOnce = false;
        if (cross) cross->StopAllSequences();
        if (shaker) {
            shaker->CancelInvoke();
            shaker->StopAllSequences();
        }
        if (kick) kick->StopAllSequences();
        for (AudioSource* s : sources)
            s->Stop();
        engine.Step(Engine::kHeadlessFrame);
    }
};

void Prepare() {
    Log::SetEcho(false);
    auto dir = std::filesystem::temp_directory_path() / "pb-bench-shotgun";
    std::filesystem::create_directories(dir);
    DataFolder::Set(dir);
    Entries e;
    e.dmNew = 15;
    e.blNew = 6;
    sm::Save(e);
    GameSetup::RegisterAll();
}

/// Fires `perBatch` blasts between resets (the pool's 24 impacts cover them).
void BlastBatches(benchmark::State& state, Range& range, bool isDouble, int perBatch) {
    int batch = 0;
    for (auto _ : state) {
        range.gun->Shoot(isDouble);
        if (++batch == perBatch) {
            state.PauseTiming();
            range.Reset();
            batch = 0;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(range.gun->bunch.data());
}

// The whole plain blast as the firing loop runs it (goal ≤ 30 µs).
void BM_ShotgunBlast(benchmark::State& state) {
    Prepare();
    Range range(true);
    BlastBatches(state, range, false, 4);
}
BENCHMARK(BM_ShotgunBlast)->Unit(benchmark::kMicrosecond);

// One barrel of a double shot at its numbers: 8 pellets at the spread of 110, powered impacts.
// Each batch is one first barrel (the second is stopped by the reset).
void BM_ShotgunDoubleBarrel(benchmark::State& state) {
    Prepare();
    Range range(true);
    range.gun->bulletsPerTap = 8;
    range.gun->damageSG = 16;
    range.gun->spread = GunSG::kDoubleSpread;
    BlastBatches(state, range, true, 1);
}
BENCHMARK(BM_ShotgunDoubleBarrel)->Unit(benchmark::kMicrosecond);

// The six pellet rays, their routing and impacts only (no sound, flash, kick, shake or marker).
void BM_ShotgunPelletsRoutingImpacts(benchmark::State& state) {
    Prepare();
    Range range(false);
    BlastBatches(state, range, false, 4);
}
BENCHMARK(BM_ShotgunPelletsRoutingImpacts)->Unit(benchmark::kMicrosecond);

// The six pellet rays and their routing alone: the pool has no impacts to place.
void BM_ShotgunPelletsRouting(benchmark::State& state) {
    Prepare();
    Range range(false);
    range.pool->pooledBullets.clear();
    BlastBatches(state, range, false, 4);
}
BENCHMARK(BM_ShotgunPelletsRouting)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pb

BENCHMARK_MAIN();
