// The machine gun's cost per shot in a play-sized arena: the whole shot (sound, flash, shake,
// heat, ray, impact, damage routing, marker), the ray with its impact and routing alone, and the
// routing table alone. Goal for one shot: ≤ 5 µs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "BenchRange.h"
#include "app/GameSetup.h"
#include "persist/sm.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/storage/DataFolder.h"
#include "round/ObjectPooler.h"
#include "weapons/CameraShaker.h"
#include "weapons/Crosshair.h"
#include "weapons/Gun.h"
#include "weapons/HitRouting.h"
#include "weapons/OverheatBar.h"

namespace pb {
namespace {

/// The firing range (BenchRange.h) with the gun under the camera and its scene objects.
struct Range {
    Engine engine;
    Gun* gun = nullptr;
    Crosshair* cross = nullptr;
    CameraShaker* shaker = nullptr;
    ObjectPooler* pool = nullptr;
    std::vector<AudioSource*> sources;

    explicit Range(bool fullGun) {
        GameSetup::Attach(engine);
        GameObject* cam = bench::BuildRange();

        GameObject* gunObj = GameObject::Create("MachineGun", &cam->transform());
        gun = gunObj->AddComponent<Gun>();
        if (fullGun) {
            auto* shots = GameObject::Create("Shots", &gunObj->transform())->AddComponent<AudioSource>();
            auto* hits = GameObject::Create("Hits", &gunObj->transform())->AddComponent<AudioSource>();
            sources = {shots, hits};
            for (AudioSource* s : sources)
                s->playOnAwake = false;
            gun->shotSource = shots;
            gun->source2 = hits;
            gun->shots.resize(2);
            gun->shots[0].Set("shot");
            gun->shots[1].Set("shot2");
            gun->GHit.Set("hit");
            auto* flash = GameObject::Create("Flash", &gunObj->transform())->AddComponent<ParticleSystem>();
            flash->playOnAwake = false;
            gun->muzzleFlash = flash;
            shaker = gunObj->AddComponent<CameraShaker>();
            gun->cs = shaker;
            GameObject* crossObj = GameObject::Create("Crosshair");
            GameObject* marker = GameObject::Create("Hithair", &crossObj->transform());
            marker->SetActive(false);
            cross = crossObj->AddComponent<Crosshair>();
            cross->Hithair = marker;
            gun->ch = cross;
        }
        gun->o = GameObject::Create("HeatBar")->AddComponent<OverheatBar>();

        pool = GameObject::Create("Pool")->AddComponent<ObjectPooler>();
        pool->bulletsToPool.resize(1);
        pool->bulletsToPool[0].objectToPool.Set("Impact");
        pool->WeaponBullets(false, 0);
        engine.StepFrames(3);
    }

    /// Puts back what the shots left running, so every batch starts alike (not timed).
    void Reset() {
        for (auto& ref : pool->pooledBullets)
            ref->SetActive(false);
        if (cross) cross->StopAllSequences();
        if (shaker) {
            shaker->CancelInvoke();
            shaker->StopAllSequences();
        }
        for (AudioSource* s : sources)
            s->Stop();
        OverheatBar::heat = 0;
        engine.Step(Engine::kHeadlessFrame);
    }
};

void Prepare() {
    Log::SetEcho(false);
    auto dir = std::filesystem::temp_directory_path() / "pb-bench-gun";
    std::filesystem::create_directories(dir);
    DataFolder::Set(dir);
    Entries e;
    e.frNew = 5.5f;
    e.ohNew = 0.24f;
    sm::Save(e);
    GameSetup::RegisterAll();
}

/// Shoots in batches of 8 (the pool's plain bullet list), resetting between batches.
void ShootBatches(benchmark::State& state, Range& range) {
    int batch = 0;
    for (auto _ : state) {
        range.gun->Shoot();
        if (++batch == 8) {
            state.PauseTiming();
            range.Reset();
            batch = 0;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(range.gun->nextTimeToFire);
}

// The whole shot as the firing loop runs it: sound, muzzle flash, shake, heat, ray, impact,
// routing, hit marker and hit sound (goal ≤ 5 µs).
void BM_GunShot(benchmark::State& state) {
    Prepare();
    Range range(true);
    ShootBatches(state, range);
}
BENCHMARK(BM_GunShot)->Unit(benchmark::kMicrosecond);

// The ray, the impact from the pool and the damage routing only (a gun with no sound, flash,
// shake or crosshair).
void BM_GunRayImpactRouting(benchmark::State& state) {
    Prepare();
    Range range(false);
    ShootBatches(state, range);
}
BENCHMARK(BM_GunRayImpactRouting)->Unit(benchmark::kMicrosecond);

// The routing table for one head hit on a running chicken: tag rows, the receiver lookup and its
// damage call.
void BM_HitRoutingHeadHit(benchmark::State& state) {
    Prepare();
    Engine engine;
    GameObject* chicken = bench::RangeChicken({0, 0, 0});
    GameObject& head = chicken->transform().GetChild(0)->gameObject();
    HitRouting routing;
    HitRouting::Damages d;
    d.head = 11;
    int rows = 0;
    for (auto _ : state)
        rows += routing.Apply(*chicken, head, d).count;
    benchmark::DoNotOptimize(rows);
}
BENCHMARK(BM_HitRoutingHeadHit)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace pb

BENCHMARK_MAIN();
