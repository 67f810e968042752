#pragma once
#include <chrono>
#include <functional>
#include <optional>

namespace pb {

class Engine;

/// The program's one frame loop, for the window and for headless runs alike. Each frame runs the
/// `before` hook (the window polls its events), one Engine::Step, then the `after` hook (the window
/// presents the picture); between frames the loop can keep to a frame rate in real time. The console
/// steps its frames through Frame() too, so every run of the game goes down the same path.
class FrameLoop {
  public:
    struct Options {
        /// Step by the real time the last frame took (the interactive window); otherwise every frame is a
        /// fixed 1/60 s (headless, scripted and screenshot runs).
        bool measureFrameTime = false;
        /// Frames per second to keep to in real time, asked before each wait (the window's target can
        /// change while it runs); unset or 0 runs as fast as the machine allows. A loop more than 0.1 s
        /// behind (a stall) starts counting again rather than rushing frames to catch up.
        std::function<int()> pace;
        /// Run() stops after this many frames.
        std::optional<long long> frames;
        /// Run() stops at SIGINT or SIGTERM (the handlers are installed when Run starts).
        bool stopOnSignal = false;
        /// Before each frame's step.
        std::function<void()> before;
        /// After each frame's step, with the frame's number in this loop (0 for the first).
        std::function<void(long long frame)> after;
        /// Asked before each frame of Run(); true ends the loop.
        std::function<bool()> stop;
    };

    FrameLoop(Engine& engine, Options options);

    /// Runs one frame: `before`, one engine step, `after`.
    void Frame();
    /// Runs frames, keeping to the pace, until `stop`, a signal or the frame count ends it; returns how
    /// many frames ran.
    long long Run();

  private:
    using Clock = std::chrono::steady_clock;
    void Wait();

    Engine& engine_;
    Options options_;
    long long count_ = 0;
    float frameTime_;
    Clock::time_point lastEnd_;
    Clock::time_point next_;
};

}  // namespace pb
