#pragma once
#include <cmath>
#include <limits>

namespace pb {

/// Scalar helpers shared by the vector, quaternion and gameplay code. Angles are in degrees.
/// Every function is total: odd arguments (NaN, huge values, min > max) give a documented result,
/// never undefined behaviour.
struct Mathf {
    /// The circle constant.
    static constexpr float PI = 3.14159265358979323846f;
    /// Multiply degrees by this to get radians.
    static constexpr float Deg2Rad = PI / 180.0f;
    /// Multiply radians by this to get degrees.
    static constexpr float Rad2Deg = 180.0f / PI;
    /// The gap between 1 and the next larger float (about 1.19e-7).
    static constexpr float Epsilon = std::numeric_limits<float>::epsilon();
    /// Positive infinity.
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// `value` limited to [min, max]. With min > max: min when value < min, else max when value > max.
    static constexpr float Clamp(float value, float min, float max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    /// Integer version of Clamp, same rule for min > max.
    static constexpr int Clamp(int value, int min, int max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    /// `value` limited to [0, 1].
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    /// a + (b - a) * t with t limited to [0, 1].
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    /// a + (b - a) * t for any t.
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// The t in [0, 1] for which Lerp(a, b, t) == value; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        if (a == b) return 0.0f;
        return Clamp01((value - a) / (b - a));
    }

    /// Moves `current` towards `target` by at most `maxDelta` without passing it. A negative
    /// maxDelta moves away from the target.
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }

    /// The shortest signed difference target - current in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    /// MoveTowards for angles in degrees: goes the short way round and lands exactly on target
    /// when within maxDelta. The result is not wrapped into [0, 360).
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        const float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }
    /// Lerp between two angles in degrees the short way round; t limited to [0, 1].
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

    /// `t` wrapped into [0, length). length <= 0 (or non-finite input) gives 0.
    static float Repeat(float t, float length) {
        if (!(length > 0.0f) || !std::isfinite(t) || !std::isfinite(length)) return 0.0f;
        const float r = t - std::floor(t / length) * length;
        if (r < 0.0f) return 0.0f;
        if (r >= length) return 0.0f;
        return r;
    }
    /// `t` bounced back and forth between 0 and length (0 at t = 0, length at t = length).
    static float PingPong(float t, float length) {
        const float r = Repeat(t, length * 2.0f);
        return length - Abs(r - length);
    }

    /// The tolerance Approximately uses: a millionth of the larger magnitude, at least 8 Epsilon.
    static float ApproximatelyTolerance(float a, float b) {
        const float scaled = 1e-6f * Max(Abs(a), Abs(b));
        return Max(scaled, Epsilon * 8.0f);
    }
    /// Whether |a - b| is below ApproximatelyTolerance(a, b).
    static bool Approximately(float a, float b) { return Abs(b - a) < ApproximatelyTolerance(a, b); }

    /// 1 for f >= 0 (including 0), -1 otherwise.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    /// Hermite ease from `from` to `to`; t limited to [0, 1], zero slope at both ends.
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = t * t * (3.0f - 2.0f * t);
        return from + (to - from) * t;
    }

    /// Critically damped spring towards target. `velocity` (units/s) is carried between calls by
    /// the caller; smoothTime (s) is roughly the time to reach the target; speed is limited to
    /// maxSpeed; deltaTime (s) <= 0 leaves everything unchanged. Never overshoots the target.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
        if (!(deltaTime > 0.0f)) return current;
        smoothTime = Max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float x = omega * deltaTime;
        const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        const float originalTarget = target;
        const float maxChange = maxSpeed * smoothTime;
        const float change = Clamp(current - target, -maxChange, maxChange);
        target = current - change;
        const float temp = (velocity + omega * change) * deltaTime;
        velocity = (velocity - omega * temp) * decay;
        float output = target + (change + temp) * decay;
        if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
            output = originalTarget;
            velocity = 0.0f;
        }
        return output;
    }

    /// f rounded to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static float Round(float f) {
        if (!std::isfinite(f)) return f;
        const float r = std::round(f);  // halves away from zero
        if (Abs(f - std::trunc(f)) == 0.5f) return 2.0f * std::round(f * 0.5f);
        return r;
    }
    /// Largest whole number <= f.
    static float Floor(float f) { return std::floor(f); }
    /// Smallest whole number >= f.
    static float Ceil(float f) { return std::ceil(f); }
    /// Round(f) as an int; out-of-range values saturate to the int limits, NaN gives 0.
    static int RoundToInt(float f) { return ToIntSaturated(Round(f)); }
    /// Floor(f) as an int, saturating like RoundToInt.
    static int FloorToInt(float f) { return ToIntSaturated(std::floor(f)); }
    /// Ceil(f) as an int, saturating like RoundToInt.
    static int CeilToInt(float f) { return ToIntSaturated(std::ceil(f)); }

    /// |f|.
    static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
    /// |i|; the most negative int stays as it is (no overflow trap).
    static constexpr int Abs(int i) { return i < 0 ? (i == std::numeric_limits<int>::min() ? i : -i) : i; }
    /// The smaller of a and b.
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    /// The larger of a and b.
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    /// The smaller of a and b.
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    /// The larger of a and b.
    static constexpr int Max(int a, int b) { return a > b ? a : b; }

  private:
    static int ToIntSaturated(float whole) {
        if (std::isnan(whole)) return 0;
        // 2^31 is exactly representable as a float; anything at or beyond it does not fit.
        if (whole >= 2147483648.0f) return std::numeric_limits<int>::max();
        if (whole < -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(whole);
    }
};

}  // namespace pb
