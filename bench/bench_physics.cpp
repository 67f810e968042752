// Physics costs in a play-sized arena: a frame's worth of gun rays, and one fixed step with a full
// wave of chickens on the move.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchChicken.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Rng.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace pb {
namespace {

constexpr int kChickens = 150;
constexpr int kEnemyLayer = 8;

GameObject* Box(const char* name, const Vector3& at, const Vector3& size, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    auto* c = go->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return go;
}

/// Ground 60 × 60 and four walls.
void Arena() {
    Box("Ground", {0, -0.5f, 0}, {60, 1, 60});
    Box("WallN", {0, 2, 30}, {60, 4, 1});
    Box("WallS", {0, 2, -30}, {60, 4, 1});
    Box("WallE", {30, 2, 0}, {1, 4, 60});
    Box("WallW", {-30, 2, 0}, {1, 4, 60});
}

/// A running chicken: kinematic body on the root, capsule body collider, sphere head on a child.
GameObject* Chicken(const Vector3& at) {
    return bench::ChickenBody(at, kEnemyLayer);
}

std::vector<GameObject*> Flock(Rng& rng) {
    std::vector<GameObject*> out;
    for (int i = 0; i < kChickens; ++i)
        out.push_back(Chicken({rng.Range(-25.0f, 25.0f), 0, rng.Range(-5.0f, 28.0f)}));
    return out;
}

class TriggerCounter : public Behaviour {
  public:
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { --enters; }
};

// 200 gun rays from the player's spot into the arena with 150 chickens (goal ≤ 0.5 ms).
void BM_Raycast200InArena(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    Rng rng(7);
    Arena();
    Flock(rng);
    engine.StepFrames(3);
    std::vector<Vector3> directions;
    for (int i = 0; i < 200; ++i)
        directions.push_back(Vector3{rng.Range(-0.8f, 0.8f), rng.Range(-0.15f, 0.1f), 1.0f}.normalized());
    const Vector3 eye{0, 1.6f, -20};
    int hits = 0;
    for (auto _ : state) {
        for (const Vector3& d : directions) {
            RaycastHit hit;
            if (Physics::Raycast(eye, d, hit, 100.0f, Physics::kDefaultRaycastLayers)) ++hits;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits/frame"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast200InArena)->Unit(benchmark::kMillisecond);

// One fixed step: 150 kinematic chickens moving, 30 dynamic bodies tumbling among them and 20
// trigger volumes they run through (goal ≤ 0.5 ms).
void BM_PhysicsStepFullWave(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    Rng rng(11);
    Arena();
    std::vector<GameObject*> flock = Flock(rng);
    std::vector<Rigidbody*> loose;
    for (int i = 0; i < 30; ++i) {
        GameObject* go = GameObject::Create("Prop");
        go->transform().SetPosition(
            {rng.Range(-20.0f, 20.0f), rng.Range(0.5f, 3.0f), rng.Range(-5.0f, 25.0f)});
        auto* rb = go->AddComponent<Rigidbody>();
        if (i % 2)
            go->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        else
            go->AddComponent<SphereCollider>()->radius = 0.3f;
        loose.push_back(rb);
    }
    std::vector<TriggerCounter*> zones;
    for (int i = 0; i < 20; ++i)
        zones.push_back(Box("Zone", {-28.0f + 3.0f * static_cast<float>(i), 1, 10}, {2, 2, 30}, true)
                            ->AddComponent<TriggerCounter>());
    PhysicsWorld& physics = engine.System<PhysicsWorld>();
    std::vector<float> phase(flock.size()), speed(flock.size());
    for (std::size_t i = 0; i < flock.size(); ++i) {
        phase[i] = rng.Range(0.0f, 6.28f);
        speed[i] = rng.Range(0.5f, 1.5f);
    }
    engine.StepFrames(3);
    int step = 0;
    for (auto _ : state) {
        ++step;
        const float t = static_cast<float>(step) * 0.02f;
        for (std::size_t i = 0; i < flock.size(); ++i) {
            Transform& tr = flock[i]->transform();
            const Vector3 p = tr.position();
            tr.SetPosition(
                {p.x + 0.06f * std::sin(phase[i] + speed[i] * t), 0, p.z + 0.06f * std::cos(phase[i] + t)});
            tr.SetRotation(Quaternion::Euler(0, 57.3f * (phase[i] + speed[i] * t), 0));
        }
        // Keep the props busy: a kick now and then so they never all fall asleep.
        if (step % 50 == 0)
            for (Rigidbody* rb : loose)
                rb->AddForce({rng.Range(-2.0f, 2.0f), 4, rng.Range(-2.0f, 2.0f)}, ForceMode::VelocityChange);
        physics.Step(0.02f);
    }
    int inside = 0, awake = 0;
    for (TriggerCounter* z : zones)
        inside += z->enters;
    for (Rigidbody* rb : loose)
        awake += rb->IsSleeping() ? 0 : 1;
    state.counters["overlaps"] = inside;
    state.counters["awake props"] = awake;
}
BENCHMARK(BM_PhysicsStepFullWave)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pb

BENCHMARK_MAIN();
