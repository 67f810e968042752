// The renderer on the software rasteriser: 1280×720 off screen, LP_NUM_THREADS=2, the demo
// arena with 150 chickens (13 primitives each), 300 live particles and the UI draw list (when the
// scene has UI). Goal: a whole frame ≤ 16.7 ms. The split benchmarks show where the time goes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>

#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/UiCamera.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/Window.h"

namespace pb {
namespace {

/// One window, engine and scene for every benchmark of this program.
struct Stage {
    Window window;
    std::unique_ptr<Engine> engine;
    RenderSystem* renderer = nullptr;
    bool ok = false;

    Stage() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LP_NUM_THREADS", "2", 0);
        Log::SetEcho(false);
        GameSetup::RegisterAll();
        WindowOptions options;
        options.vsync = false;
        std::string error;
        if (!window.Open(options, error)) return;
        EngineOptions eo;
        eo.headless = false;
        engine = std::make_unique<Engine>(eo);
        GameSetup::Attach(*engine);
        renderer = &engine->System<RenderSystem>();
        UiCamera::Connect(*engine);
        renderer->SetUiSource([] { return &UiSystem::DrawList(); });
        if (!renderer->ready() || !SceneLoader::LoadNow(*engine, "EngineDemo")) return;
        // The demo's own flock leaves; 150 chickens stand in a block in front of the camera.
        if (GameObject* flock = GameObject::Find("/Flock")) flock->SetActive(false);
        auto model = AssetRef<Model>();
        model.Set("Chicken");
        for (int i = 0; i < 150; ++i) {
            GameObject* c = GameObject::Create("Chicken");
            c->transform().SetPosition(
                {-7.0f + 1.4f * static_cast<float>(i % 11), 0.0f, -2.0f + 1.6f * static_cast<float>(i / 11)});
            c->transform().SetEulerAngles({0.0f, 180.0f + static_cast<float>((i * 37) % 60) - 30.0f, 0.0f});
            auto* r = c->AddComponent<MeshRenderer>();
            r->model = model;
            r->castShadows = true;
        }
        // 300 particles alive all the time.
        GameObject* fx = GameObject::Create("Bench Particles");
        fx->transform().SetPosition({0, 1, 4});
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->loop = true;
        ps->rateOverTime = 300;
        ps->startLifetime = {1000, 1000};
        ps->startSpeed = {0.0f, 0.0f};
        ps->shape = ParticleShape::Sphere;
        ps->shapeRadius = 5;
        ps->maxParticles = 300;
        for (int i = 0; i < 120; ++i)
            engine->Step(Engine::kHeadlessFrame);
        ok = ps->particleCount() == 300;
        // PB_BENCH_PNG=file.png saves the benchmarked picture, to look at.
        if (const char* png = std::getenv("PB_BENCH_PNG")) {
            std::string ignored;
            renderer->SaveScreenshot(png, ignored);
        }
    }
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

/// CPU seconds used by the whole process so far (every thread: ours and the rasteriser's).
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void Report(benchmark::State& state, const RenderSystem& r) {
    const auto& s = r.stats();
    state.counters["draws"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["instances"] = s.instances;
}

// A whole frame as the window loop runs it: Engine::Step (which renders), present, and waiting
// for the rasteriser to finish the picture.
void BM_Frame(benchmark::State& state) {
    Stage& s = TheStage();
    if (!s.ok) return state.SkipWithError("no offscreen renderer");
    const double cpu0 = ProcessCpuSeconds();
    for (auto _ : state) {
        s.engine->Step(Engine::kHeadlessFrame);
        s.window.Present();
        s.renderer->Finish();
    }
    // All threads' CPU per frame: what the frame costs in total, however busy the machine is.
    state.counters["all_threads_cpu_ms"] =
        (ProcessCpuSeconds() - cpu0) * 1000.0 / static_cast<double>(state.iterations());
    Report(state, *s.renderer);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The fixed cost every frame pays: clearing, presenting and waiting, with nothing drawn.
void BM_EmptyFrame(benchmark::State& state) {
    Stage& s = TheStage();
    if (!s.ok) return state.SkipWithError("no offscreen renderer");
    std::vector<Camera*> cameras = RenderWorld::Current()->cameras();
    for (Camera* c : cameras)
        c->SetEnabled(false);
    for (auto _ : state) {
        s.renderer->Render();
        s.window.Present();
        s.renderer->Finish();
    }
    for (Camera* c : cameras)
        c->SetEnabled(true);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

// CPU batching: gathering renderers, culling, building the instance lists.
void BM_BuildQueue(benchmark::State& state) {
    Stage& s = TheStage();
    if (!s.ok) return state.SkipWithError("no offscreen renderer");
    RenderQueue q;
    for (auto _ : state) {
        q.Build(*RenderWorld::Current(), *Camera::main());
        benchmark::DoNotOptimize(q.instanceCount);
    }
    state.counters["instances"] = q.instanceCount;
    state.counters["batches"] = q.batchCount();
}
BENCHMARK(BM_BuildQueue)->Unit(benchmark::kMillisecond);

// Drawing only (batching + GL commands + rasterising), the world standing still.
void BM_RenderAndFinish(benchmark::State& state) {
    Stage& s = TheStage();
    if (!s.ok) return state.SkipWithError("no offscreen renderer");
    double build = 0, submit = 0;
    for (auto _ : state) {
        s.renderer->Render();
        s.renderer->Finish();
        build += s.renderer->stats().buildMs;
        submit += s.renderer->stats().submitMs;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = build / n;
    state.counters["submit_ms"] = submit / n;
    Report(state, *s.renderer);
}
BENCHMARK(BM_RenderAndFinish)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Reading the picture back (screenshots only; the frame loop never does this).
void BM_Capture(benchmark::State& state) {
    Stage& s = TheStage();
    if (!s.ok) return state.SkipWithError("no offscreen renderer");
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    for (auto _ : state)
        s.renderer->Capture(rgba, w, h);
}
BENCHMARK(BM_Capture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pb

BENCHMARK_MAIN();
