/*
 * Steps the engine frame by frame between two hooks. Run() alternates Frame() and Wait() and then
 * measures how long the frame took, waiting included, for the following step; Frame() called
 * directly does neither. count_ carries on across calls, while Run() counts its own frames afresh.
 */
#include "app/FrameLoop.h"

#include <csignal>
#include <thread>

#include "platform/core/Engine.h"

namespace pb {

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}

}  // namespace

FrameLoop::FrameLoop(Engine& engine, Options options)
    : engine_(engine), options_(std::move(options)), frameTime_(Engine::kHeadlessFrame) {
    lastEnd_ = next_ = Clock::now();
}

void FrameLoop::Frame() {
    if (options_.before) options_.before();
    engine_.Step(options_.measureFrameTime ? frameTime_ : Engine::kHeadlessFrame);
    if (options_.after) options_.after(count_);
    ++count_;
}

void FrameLoop::Wait() {
    const int fps = options_.pace ? options_.pace() : 0;
    if (fps <= 0) return;
    // Deadlines advance from the previous deadline, not from now, so a late frame shortens the
    // next wait instead of shifting the rhythm; at 60 fps they lie 16,666,666 ns apart.
    next_ += std::chrono::nanoseconds(1'000'000'000LL / fps);
    const auto now = Clock::now();
    if (next_ > now)
        std::this_thread::sleep_until(next_);
    else if (now - next_ > std::chrono::milliseconds(100))
        next_ = now;  // far behind (a stall): start counting again
}

long long FrameLoop::Run() {
    if (options_.stopOnSignal) {
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
    }
    lastEnd_ = next_ = Clock::now();
    long long ran = 0;
    while (!(options_.stopOnSignal && g_stop) && !(options_.frames && ran >= *options_.frames) &&
           !(options_.stop && options_.stop())) {
        Frame();
        ++ran;
        Wait();
        const auto now = Clock::now();
        frameTime_ = std::chrono::duration<float>(now - lastEnd_).count();
        lastEnd_ = now;
    }
    return ran;
}

}  // namespace pb
