// The engine core's costs: a frame of many behaviours, many sequences resumed, and program start.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

extern char** environ;

namespace pb {
namespace {

class Ticker : public Behaviour {
  public:
    float total = 0;
    void Update() override { total += Time::deltaTime(); }
};

class Waiter : public Behaviour {
  public:
    int resumes = 0;
    Sequence Loop() {
        while (true) {
            co_await NextFrame();
            ++resumes;
        }
    }
};

// One frame of a scene with 10,000 active behaviours that each have an Update (goal ≤ 0.3 ms).
void BM_Frame10kBehaviours(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    for (int i = 0; i < 10000; ++i)
        GameObject::Create("t")->AddComponent<Ticker>();
    engine.StepFrames(2);
    for (auto _ : state)
        engine.Step(Engine::kHeadlessFrame);
}
BENCHMARK(BM_Frame10kBehaviours)->Unit(benchmark::kMillisecond);

// 1,000 running timed sequences resumed in one frame (goal ≤ 0.1 ms).
void BM_Resume1000Sequences(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    for (int i = 0; i < 1000; ++i) {
        auto* w = GameObject::Create("w")->AddComponent<Waiter>();
        w->StartSequence(w->Loop());
    }
    engine.StepFrames(2);
    for (auto _ : state)
        engine.Step(Engine::kHeadlessFrame);
}
BENCHMARK(BM_Resume1000Sequences)->Unit(benchmark::kMicrosecond);

// The same frame with no behaviours and no sequences: the fixed cost the two above include.
void BM_EmptyFrame(benchmark::State& state) {
    Engine engine;
    for (auto _ : state)
        engine.Step(Engine::kHeadlessFrame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// Process start of `plumeblast --headless --script` with a one-line script that quits (goal ≤ 50 ms).
void BM_ProcessStartToQuit(benchmark::State& state) {
    const std::string exe = std::string(PB_BINARY_DIR) + "/src/app/plumeblast";
    auto dir = std::filesystem::temp_directory_path() / "pb-bench-start";
    std::filesystem::create_directories(dir);
    const std::string script = (dir / "quit.txt").string();
    std::ofstream(script) << "quit\n";
    const std::string data = dir.string();
    for (auto _ : state) {
        const char* argv[] = {exe.c_str(), "--headless",   "--data-dir", data.c_str(),
                              "--script",  script.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
        pid_t pid = 0;
        if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(pid, &status, 0);
    }
}
BENCHMARK(BM_ProcessStartToQuit)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
}  // namespace pb

BENCHMARK_MAIN();
