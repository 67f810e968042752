/*
 * Checks vector arithmetic, angles, projection, interpolation and damping with small values that
 * can be worked by hand. EXPECT_EQ on vectors calls their own ==, which for Vector2 and Vector3
 * accepts tiny differences, so those are closeness checks; stricter or looser limits use
 * EXPECT_FLOAT_EQ or EXPECT_NEAR on scalars. Degenerate inputs such as zero vectors, opposite
 * directions and zero time steps appear beside the ordinary cases, because they are where a
 * division by zero would show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace pb {

// Readable failure messages for EXPECT_EQ on vectors.
static void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
// gtest finds these overloads by argument-dependent lookup, so they must stay in pb, the namespace
// of the vector types, and not move into the unnamed one below. Being static keeps them local to
// this test.
static void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
static void PrintTo(const Vector4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}

namespace {

// Going round right, up, forward in order gives the next axis, and swapping the operands flips the
// sign. In the last row x is 2*6 - 3*5 = -3, y is 3*4 - 1*6 = 6 and z is 1*5 - 2*4 = -3.
TEST(VectorTest, CrossFollowsTheStandardFormula) {
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::right), Vector3::back);
    EXPECT_EQ(Vector3::Cross(Vector3{1, 2, 3}, Vector3{4, 5, 6}), (Vector3{-3, 6, -3}));
}

TEST(VectorTest, Arithmetic) {
    const Vector3 a{1, 2, 3};
    EXPECT_EQ(a + Vector3::one, (Vector3{2, 3, 4}));
    EXPECT_EQ(a - Vector3::one, (Vector3{0, 1, 2}));
    EXPECT_EQ(-a, (Vector3{-1, -2, -3}));
    EXPECT_EQ(a * 2.0f, 2.0f * a);
    EXPECT_EQ(a / 2.0f, (Vector3{0.5f, 1, 1.5f}));
    EXPECT_EQ(Vector3::Scale(a, Vector3{2, 0, -1}), (Vector3{2, 0, -3}));
    // Min and Max work per component, so the result can mix both inputs and equal neither.
    EXPECT_EQ(Vector3::Min(a, Vector3{0, 5, 3}), (Vector3{0, 2, 3}));
    EXPECT_EQ(Vector3::Max(a, Vector3{0, 5, 3}), (Vector3{1, 5, 3}));
    EXPECT_FLOAT_EQ(a[0], 1.0f);
    EXPECT_FLOAT_EQ(a[1], 2.0f);
    EXPECT_FLOAT_EQ(a[2], 3.0f);
    Vector3 b = a;
    // Writing through the index must change the vector itself, which needs operator[] to return a
    // reference.
    b[1] = 7;
    EXPECT_FLOAT_EQ(b.y, 7.0f);
    EXPECT_FLOAT_EQ(Vector3::Dot(a, Vector3{4, 5, 6}), 32.0f);
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3::zero, Vector3{3, 4, 0}), 5.0f);
    EXPECT_FLOAT_EQ((Vector3{3, 4, 12}).sqrMagnitude(), 169.0f);
}

TEST(VectorTest, EqualityIsApproximate) {
    // A gap of 1e-6 is equal and one of 1e-4 is not. Floats near 3 are about 2.4e-7 apart, so
    // 3.000001f really is a different number from 3.
    EXPECT_TRUE((Vector3{1, 2, 3}) == (Vector3{1, 2, 3.000001f}));
    EXPECT_TRUE((Vector3{1, 2, 3}) != (Vector3{1, 2, 3.0001f}));
    EXPECT_TRUE((Vector2{1, 2}) == (Vector2{1.000001f, 2}));
    EXPECT_TRUE((Vector2{1, 2}) != (Vector2{1.0001f, 2}));
}

TEST(VectorTest, NormalizeKeepsZeroAtZero) {
    EXPECT_EQ((Vector3{0, 3, 4}).normalized(), (Vector3{0, 0.6f, 0.8f}));
    EXPECT_EQ(Vector3::Normalize(Vector3{0, 0, -9}), Vector3::back);
    const Vector3 z = Vector3::zero.normalized();
    // Dividing by a zero length would give NaN, hence the explicit finite check.
    EXPECT_TRUE(std::isfinite(z.x) && z == Vector3::zero);
    // Lengths as small as 1e-9 count as zero, so a tiny but valid direction is lost unless it is
    // scaled up first.
    EXPECT_EQ((Vector3{1e-9f, 0, 0}).normalized(), Vector3::zero);
    EXPECT_EQ(Vector2::zero.normalized(), Vector2::zero);
}

TEST(VectorTest, Angles) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::right), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3{0, 0, -2}), 180.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3{0, 1, 1}), 45.0f, 1e-4f);
    // The angle to a zero vector is undefined and is reported as 0.
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::zero), 0.0f, 1e-6f);
    // Tiny angles are resolved (an acos-based version returns 0 here).
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3{1e-4f, 0, 1}), 1e-4f * Mathf::Rad2Deg, 1e-5f);
    // The sign matches the rotation convention: a positive turn about up takes forward to right.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f, 1e-4f);
    const Vector3 axis{1, 2, 3};
    // Only a vector perpendicular to the axis sweeps the full turn. One leaning towards the axis
    // would move through less than 37 degrees. Here it is {-3, 0, 1}, whose dot with the axis is
    // -3 + 3 = 0.
    const Vector3 across = Vector3::Cross(axis, Vector3::up);  // perpendicular to the axis
    EXPECT_NEAR(Vector3::SignedAngle(across, Quaternion::AngleAxis(37, axis) * across, axis), 37.0f, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(across, Quaternion::AngleAxis(-37, axis) * across, axis), -37.0f, 1e-3f);

    EXPECT_NEAR(Vector2::Angle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
    // In 2D positive means counterclockwise, right towards up, and Perpendicular turns the same
    // way.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::down), -90.0f, 1e-4f);
    EXPECT_EQ(Vector2::Perpendicular(Vector2::right), Vector2::up);
}

TEST(VectorTest, ProjectionAndReflection) {
    const Vector3 v{3, 4, 5};
    // The length of the second vector cancels out: 4 * 10 / 100 * 10 = 4.
    EXPECT_EQ(Vector3::Project(v, Vector3{0, 10, 0}), (Vector3{0, 4, 0}));
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3{0, 10, 0}), (Vector3{3, 0, 5}));
    // With a zero vector there is nothing to project onto, so Project gives zero and
    // ProjectOnPlane returns its input unchanged.
    EXPECT_EQ(Vector3::Project(v, Vector3::zero), Vector3::zero);
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::zero), v);
    // Reflection takes away twice the part along the normal: -1 - 2 * (-1) = 1.
    EXPECT_EQ(Vector3::Reflect(Vector3{1, -1, 0}, Vector3::up), (Vector3{1, 1, 0}));
    EXPECT_EQ(Vector2::Reflect(Vector2{1, -1}, Vector2::up), (Vector2{1, 1}));
}

TEST(VectorTest, LerpClampsAndUnclampedDoesNot) {
    const Vector3 a{0, 0, 0}, b{10, 20, 30};
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), (Vector3{5, 10, 15}));
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    // As a is the origin, a factor of 2 lands on twice b, well past the end where Lerp stops.
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), b * 2.0f);
    EXPECT_EQ(Vector2::Lerp(Vector2::zero, Vector2::one, 3.0f), Vector2::one);
}

TEST(VectorTest, MoveTowardsAndClampMagnitude) {
    const Vector3 target{10, 0, 0};
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, target, 3), (Vector3{3, 0, 0}));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, target, 30), target);
    // Start and target coincide, so dividing by the distance would divide by zero.
    EXPECT_EQ(Vector3::MoveTowards(target, target, 0), target);
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, Vector2{0, 4}, 1), Vector2::up);
    // A length of 50 is cut to 5, which scales each component by 0.1. Shorter vectors are left
    // alone, not stretched.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3{0, 30, 40}, 5), (Vector3{0, 3, 4}));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3{0, 3, 4}, 50), (Vector3{0, 3, 4}));
    // A negative limit acts as zero. Scaling by it would flip the vector instead.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3{0, 3, 4}, -1), Vector3::zero);
    EXPECT_EQ(Vector2::ClampMagnitude(Vector2{30, 40}, 5), (Vector2{3, 4}));
}

TEST(VectorTest, SlerpTurnsDirections) {
    // Direction and length are blended separately: lengths 1 and 3 give 2, while the direction
    // turns 45 of the 90 degrees. A straight blend would be shorter and lean towards the longer
    // vector.
    const Vector3 mid = Vector3::Slerp(Vector3::forward, Vector3::right * 3.0f, 0.5f);
    EXPECT_NEAR(mid.magnitude(), 2.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(mid, Vector3::forward), 45.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(mid, Vector3::right), 45.0f, 1e-3f);
    EXPECT_EQ(Vector3::Slerp(Vector3::forward, Vector3::right, 2.0f), Vector3::right);
    EXPECT_EQ(Vector3::Slerp(Vector3::forward, Vector3::right, 0.0f), Vector3::forward);
    // Opposite directions still give a unit vector at right angles to both.
    const Vector3 flip = Vector3::Slerp(Vector3::forward, Vector3::back, 0.5f);
    EXPECT_NEAR(flip.magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(flip, Vector3::forward), 0.0f, 1e-4f);
    // A zero vector has no direction to turn from, so the result is the plain straight blend.
    EXPECT_EQ(Vector3::Slerp(Vector3::zero, Vector3::up, 0.5f), (Vector3{0, 0.5f, 0}));
}

TEST(VectorTest, SmoothDampSettlesWithoutOvershoot) {
    const Vector3 target{10, 0, 0};
    Vector3 pos = Vector3::zero;
    Vector3 vel = Vector3::zero;
    float maxStep = 0;
    for (int i = 0; i < 300; ++i) {
        // vel is updated by the call and carries the motion from one frame to the next, so the
        // same variable must be passed every time. The 300 frames cover 5 seconds, long compared
        // with the smoothing time of 0.3.
        const Vector3 next = Vector3::SmoothDamp(pos, target, vel, 0.3f, 20.0f, 1.0f / 60.0f);
        maxStep = Mathf::Max(maxStep, Vector3::Distance(pos, next));
        pos = next;
        ASSERT_LE(pos.x, target.x + 1e-4f) << "overshot at frame " << i;
    }
    EXPECT_NEAR(pos.x, 10.0f, 1e-3f);
    EXPECT_LT(vel.magnitude(), 1e-2f);
    // At 20 units per second a frame of 1/60 second may move at most 0.333.
    EXPECT_LE(maxStep, 20.0f / 60.0f + 1e-4f);  // speed limit held
    // Rushing in with a high speed and a long frame would carry it past; it stops on the target.
    Vector3 v2{100, 0, 0};
    // An infinite maximum speed switches the limit off, so only the overshoot rule can stop the
    // motion.
    EXPECT_EQ(Vector3::SmoothDamp(Vector3::zero, target, v2, 0.3f, Mathf::Infinity, 1.0f), target);
    // The velocity must be cleared on arrival, or the next frame would carry the position past the
    // target.
    EXPECT_EQ(v2, Vector3::zero);
    // No time passing: nothing moves.
    Vector3 v3{1, 2, 3};
    EXPECT_EQ(Vector3::SmoothDamp(Vector3::zero, target, v3, 0.3f, 10.0f, 0.0f), Vector3::zero);
    // The velocity must survive a zero time step unchanged. Recomputing it as distance over time
    // would divide by zero.
    EXPECT_EQ(v3, (Vector3{1, 2, 3}));

    Vector2 v4 = Vector2::zero;
    Vector2 p2 = Vector2::zero;
    for (int i = 0; i < 300; ++i)
        p2 = Vector2::SmoothDamp(p2, Vector2{0, 5}, v4, 0.2f, 100.0f, 1.0f / 60.0f);
    EXPECT_NEAR(p2.y, 5.0f, 1e-3f);
}

TEST(VectorTest, Vector2AndVector4Conversions) {
    // Building from a Vector3 drops z, and ToVector3 puts back 0 unless it is given a value.
    const Vector2 flat(Vector3{1, 2, 3});
    EXPECT_EQ(flat, (Vector2{1, 2}));
    EXPECT_EQ(flat.ToVector3(), (Vector3{1, 2, 0}));
    EXPECT_EQ(flat.ToVector3(7), (Vector3{1, 2, 7}));
    const Vector4 h = Vector4::FromVector3(Vector3{1, 2, 3}, 1);
    EXPECT_EQ(h.xyz(), (Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(h[3], 1.0f);
    EXPECT_EQ(h + h, h * 2.0f);
    EXPECT_EQ(h - h, Vector4{});
    // The fourth component counts too: 1 + 4 + 9 + 1 = 15.
    EXPECT_FLOAT_EQ(Vector4::Dot(h, h), 15.0f);
}

}  // namespace
}  // namespace pb
