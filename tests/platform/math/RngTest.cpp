#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math/Rng.h"

namespace pb {
namespace {

// Pearson's statistic for counts that should all be equal.
double ChiSquare(const std::vector<int>& counts, int draws) {
    const double expected = static_cast<double>(draws) / static_cast<double>(counts.size());
    double sum = 0;
    for (int c : counts)
        sum += (c - expected) * (c - expected) / expected;
    return sum;
}

TEST(RngTest, PinnedSequence) {
    // Seed 42 reproduces the reference PCG32 output for stream 54. If this changes, saved replays
    // and seeded levels change with it.
    Rng rng(42);
    const std::uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                      0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (std::uint32_t e : expected)
        EXPECT_EQ(rng.NextU32(), e);

    Rng ranges(42);
    const int firstRanges[] = {83, 97, 24, 55, 55};
    for (int e : firstRanges)
        EXPECT_EQ(ranges.Range(0, 99), e);

    Rng values(42);
    EXPECT_FLOAT_EQ(values.Value(), 0.630310237f);
    EXPECT_FLOAT_EQ(values.Value(), 0.481566727f);

    Rng defaults;
    EXPECT_EQ(defaults.NextU32(), 0x9b6bdda9u);
}

TEST(RngTest, SameSeedSameSequenceAndStateRoundTrips) {
    Rng a(123456789), b(123456789), c(123456790);
    bool anyDifferent = false;
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t x = a.NextU32();
        ASSERT_EQ(x, b.NextU32());
        anyDifferent |= x != c.NextU32();
    }
    EXPECT_TRUE(anyDifferent);

    // Seed restarts; State/SetState resumes mid-sequence, including float and vector draws.
    a.Seed(5);
    const std::uint32_t first = a.NextU32();
    a.Seed(5);
    EXPECT_EQ(a.NextU32(), first);
    a.Range(0, 10);
    const Rng::Snapshot saved = a.State();
    const float v1 = a.Value();
    const Vector3 s1 = a.OnUnitSphere();
    const int r1 = a.Range(-50, 50);
    Rng other(999);
    other.SetState(saved);
    EXPECT_EQ(other.Value(), v1);
    EXPECT_EQ(other.OnUnitSphere(), s1);
    EXPECT_EQ(other.Range(-50, 50), r1);
}

TEST(RngTest, IntRangeHitsBothEndsAndNothingElse) {
    Rng rng(1);
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
        const int r = rng.Range(-3, 3);
        ASSERT_GE(r, -3);
        ASSERT_LE(r, 3);
        sawLo |= r == -3;
        sawHi |= r == 3;
    }
    EXPECT_TRUE(sawLo);
    EXPECT_TRUE(sawHi);
    // Crossed bounds are swapped, a single value is that value.
    for (int i = 0; i < 200; ++i) {
        const int r = rng.Range(10, 5);
        ASSERT_GE(r, 5);
        ASSERT_LE(r, 10);
    }
    EXPECT_EQ(rng.Range(7, 7), 7);
    // The full int span and spans wider than INT_MAX must not overflow.
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 100; ++i) {
        const int r = rng.Range(INT_MIN, INT_MAX);
        sawNegative |= r < 0;
        sawPositive |= r > 0;
        const int s = rng.Range(-2, INT_MAX);
        ASSERT_GE(s, -2);
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RngTest, IntRangeIsUniform) {
    Rng rng(2024);
    const int buckets = 100, draws = 200000;
    std::vector<int> counts(buckets, 0);
    for (int i = 0; i < draws; ++i)
        ++counts[rng.Range(0, 99)];
    for (int c : counts)
        EXPECT_GT(c, 0);
    // 99 degrees of freedom: the 99.9th percentile is about 149.
    EXPECT_LT(ChiSquare(counts, draws), 149.0);

    // A span of 3 * 2^30 values, which does not divide 2^32: a plain modulo would give the lowest
    // third of the span half of all draws.
    const int lo = INT_MIN, hi = (1 << 30) - 1;
    std::vector<int> halves(2, 0);
    for (int i = 0; i < 60000; ++i)
        ++halves[rng.Range(lo, hi) < -(1 << 30) ? 0 : 1];
    EXPECT_NEAR(halves[0] / 60000.0, 1.0 / 3.0, 0.01);
}

TEST(RngTest, IndexStaysBelowN) {
    Rng rng(8);
    std::vector<int> counts(7, 0);
    for (int i = 0; i < 7000; ++i) {
        const int k = rng.Index(7);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 7);
        ++counts[k];
    }
    for (int c : counts)
        EXPECT_GT(c, 800);
    EXPECT_EQ(rng.Index(1), 0);
    EXPECT_EQ(rng.Index(0), 0);
    EXPECT_EQ(rng.Index(-5), 0);
}

TEST(RngTest, FloatDrawsStayInBounds) {
    Rng rng(31);
    float lo = 1, hi = 0;
    std::vector<int> counts(10, 0);
    for (int i = 0; i < 100000; ++i) {
        const float v = rng.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = Mathf::Min(lo, v);
        hi = Mathf::Max(hi, v);
        ++counts[Mathf::Min(static_cast<int>(v * 10), 9)];
        const float r = rng.Range(-2.5f, 7.5f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 7.5f);
        const float back = rng.Range(3.0f, 1.0f);
        ASSERT_GE(back, 1.0f);
        ASSERT_LE(back, 3.0f);
    }
    EXPECT_LT(lo, 1e-3f);
    EXPECT_GT(hi, 1.0f - 1e-3f);
    EXPECT_LT(ChiSquare(counts, 100000), 27.9);  // 9 degrees of freedom, 99.9th percentile
    EXPECT_EQ(rng.Range(4.25f, 4.25f), 4.25f);
    const float huge = rng.Range(-3e38f, 3e38f);  // the span overflows a float
    EXPECT_TRUE(std::isfinite(huge));
}

TEST(RngTest, GeometricDraws) {
    Rng rng(77);
    Vector3 sphereMean, ballMean, rotatedMean;
    const int n = 20000;
    int ballInnerHalf = 0;
    for (int i = 0; i < n; ++i) {
        const Vector3 s = rng.OnUnitSphere();
        ASSERT_NEAR(s.magnitude(), 1.0f, 1e-5f);
        sphereMean += s;
        const Vector3 b = rng.InsideUnitSphere();
        ASSERT_LE(b.sqrMagnitude(), 1.0f);
        ballMean += b;
        ballInnerHalf += b.magnitude() < 0.5f;
        const Vector2 c = rng.InsideUnitCircle();
        ASSERT_LE(c.sqrMagnitude(), 1.0f);
        const Quaternion q = rng.Rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        rotatedMean += q * Vector3::forward;
    }
    EXPECT_LT((sphereMean / n).magnitude(), 0.03f);
    EXPECT_LT((ballMean / n).magnitude(), 0.03f);
    EXPECT_LT((rotatedMean / n).magnitude(), 0.03f);
    // Uniform in volume: an eighth of the points lie within half the radius.
    EXPECT_NEAR(ballInnerHalf / static_cast<double>(n), 0.125, 0.01);
}

}  // namespace
}  // namespace pb
