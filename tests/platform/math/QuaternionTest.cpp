/*
 * Checks how Quaternion builds, composes, converts, blends and aims rotations, using hand-worked
 * turns and seeded random ones. Results are judged either by turning a vector and comparing
 * through Near, or by comparing two quaternions through SameRotation, because q and -q turn
 * vectors alike and a plain component check would reject valid answers. Each test that draws
 * random values makes its own Rng with a fixed seed, so a failure repeats and no test depends on
 * another. Angles are in degrees throughout.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math/Rng.h"

namespace pb {
namespace {

// Same rotation regardless of the quaternion's sign.
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b) {
    // For unit quaternions the dot is the cosine of half the angle between them. The slack of 1e-5
    // therefore accepts about half a degree of difference. Both inputs must have unit length,
    // since longer ones can push the dot past the limit. A NaN compares false and so ends in the
    // failure branch.
    const float d = std::fabs(Quaternion::Dot(a, b));
    if (d > 1.0f - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y
           << ", " << b.z << ", " << b.w << "), |dot| = " << d;
}

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    // The tolerance is an absolute distance, so it suits vectors of about unit length, where 1e-4
    // is roughly 0.006 degrees. A NaN distance also fails here.
    if ((a - b).magnitude() < tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

TEST(QuaternionTest, PositiveTurnsFollowTheFrame) {
    struct Case {
        float angle;
        Vector3 axis, in, out;
    };
    // These rows fix the sign convention for each axis. In the last one, normalizing the axis {0,
    // 2, 0} gives up, and 45 degrees takes forward to (0.707, 0, 0.707). Using the raw length
    // would double the vector part and give another rotation.
    const Case cases[] = {
        {90, Vector3::up, Vector3::forward, Vector3::right},  // yaw right
        {90, Vector3::up, Vector3::right, Vector3::back},
        {-90, Vector3::up, Vector3::forward, Vector3::left},
        {90, Vector3::right, Vector3::up, Vector3::forward},    // +y towards +z
        {90, Vector3::right, Vector3::forward, Vector3::down},  // so positive pitch looks down
        {90, Vector3::forward, Vector3::right, Vector3::up},    // +x towards +y
        {180, Vector3::up, Vector3::forward, Vector3::back},
        {45, Vector3{0, 2, 0}, Vector3::forward, Vector3{1, 0, 1}.normalized()},  // axis length ignored
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quaternion::AngleAxis(c.angle, c.axis) * c.in, c.out))
            << c.angle << " about (" << c.axis.x << ", " << c.axis.y << ", " << c.axis.z << ")";
    }
}

TEST(QuaternionTest, ProductAppliesRightHandSideFirst) {
    const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::up);
    const Quaternion pitch = Quaternion::AngleAxis(90, Vector3::right);
    // pitch: up -> forward, then yaw: forward -> right.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::up, Vector3::right));
    // yaw leaves up alone, then pitch: up -> forward.
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::up, Vector3::forward));

    // The two fixed turns could hide a mistake in a component that is zero for them, so random
    // pairs exercise every term of the product. Vectors of length at most 1 keep rounding within
    // Near's absolute tolerance.
    Rng rng(7);
    for (int i = 0; i < 50; ++i) {
        const Quaternion a = rng.Rotation();
        const Quaternion b = rng.Rotation();
        const Vector3 v = rng.InsideUnitSphere();
        EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    }
}

// Because the right factor is applied first, a turn on the right happens before the pose and so
// acts about the pose's own axes. A turn on the left happens after it and acts about the world's
// axes.
TEST(QuaternionTest, OwnAxesOnTheRightWorldAxesOnTheLeft) {
    const Quaternion noseDown = Quaternion::AngleAxis(90, Vector3::right);  // facing world down
    const Quaternion turn = Quaternion::AngleAxis(90, Vector3::up);
    // About its own up (which now points world forward): its nose swings to world right.
    EXPECT_TRUE(Near((noseDown * turn) * Vector3::forward, Vector3::right));
    // About world up: a nose pointing straight down stays pointing down.
    EXPECT_TRUE(Near((turn * noseDown) * Vector3::forward, Vector3::down));
}

TEST(QuaternionTest, EulerIsYawTimesPitchTimesRoll) {
    Rng rng(11);
    for (int i = 0; i < 100; ++i) {
        // Declarators in one statement are evaluated left to right, so the x, y and z draws come
        // in a fixed order for the seed.
        const float x = rng.Range(-360.0f, 360.0f), y = rng.Range(-360.0f, 360.0f),
                    z = rng.Range(-360.0f, 360.0f);
        // This groups as (yaw * pitch) * roll. Float products are not associative, so the exact
        // comparison below depends on this grouping as well as on the order.
        const Quaternion expected = Quaternion::AngleAxis(y, Vector3::up) *
                                    Quaternion::AngleAxis(x, Vector3::right) *
                                    Quaternion::AngleAxis(z, Vector3::forward);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(x, y, z), expected)) << x << ", " << y << ", " << z;
        EXPECT_TRUE(SameRotation(Quaternion::Euler(Vector3{x, y, z}), expected));
        // Not just the same rotation: the same numbers, so replays and saved poses do not drift.
        const Quaternion q = Quaternion::Euler(x, y, z);
        // Quaternion's own == accepts small differences, so the components are compared one by one
        // to demand exact equality.
        EXPECT_TRUE(q.x == expected.x && q.y == expected.y && q.z == expected.z && q.w == expected.w)
            << x << ", " << y << ", " << z;
    }
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down));
    // Positive roll takes +x towards +y, hence +y towards -x, which is left.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::up, Vector3::left));
    // Roll first, then pitch, then yaw: the roll does not move the nose.
    EXPECT_TRUE(Near(Quaternion::Euler(-30, 90, 45) * Vector3::forward,
                     Quaternion::Euler(-30, 90, 0) * Vector3::forward));
}

TEST(QuaternionTest, EulerAnglesKnownCases) {
    struct Case {
        Vector3 in, out;
    };
    // Results lie in 0 to 360, so -10 reads as 350. A pitch beyond 90 is folded back with yaw and
    // roll turned by 180: 100 becomes 80, 180, 180. At a pole roll is reported as 0 and yaw takes
    // it over: looking down it is yaw minus roll, 0 - 45 = 315, and looking up it is yaw plus
    // roll, 20 + 10 = 30.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},        {{-10, 370, 0}, {350, 10, 0}},
        {{30, 45, 60}, {30, 45, 60}},  {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -45}, {0, 0, 315}},    {{180, 0, 0}, {0, 180, 180}},  // upside down: pitch kept within +-90
        {{100, 0, 0}, {80, 180, 180}}, {{720, -720, 360}, {0, 0, 0}},
        {{90, 30, 0}, {90, 30, 0}},    // straight down
        {{90, 0, 45}, {90, 315, 0}},   // straight down: roll folds into yaw
        {{-90, 0, 45}, {270, 45, 0}},  // straight up: roll folds into yaw the other way
        {{-90, 20, 10}, {270, 30, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            // Compare on the circle so 359.9999 and 0 count as the same angle.
            EXPECT_NEAR(Mathf::DeltaAngle(e[axis], c.out[axis]), 0.0f, 1e-3f)
                << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ") axis " << axis << " gave "
                << e[axis];
        }
    }
}

TEST(QuaternionTest, EulerAnglesRebuildTheRotation) {
    Rng rng(1234);
    // Several angle triples describe one rotation, so the triple is rebuilt and compared as a
    // rotation, not against the angles that made it.
    auto check = [](const Quaternion& q) {
        const Vector3 e = q.eulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(e[axis], 0.0f);
            // The upper bound is exclusive. A tiny negative angle such as -1e-6 plus 360 rounds to
            // exactly 360 in a float, so wrapping by addition alone would fail here.
            EXPECT_LT(e[axis], 360.0f);
        }
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q)) << e.x << ", " << e.y << ", " << e.z;
    };
    for (int i = 0; i < 2000; ++i)
        check(rng.Rotation());
    // Near and at the poles, where yaw and roll become the same turn.
    const float pitches[] = {90.0f, -90.0f, 89.99f, -89.99f, 90.001f, -90.001f, 89.9999f, 270.0f};
    // The list sits on both sides of each pole: 90.001 has to fold back to 89.999 with yaw and
    // roll turned by 180, and 270 is the same pitch as -90.
    for (float pitch : pitches) {
        for (int i = 0; i < 100; ++i) {
            // The order in which the two Range arguments are evaluated is unspecified, so yaw and
            // roll may swap draws between compilers. The check holds for either assignment.
            check(Quaternion::Euler(pitch, rng.Range(-180.0f, 180.0f), rng.Range(-180.0f, 180.0f)));
        }
    }
}

TEST(QuaternionTest, AngleAxisRoundTrip) {
    // Starting at -1 shows that the identity call really writes the angle, since 0 is the expected
    // answer.
    float angle = -1;
    Vector3 axis;
    Quaternion::identity.ToAngleAxis(angle, axis);
    EXPECT_FLOAT_EQ(angle, 0.0f);
    // A zero turn has no axis of its own, so only unit length is required, not a direction.
    EXPECT_NEAR(axis.magnitude(), 1.0f, 1e-6f);

    // The axis comes back normalized: {0, 0, -3} returns as back, with the angle still a positive
    // 30.
    Quaternion::AngleAxis(30, Vector3{0, 0, -3}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 30.0f, 1e-4f);
    EXPECT_TRUE(Near(axis, Vector3::back));

    Rng rng(3);
    for (int i = 0; i < 100; ++i) {
        const Quaternion q = rng.Rotation();
        q.ToAngleAxis(angle, axis);
        EXPECT_GE(angle, 0.0f);
        // The angle may exceed 180, because a quaternion with negative w describes the long way
        // round. Rebuilding from the angle and axis gives the same rotation either way.
        EXPECT_LE(angle, 360.0f);
        EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(angle, axis), q));
    }
    // A zero axis cannot be normalized, and the agreed result is no turn at all.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(50, Vector3::zero), Quaternion::identity));
}

TEST(QuaternionTest, InverseUndoes) {
    Rng rng(5);
    for (int i = 0; i < 50; ++i) {
        const Quaternion q = rng.Rotation();
        const Vector3 v = rng.OnUnitSphere();
        EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
        EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity));
    }
    // Inverting divides by the squared length, which is 0 here. The result must be identity, not
    // NaN.
    EXPECT_TRUE(Quaternion::Inverse(Quaternion{0, 0, 0, 0}) == Quaternion::identity);
}

TEST(QuaternionTest, AngleIsTheShortestTurn) {
    const Quaternion id = Quaternion::identity;
    EXPECT_NEAR(Quaternion::Angle(id, Quaternion::AngleAxis(30, Vector3::up)), 30.0f, 1e-3f);
    // 270 degrees one way is 90 the other, and Angle reports the smaller.
    EXPECT_NEAR(Quaternion::Angle(id, Quaternion::AngleAxis(270, Vector3::up)), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(id, Quaternion::AngleAxis(180, Vector3::right)), 180.0f, 1e-3f);
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    // The negated quaternion is the same rotation, so the sign of the dot must not count.
    EXPECT_NEAR(Quaternion::Angle(q, -q), 0.0f, 1e-3f);
    // Half of 0.01 degrees has a cosine only about 4e-9 below 1, which a float cannot tell from 1.
    // An arc cosine of the dot would give 0 and miss the 2e-3 tolerance.
    EXPECT_NEAR(Quaternion::Angle(q, q * Quaternion::AngleAxis(0.01f, Vector3::up)), 0.01f, 2e-3f);
}

// Equality tolerates 0.05 degrees but not 0.5. It is therefore not transitive: ten accepted steps
// of 0.05 add up to a difference that counts as unequal.
TEST(QuaternionTest, EqualityThreshold) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(q == q * Quaternion::AngleAxis(0.05f, Vector3::up));
    EXPECT_TRUE(q != q * Quaternion::AngleAxis(0.5f, Vector3::up));
    EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30));
}

TEST(QuaternionTest, NormalizeKeepsDirectionAndHandlesZero) {
    // The length is the square root of 8, so y and w both become 0.707, the sine and cosine of 45
    // degrees, which is a 90 degree turn about up.
    const Quaternion q = Quaternion{0, 2, 0, 2}.normalized();
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(q, Quaternion::AngleAxis(90, Vector3::up)));
    Quaternion z{0, 0, 0, 0};
    // The in-place form must also turn zero into identity.
    z.Normalize();
    EXPECT_TRUE(z == Quaternion::identity);
}

TEST(QuaternionTest, InterpolationTakesTheShortWayAndClamps) {
    const Quaternion a = Quaternion::identity;
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::up);
    const Quaternion half = Quaternion::AngleAxis(45, Vector3::up);
    // -b is the same rotation as b; blending must not go the long way round through 270 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, -b, 0.5f), half));
    // At exactly one half a normalized straight blend lands on the same rotation as Slerp. At
    // other fractions the two differ, so this comparison works only at 0.5.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, -b, 0.5f), half));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 5.0f), b));
    // Unclamped factors extend the same turn: 2 doubles 90 degrees to 180, and -0.5 gives 45
    // degrees backwards.
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(180, Vector3::up)));
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnclamped(a, b, -0.5f), Quaternion::AngleAxis(-45, Vector3::up)));
    // A straight blend cuts inside the unit sphere. At 0.3 its squared length would be about
    // 0.877, so the result has to be normalized again.
    const Quaternion l = Quaternion::LerpUnclamped(a, b, 0.3f);
    EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-5f);
    // Slerp turns at a constant rate.
    Rng rng(9);
    for (int i = 0; i < 50; ++i) {
        const Quaternion p = rng.Rotation(), q = rng.Rotation();
        // Angle measures the shorter turn, the same one Slerp follows, so a quarter of the way
        // must measure a quarter of this total even when the dot of p and q is negative.
        const float total = Quaternion::Angle(p, q);
        EXPECT_NEAR(Quaternion::Angle(p, Quaternion::Slerp(p, q, 0.25f)), 0.25f * total, 0.05f);
    }
    // Nearly equal ends must not divide by zero.
    const Quaternion tiny = Quaternion::AngleAxis(1e-4f, Vector3::up);
    EXPECT_TRUE(IsFinite(Quaternion::Slerp(a, tiny, 0.5f)));
    EXPECT_TRUE(IsFinite(Quaternion::Slerp(a, a, 0.5f)));
}

TEST(QuaternionTest, RotateTowardsStepsWithoutOvershoot) {
    const Quaternion from = Quaternion::identity;
    const Quaternion to = Quaternion::AngleAxis(90, Vector3::up);
    const Quaternion step = Quaternion::RotateTowards(from, to, 30);
    EXPECT_TRUE(SameRotation(step, Quaternion::AngleAxis(30, Vector3::up)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 200), to));
    // No angle remains here, so a step fraction of 5 / 0 must not reach the result.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(to, to, 5), to));
    // Nine steps of 10 degrees reach 90. The tenth checks that the rotation stays on the target.
    Quaternion q = from;
    for (int i = 0; i < 10; ++i)
        q = Quaternion::RotateTowards(q, to, 10);
    EXPECT_TRUE(SameRotation(q, to));
}

TEST(QuaternionTest, LookRotation) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward), Quaternion::identity));
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::AngleAxis(90, Vector3::up)));
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::back), Quaternion::AngleAxis(180, Vector3::up)));
    // The second argument is an up hint. Making right the local up while still facing forward is a
    // roll of -90, as positive roll takes up to left.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward, Vector3::right),
                             Quaternion::AngleAxis(-90, Vector3::forward)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero), Quaternion::identity));

    Rng rng(21);
    for (int i = 0; i < 100; ++i) {
        const Vector3 dir = rng.InsideUnitSphere() * 5.0f;
        // A vanishing direction cannot be normalized into something to compare with, so such draws
        // are skipped.
        if (dir.magnitude() < 1e-3f) continue;
        const Vector3 up = rng.OnUnitSphere();
        const Quaternion q = Quaternion::LookRotation(dir, up);
        EXPECT_TRUE(Near(q * Vector3::forward, dir.normalized()));
        // Local up stays in the plane of forward and the hint, on the hint's side.
        const Vector3 localUp = q * Vector3::up;
        // The cross product is the normal of the plane through the direction and the hint, so a
        // zero dot puts local up in that plane. The next check picks the side, with slack for
        // hints nearly parallel to the direction.
        EXPECT_NEAR(Vector3::Dot(localUp, Vector3::Cross(dir.normalized(), up).normalized()), 0.0f, 1e-4f);
        EXPECT_GE(Vector3::Dot(localUp, up), -1e-4f);
    }
}

TEST(QuaternionTest, LookRotationAlongUpIsStillARotation) {
    // When direction and hint are parallel their cross product vanishes and the roll is
    // undetermined. Only a unit rotation that faces the direction is required, whatever roll it
    // has.
    const Vector3 dirs[] = {Vector3::up, Vector3::down, Vector3{0, 1e-3f, 0}, Vector3{1e-8f, 1, 0},
                            Vector3{0, -1, 1e-8f}};
    for (const Vector3& dir : dirs) {
        const Quaternion q = Quaternion::LookRotation(dir, Vector3::up);
        // ASSERT leaves the test at once, so later checks never run on NaN values.
        ASSERT_TRUE(IsFinite(q));
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * Vector3::forward, dir.normalized()));
    }
    EXPECT_TRUE(
        Near(Quaternion::LookRotation(Vector3::right, Vector3::zero) * Vector3::forward, Vector3::right));
}

TEST(QuaternionTest, FromToRotation) {
    struct Case {
        Vector3 from, to;
    };
    // Lengths are ignored. For opposite vectors any perpendicular axis gives a valid half turn, so
    // the loop checks where the vector lands and does not pin the axis.
    const Case cases[] = {
        {Vector3::forward, Vector3::right},
        {Vector3::up, Vector3{1, 1, 0}},
        {Vector3{3, 0, 0}, Vector3{0, 0, 0.5f}},
        {Vector3::forward, Vector3::forward},
        {Vector3::forward, Vector3::back},  // opposite
        {Vector3::right, Vector3::left},
        {Vector3::up, Vector3::down},
        {Vector3{1, 2, 3}, Vector3{-1, -2, -3}},
        {Vector3{1, 0, 0}, Vector3{-1, 1e-4f, 0}},  // nearly opposite
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        ASSERT_TRUE(IsFinite(q));
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized(), 1e-3f))
            << "(" << c.from.x << ", " << c.from.y << ", " << c.from.z << ") -> (" << c.to.x << ", " << c.to.y
            << ", " << c.to.z << ")";
    }
    // It is the smallest turn: its angle equals the angle between the vectors.
    EXPECT_NEAR(
        Quaternion::Angle(Quaternion::identity, Quaternion::FromToRotation(Vector3::up, Vector3{1, 1, 0})),
        45.0f, 1e-3f);
    // A zero vector has no direction to turn from, so the result is identity.
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::zero, Vector3::up) == Quaternion::identity);
}

}  // namespace
}  // namespace pb
