#pragma once
#include <cstdint>

namespace pb {

/// The engine's clock. Game time advances by the frame time times the time scale; real time by
/// the unscaled frame time (in headless mode a fixed 1/60 s a frame, so it is reproducible).
/// Game code reads it through Time.
struct Clock {
    static constexpr double kFixedStep = 0.02;        ///< physics step, seconds of game time
    static constexpr double kMaxFrameTime = 1.0 / 3;  ///< a longer frame counts as this long

    double time = 0;              ///< game time since start, seconds
    double unscaledTime = 0;      ///< real time since start, seconds
    double fixedTime = 0;         ///< game time of the last fixed step
    float deltaTime = 0;          ///< this frame's scaled duration
    float unscaledDeltaTime = 0;  ///< this frame's real duration
    float timeScale = 1;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;  ///< while FixedUpdate runs, Time::deltaTime is the fixed step
    double fixedAccumulator = 0;
};

}  // namespace pb
