/*
 * Pins down the scalar maths helpers, above all at their edges: crossed bounds, zero lengths,
 * angle wrap-around, halves, NaN and values too large for int. The functions are called directly
 * with fixed numbers and keep no state of their own; SmoothDamp is the exception in use, since its
 * caller holds the velocity and passes it back in on the next step.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/math/Mathf.h"

namespace pb {
namespace {

TEST(MathfTest, ClampNeverMisbehavesWithCrossedBounds) {
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 10.0f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp(-5.0f, 0.0f, 10.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp(15.0f, 0.0f, 10.0f), 10.0f);
    // min > max: below min gives min, otherwise above max gives max.
    EXPECT_FLOAT_EQ(Mathf::Clamp(-1.0f, 10.0f, 0.0f), 10.0f);
    // The lower bound is tested first: 5 is below 10, so the answer is 10 although it lies above
    // the other bound. 20 passes that test and then falls to 0.
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 10.0f, 0.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp(20.0f, 10.0f, 0.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(7, 1, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-7, 3, 1), 3);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
}

TEST(MathfTest, LerpFamily) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 3), 20.0f);
    // Without the limit on t the line simply continues: 10 + 10 * 3 = 40.
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, 3), 40.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 12.5f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    // A falling range works too: (12.5 - 20) / (10 - 20) = 0.75.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 12.5f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 5), 0.0f);  // no divide by zero
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2.0f), 10.0f);
    // A straight line would give exactly 1 here, so a smaller value proves the slow start.
    EXPECT_LT(Mathf::SmoothStep(0, 10, 0.1f), 1.0f);  // eases in
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    // The step of 3 would reach 12; it stops at the target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
}

TEST(MathfTest, AnglesWrapTheShortWay) {
    struct Case {
        float current, target, delta;
    };
    // The difference is brought into the range above -180 up to and including 180. 0 to 270
    // becomes 270 - 360 = -90, and an exact half turn is +180 whichever way it was written.
    const Case cases[] = {
        {0, 90, 90},   {0, 270, -90},  {350, 10, 20}, {10, 350, -20}, {0, 180, 180},
        {180, 0, 180}, {0, -180, 180}, {720, 30, 30}, {-45, 45, 90},  {0, 540, 180},
    };
    for (const Case& c : cases) {
        const float d = Mathf::DeltaAngle(c.current, c.target);
        EXPECT_NEAR(d, c.delta, 1e-4f) << c.current << " -> " << c.target;
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
    // The result is the start plus part of the short way, 350 + 0.5 * 20, and is not wrapped back
    // to 0..360. That is also why 10 towards 350 can end at -10.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 5.0f), -10.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // The allowed step of 50 covers the 20 degrees left, so the target comes back as given, 10 and
    // not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10, 350, 5), 5.0f, 1e-4f);
}

TEST(MathfTest, RepeatAndPingPong) {
    EXPECT_NEAR(Mathf::Repeat(7.5f, 3), 1.5f, 1e-5f);
    // Negative input wraps upwards, -0.5 + 3 = 2.5, where a plain fmod would keep the sign.
    EXPECT_NEAR(Mathf::Repeat(-0.5f, 3), 2.5f, 1e-5f);
    EXPECT_NEAR(Mathf::Repeat(3, 3), 0.0f, 1e-5f);
    EXPECT_GE(Mathf::Repeat(-1e-9f, 360), 0.0f);
    EXPECT_LT(Mathf::Repeat(-1e-9f, 360), 360.0f);  // would round up to 360 without care
    // A zero length and a NaN both give 0, so neither spreads NaN into the caller's values.
    EXPECT_FLOAT_EQ(Mathf::Repeat(5, 0), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(std::numeric_limits<float>::quiet_NaN(), 3), 0.0f);
    EXPECT_NEAR(Mathf::PingPong(0, 2), 0.0f, 1e-5f);
    EXPECT_NEAR(Mathf::PingPong(1.5f, 2), 1.5f, 1e-5f);
    // The wave has a period of twice the length. 2.5 is on the way back, 4 - 2.5 = 1.5; 4.5 has
    // started again at 0.5.
    EXPECT_NEAR(Mathf::PingPong(2.5f, 2), 1.5f, 1e-5f);
    EXPECT_NEAR(Mathf::PingPong(4.5f, 2), 0.5f, 1e-5f);
    EXPECT_NEAR(Mathf::PingPong(-0.5f, 2), 0.5f, 1e-5f);
}

TEST(MathfTest, RoundingHalvesToEvenAndSaturates) {
    struct Case {
        float in;
        int out;
    };
    // Exact halves go to the even neighbour, so 1.5 and 2.5 both give 2. Rounding halves upwards
    // would turn 2.5 into 3.
    const Case cases[] = {{0.5f, 0},   {1.5f, 2}, {2.5f, 2}, {3.5f, 4},   {-0.5f, 0}, {-1.5f, -2},
                          {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {0.0f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
    EXPECT_FLOAT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
    // Out of range and NaN: saturate / zero instead of undefined conversion.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::FloorToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::CeilToInt(-Mathf::Infinity), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    // Floats are 128 apart just below 2^31, so this is 2^31 - 128. It still fits an int and must
    // not be caught by the saturation.
    EXPECT_EQ(Mathf::RoundToInt(2147483520.0f), 2147483520);  // largest float below 2^31
}

TEST(MathfTest, SmallHelpers) {
    // Zero counts as positive, so Sign has no zero result a caller must handle.
    EXPECT_FLOAT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_FLOAT_EQ(Mathf::Sign(2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Abs(-2.0f), 2.0f);
    EXPECT_EQ(Mathf::Abs(-2), 2);
    // The positive counterpart does not fit in an int, so this one input stays negative.
    EXPECT_EQ(Mathf::Abs(INT_MIN), INT_MIN);
    EXPECT_EQ(Mathf::Min(3, -2), -2);
    EXPECT_FLOAT_EQ(Mathf::Max(3.0f, -2.0f), 3.0f);
    EXPECT_NEAR(Mathf::PI * Mathf::Rad2Deg, 180.0f, 1e-4f);
    EXPECT_NEAR(90.0f * Mathf::Deg2Rad, Mathf::PI / 2, 1e-6f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the values: 0.5 is accepted at a million, while 0.001 is refused at
    // 1. Near zero a small fixed tolerance takes over.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-7f));
    EXPECT_TRUE(std::isinf(Mathf::Infinity));
}

TEST(MathfTest, SmoothDamp) {
    float pos = 0, vel = 0;
    // 300 steps of 1/60 s are 5 seconds, twenty times the smoothing time, enough to settle. vel is
    // carried between the calls, and the check inside the loop catches an overshoot on the way.
    for (int i = 0; i < 300; ++i) {
        pos = Mathf::SmoothDamp(pos, 10, vel, 0.25f, 1000, 1.0f / 60.0f);
        ASSERT_LE(pos, 10.0f + 1e-4f);
    }
    EXPECT_NEAR(pos, 10.0f, 1e-3f);
    // Speed limit: after one frame it cannot have covered more than maxSpeed * dt.
    vel = 0;
    // The limit is 5 * 0.1 = 0.5, far less than the short smoothing time would otherwise allow.
    EXPECT_LE(Mathf::SmoothDamp(0, 100, vel, 0.01f, 5, 0.1f), 0.5f + 1e-4f);
    vel = 3;
    // A step of zero time, as in a paused game, returns the current value and leaves the velocity
    // untouched.
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(1, 100, vel, 0.3f, 5, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(vel, 3.0f);
}

}  // namespace
}  // namespace pb
