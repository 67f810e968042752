// A headless frame of a level scene crowded with the whole flock: 150 enemies made from the game's
// own templates ("Enemy" running chickens, "Enemy2" jumpers, "Enemy4" big chickens, "Enemy3"
// saucers), started at the level's spawn points, with blasts ("EnExplo") going off among them
// every tenth of a second. Whatever dies or leaves is put back at a spawn point, as the pool does,
// so the scene stays full of the living, the dying and corpses. Goal ≤ 1.5 ms a frame.
// The kinds are built by template name, so the figure is that of whatever the templates hold.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "BenchRecord.h"
#include "app/GameSetup.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Random.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "round/WaveSpawner.h"

namespace pb {
namespace {

struct Kind {
    const char* name;
    int count;
    float height;  ///< metres above the spawn point it starts at
};
// 150 in all.
constexpr Kind kKinds[] = {{"Enemy", 70, 0}, {"Enemy2", 35, 0}, {"Enemy4", 25, 0}, {"Enemy3", 20, 6}};
constexpr int kBlasts = 12;
constexpr int kFramesPerBlast = 6;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

std::shared_ptr<const Template> Need(const char* name) {
    auto t = Assets::Get<Template>(name);
    if (!t) {
        Log::Error(std::string("bench: the template ") + name + " is not found; run from the repository");
        std::abort();
    }
    return t;
}

struct Flock {
    std::unique_ptr<Engine> engine;
    std::vector<Ref<GameObject>> enemies;  ///< a kind that is destroyed at death (the saucer) is made again
    std::vector<std::shared_ptr<const Template>> kinds;
    std::vector<float> heights;
    std::vector<Ref<GameObject>> blasts;
    std::shared_ptr<const Template> blast;
    std::vector<Vector3> spots;
    std::size_t nextSpot = 0, nextBlast = 0;
    long frame = 0;
    int respawned = 0;

    Flock() {
        bench::PrepareRecord(1);
        GameSetup::RegisterAll();
        engine = std::make_unique<Engine>();
        GameSetup::Attach(*engine);
        Random::InitState(7);
        SceneLoader::LoadNow(*engine, "SampleScene");
        engine->StepFrames(2);  // set-up: spawn points found, the pool filled
        auto* ws = GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>();
        for (const auto* list : {&ws->spawnPoints, &ws->jumpSpawnPoints, &ws->chungSpawnPoints})
            for (const Ref<GameObject>& p : *list)
                if (p) spots.push_back(p->transform().position());
        if (spots.empty()) {
            Log::Error("bench: the level scene has no spawn points");
            std::abort();
        }
        for (const Kind& k : kKinds) {
            const auto tpl = Need(k.name);
            for (int i = 0; i < k.count; ++i) {
                enemies.emplace_back(Make(*tpl));
                kinds.push_back(tpl);
                heights.push_back(k.height);
            }
        }
        blast = Need("EnExplo");
        for (int i = 0; i < kBlasts; ++i)
            blasts.emplace_back(Make(*blast));
        Refill();
        engine->StepFrames(60);  // everyone under way
    }

    static GameObject* Make(const Template& tpl) {
        GameObject* e = SceneLoader::Instantiate(tpl);
        e->SetActive(true);   // created …
        e->SetActive(false);  // … and put aside, as the pool does
        return e;
    }

    // Every enemy that is not in the scene (killed and gone, or arrived) starts again at the next
    // spawn point, a little apart from the one before.
    void Refill() {
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            if (!enemies[i]) enemies[i] = Make(*kinds[i]);
            GameObject* e = enemies[i].get();
            if (e->activeSelf()) continue;
            Vector3 at = spots[nextSpot++ % spots.size()];
            at.x += Random::Range(-2.0f, 2.0f);
            at.z += Random::Range(-2.0f, 2.0f);
            at.y += heights[i];
            e->transform().SetPosition(at);
            e->SetActive(true);
            ++respawned;
        }
    }

    // One blast every few frames, on a random enemy of the flock.
    void Blasts() {
        if (++frame % kFramesPerBlast) return;
        Ref<GameObject>& slot = blasts[nextBlast++ % blasts.size()];
        if (!slot) slot = Make(*blast);
        GameObject* b = slot.get();
        const GameObject* on =
            enemies[static_cast<std::size_t>(Random::Index(static_cast<int>(enemies.size())))].get();
        if (!on) return;
        b->SetActive(false);
        b->transform().SetPosition(on->transform().position());
        b->SetActive(true);
    }
};

void BM_FlockFrame150(benchmark::State& state) {
    Flock flock;
    double worst = 0.0, total = 0.0;
    for (auto _ : state) {
        const double t0 = ThreadCpuMs();
        flock.engine->Step(Engine::kHeadlessFrame);
        const double took = ThreadCpuMs() - t0;
        worst = std::max(worst, took);
        total += took;
        state.PauseTiming();
        flock.Blasts();
        flock.Refill();
        state.ResumeTiming();
    }
    int active = 0;
    for (const Ref<GameObject>& e : flock.enemies)
        active += e && e->activeSelf() ? 1 : 0;
    state.counters["mean_ms"] = total / static_cast<double>(state.iterations());
    state.counters["worst_ms"] = worst;
    state.counters["in_scene"] = active;
    state.counters["restarts"] = flock.respawned;
}
BENCHMARK(BM_FlockFrame150)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
}  // namespace pb

BENCHMARK_MAIN();
