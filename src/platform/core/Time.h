#pragma once
#include <cstdint>

namespace pb {

/// Read access to the running engine's clock (and the time scale setter). Game code never
/// reads the wall clock; calendar time comes from the clock service.
class Time {
  public:
    /// Duration of this frame in scaled seconds (the fixed step inside FixedUpdate).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    /// Game time since start (scaled), seconds.
    static float time();
    static double timeAsDouble();
    /// Real time since start (unscaled), seconds.
    static float unscaledTime();
    static float realtimeSinceStartup() { return unscaledTime(); }
    static float timeScale();
    /// Sets the time scale (clamped to 0..100). 0 freezes game time and scaled waits.
    static void SetTimeScale(float scale);
    static std::uint64_t frameCount();
};

}  // namespace pb
