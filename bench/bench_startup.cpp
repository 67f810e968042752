// Program start to the first presented frame of the demo scene in the window build, off screen
// on the software rasteriser (goal ≤ 300 ms): the time from starting `plumeblast --scene
// EngineDemo` until it logs "window: first frame presented" on standard error. Also the whole
// run of one frame to exit, which adds shutting down.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const std::string kExe = std::string(PB_BINARY_DIR) + "/src/app/plumeblast";

/// Starts the program with stderr on a pipe; returns its pid and the pipe's read end.
pid_t Start(const char* frames, int& readEnd) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    static const std::string data = (std::filesystem::temp_directory_path() / "pb-bench-startup").string();
    std::filesystem::create_directories(data);
    const char* argv[] = {kExe.c_str(), "--scene",    "EngineDemo", "--frames",
                          frames,       "--data-dir", data.c_str(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, kExe.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    readEnd = fds[0];
    return pid;
}

/// Reads the child's standard error until `marker` shows up; false if it never does.
bool WaitFor(int fd, const char* marker) {
    std::string seen;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find(marker) != std::string::npos) return true;
    }
}

void Environment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "2", 0);
}

void BM_StartToFirstPresentedFrame(benchmark::State& state) {
    Environment();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int fd = -1;
        const pid_t pid = Start("100000", fd);
        if (pid < 0) return state.SkipWithError("cannot start the program");
        const bool presented = WaitFor(fd, "first frame presented");
        const auto end = std::chrono::steady_clock::now();
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        close(fd);
        if (!presented) return state.SkipWithError("the program never presented a frame");
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_StartToFirstPresentedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_OneFrameRunToExit(benchmark::State& state) {
    Environment();
    for (auto _ : state) {
        int fd = -1;
        const pid_t pid = Start("1", fd);
        if (pid < 0) return state.SkipWithError("cannot start the program");
        char buffer[4096];
        while (read(fd, buffer, sizeof buffer) > 0) {
        }
        int status = 0;
        waitpid(pid, &status, 0);
        close(fd);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return state.SkipWithError("the program failed");
    }
}
BENCHMARK(BM_OneFrameRunToExit)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
