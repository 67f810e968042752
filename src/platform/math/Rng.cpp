// The results must not depend on whether the compiler fuses multiply-adds (some targets do by
// default), so fusing is switched off here and all sums are written out in this file.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

#include "platform/math/Rng.h"

#include <cmath>

namespace pb {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
// Fixed stream selector: every Rng walks the same stream, only the seed differs.
constexpr std::uint64_t kStream = 54u;
}  // namespace

void Rng::Seed(std::uint64_t seed) {
    state_ = 0;
    increment_ = (kStream << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

std::uint32_t Rng::NextU32() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + increment_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Rng::Range(int lo, int hi) {
    if (lo > hi) {
        const int t = lo;
        lo = hi;
        hi = t;
    }
    // Span as unsigned: up to 2^32 values, so do the subtraction in 64 bits.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1u;
    std::uint32_t offset = 0;
    if (span > 0xffffffffull) {
        offset = NextU32();
    } else {
        const auto bound = static_cast<std::uint32_t>(span);
        // Reject the lowest (2^32 mod bound) values so every remainder is equally likely.
        const std::uint32_t threshold = static_cast<std::uint32_t>(0u - bound) % bound;
        std::uint32_t r = NextU32();
        while (r < threshold)
            r = NextU32();
        offset = r % bound;
    }
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(offset));
}

float Rng::Value() {
    return static_cast<float>(NextU32() >> 8u) * (1.0f / 16777215.0f);
}

float Rng::Range(float lo, float hi) {
    if (lo == hi) return lo;
    const float v = Value();
    const float span = hi - lo;
    float r = 0.0f;
    if (std::isfinite(span)) {
        const float scaled = span * v;
        r = lo + scaled;
    } else {  // the bounds are too far apart to subtract; blend them instead
        const float a = lo * (1.0f - v);
        const float b = hi * v;
        r = a + b;
    }
    // Rounding can step a hair past an end; keep the result between the bounds.
    return Mathf::Clamp(r, Mathf::Min(lo, hi), Mathf::Max(lo, hi));
}

int Rng::Index(int n) {
    if (n <= 0) return 0;
    return Range(0, n - 1);
}

float Rng::Signed() {
    // 2k - (2^24 - 1) is exact in int, so a single rounding step remains.
    const auto k = static_cast<std::int32_t>(NextU32() >> 8u);
    return static_cast<float>(2 * k - 16777215) * (1.0f / 16777215.0f);
}

Vector3 Rng::InsideUnitSphere() {
    for (;;) {
        const float x = Signed();
        const float y = Signed();
        const float z = Signed();
        if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
    }
}

Vector3 Rng::OnUnitSphere() {
    for (;;) {
        const float x = Signed();
        const float y = Signed();
        const float z = Signed();
        const float m2 = x * x + y * y + z * z;
        if (m2 <= 1.0f && m2 > 1e-8f) {
            const float m = std::sqrt(m2);
            return {x / m, y / m, z / m};
        }
    }
}

Vector2 Rng::InsideUnitCircle() {
    for (;;) {
        const float x = Signed();
        const float y = Signed();
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

Quaternion Rng::Rotation() {
    // Points uniform in the 4D ball, pushed out to its surface, are uniform over unit quaternions
    // and so over rotations.
    for (;;) {
        const float x = Signed();
        const float y = Signed();
        const float z = Signed();
        const float w = Signed();
        const float m2 = x * x + y * y + z * z + w * w;
        if (m2 <= 1.0f && m2 > 1e-8f) {
            const float m = std::sqrt(m2);
            return {x / m, y / m, z / m, w / m};
        }
    }
}

}  // namespace pb
