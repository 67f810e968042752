#pragma once
#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace pb {

/// A small seedable random number generator (PCG32: 64-bit linear congruential state, 32-bit
/// permuted output). The same seed gives the same sequence on every platform and compiler: only
/// integer arithmetic and correctly rounded float operations are used, no standard-library
/// distributions. Cheap to copy; not thread-safe (give each thread its own).
class Rng {
  public:
    /// Everything needed to resume a sequence exactly (see State / SetState).
    struct Snapshot {
        std::uint64_t state = 0;      ///< The generator's position.
        std::uint64_t increment = 1;  ///< The stream constant (always odd).
    };

    /// A generator seeded with `seed` (see Seed).
    explicit Rng(std::uint64_t seed = 1) { Seed(seed); }

    /// Restarts the sequence for `seed`; equal seeds give equal sequences.
    void Seed(std::uint64_t seed);
    /// The current position, for saving.
    Snapshot State() const { return {state_, increment_}; }
    /// Resumes from a saved position. An even increment (never produced by State) is made odd.
    void SetState(const Snapshot& snapshot) {
        state_ = snapshot.state;
        increment_ = snapshot.increment | 1u;
    }

    /// The next 32 random bits.
    std::uint32_t NextU32();
    /// A whole number in [lo, hi], both ends possible, every value equally likely (no modulo
    /// bias). lo > hi is treated as Range(hi, lo).
    int Range(int lo, int hi);
    /// A uniformly distributed float between lo and hi (either order); lo == hi returns lo.
    float Range(float lo, float hi);
    /// A whole number in [0, n - 1]; n <= 0 returns 0 (and draws nothing).
    int Index(int n);
    /// A float in [0, 1], both ends possible (24-bit resolution).
    float Value();
    /// A point uniformly distributed inside the unit ball (length <= 1).
    Vector3 InsideUnitSphere();
    /// A direction uniformly distributed over the unit sphere (length 1).
    Vector3 OnUnitSphere();
    /// A point uniformly distributed inside the unit disc (length <= 1).
    Vector2 InsideUnitCircle();
    /// A rotation uniformly distributed over all rotations (unit quaternion).
    Quaternion Rotation();

  private:
    // Uniform in [-1, 1] (24-bit resolution).
    float Signed();

    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 1;
};

}  // namespace pb
