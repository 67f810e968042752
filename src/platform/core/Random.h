#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace pb {

/// The running engine's seeded random generator. Whole-number ranges include both bounds
/// (Range(0, 99) has 100 results); fractions are uniform between the bounds.
class Random {
  public:
    static int Range(int lo, int hi);
    static float Range(float lo, float hi);
    /// 0 .. n-1 (0 when n <= 0).
    static int Index(int n);
    /// Uniform in [0, 1].
    static float value();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static Quaternion rotation();
    /// Restarts the generator from a seed.
    static void InitState(unsigned long long seed);
};

}  // namespace pb
