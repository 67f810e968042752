/*
 * Checks the 4 × 4 matrix conventions that the rest of the maths relies on: column-major storage,
 * column vectors multiplied from the right, and a camera looking along +z with clip depth from -1
 * to 1. Expected values come from two sources: hand-worked points, and the same result computed
 * another way, for example by quaternion and vector or by multiplying with the inverse. Random
 * inputs use fixed seeds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Rng.h"

namespace pb {
namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    // A NaN distance fails this comparison too, so a broken result cannot pass as near.
    if ((a - b).magnitude() < tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

::testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tol) {
    for (int i = 0; i < 16; ++i) {
        // Written as a negated less-than so that a NaN element is reported; a plain >= would let
        // it through.
        if (!(std::fabs(a.m[i] - b.m[i]) < tol)) {
            return ::testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(MatrixTest, LayoutIsColumnMajor) {
    const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    // Element (row, column) sits at m[column * 4 + row], so the translation in column 3 fills 12,
    // 13 and 14.
    EXPECT_FLOAT_EQ(t.m[12], 1.0f);
    EXPECT_FLOAT_EQ(t.m[13], 2.0f);
    EXPECT_FLOAT_EQ(t.m[14], 3.0f);
    EXPECT_FLOAT_EQ(t(0, 3), 1.0f);
    EXPECT_FLOAT_EQ(t.GetColumn(3).y, 2.0f);
    EXPECT_FLOAT_EQ(t.GetRow(2).w, 3.0f);
    EXPECT_TRUE(Matrix4x4{} == Matrix4x4::identity);
    EXPECT_TRUE(t.transpose()(3, 0) == 1.0f);
    EXPECT_TRUE(t.transpose().transpose() == t);
}

TEST(MatrixTest, TrsScalesThenRotatesThenMoves) {
    // The fixed seed repeats the same 50 cases on each run, so a failure can be reproduced.
    Rng rng(17);
    for (int i = 0; i < 50; ++i) {
        const Vector3 pos = rng.InsideUnitSphere() * 10.0f;
        const Quaternion rot = rng.Rotation();
        // The negative z scale brings mirrored transforms into the test. None of the ranges touch
        // zero.
        const Vector3 scale{rng.Range(0.1f, 3.0f), rng.Range(0.1f, 3.0f), rng.Range(-3.0f, -0.1f)};
        const Vector3 p = rng.InsideUnitSphere() * 5.0f;
        const Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
        const Vector3 expected = pos + rot * Vector3::Scale(scale, p);
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected));
        EXPECT_TRUE(Near(m.MultiplyPoint(p), expected));
        // A direction takes scale and rotation but no translation, so pos is missing from the
        // expected value.
        EXPECT_TRUE(Near(m.MultiplyVector(p), rot * Vector3::Scale(scale, p)));
        const Vector4 h = m * Vector4{p.x, p.y, p.z, 1};
        EXPECT_TRUE(Near(h.xyz(), expected));
        // The rightmost factor acts first: scale, then rotation, then translation. Swapping them
        // would also scale or turn the position.
        EXPECT_TRUE(NearMatrix(
            m, Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale), 1e-5f));
    }
    // A quarter turn about up takes forward to right, which fixes the sense of rotation.
    EXPECT_TRUE(
        Near(Matrix4x4::Rotate(Quaternion::AngleAxis(90, Vector3::up)).MultiplyVector(Vector3::forward),
             Vector3::right));
}

TEST(MatrixTest, InverseUndoesGeneralMatrices) {
    Rng rng(99);
    for (int i = 0; i < 50; ++i) {
        // Scales of at least 0.2 keep the matrix well away from having no inverse, so the tight
        // tolerance is fair.
        const Matrix4x4 m =
            Matrix4x4::TRS(rng.InsideUnitSphere() * 20.0f, rng.Rotation(),
                           {rng.Range(0.2f, 4.0f), rng.Range(0.2f, 4.0f), rng.Range(0.2f, 4.0f)});
        EXPECT_TRUE(NearMatrix(m * m.inverse(), Matrix4x4::identity, 1e-4f));
        EXPECT_TRUE(NearMatrix(m.inverse() * m, Matrix4x4::identity, 1e-4f));
    }
    // A projective matrix has no zero-row shortcut to hide behind.
    const Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.1f, 100.0f);
    EXPECT_TRUE(NearMatrix(p * p.inverse(), Matrix4x4::identity, 1e-4f));
    // Filling all sixteen elements reaches the terms of the inverse that are zero for transforms.
    Matrix4x4 dense;
    for (int i = 0; i < 16; ++i)
        dense.m[i] = rng.Range(-2.0f, 2.0f);
    // A determinant near zero would blow up rounding errors and make the next check meaningless,
    // so the test stops here instead. The product is also compared more loosely than above.
    ASSERT_GT(std::fabs(dense.determinant()), 1e-3f);
    EXPECT_TRUE(NearMatrix(dense * dense.inverse(), Matrix4x4::identity, 1e-3f));
    EXPECT_NEAR(Matrix4x4::Scale({2, 3, 4}).determinant(), 24.0f, 1e-5f);
}

// Flattening y makes the determinant 0. The result must be exactly the zero matrix, hence == and
// no tolerance.
TEST(MatrixTest, SingularInverseIsZeroNotNaN) {
    EXPECT_TRUE(Matrix4x4::Scale({1, 0, 1}).inverse() == Matrix4x4::zero);
    EXPECT_TRUE(Matrix4x4::zero.inverse() == Matrix4x4::zero);
}

TEST(MatrixTest, PerspectiveLooksAlongPlusZ) {
    const float n = 0.5f, f = 200.0f, aspect = 2.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(90, aspect, n, f);
    const Vector4 clip = p * Vector4{0, 0, 10, 1};
    EXPECT_FLOAT_EQ(clip.w, 10.0f);  // w is the distance in front of the camera
    // MultiplyPoint divides by w, so these are final depths: the near plane lands on -1 and the
    // far plane on 1.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, n}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, f}).z, 1.0f, 1e-4f);
    EXPECT_LT(p.MultiplyPoint({0, 0, 10}).z, p.MultiplyPoint({0, 0, 20}).z);  // farther is deeper
    // 90 degrees vertical: the top edge at distance d is at y = d; the right edge at x = aspect * d.
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 7, 7}), Vector3{0, 1, p.MultiplyPoint({0, 0, 7}).z}));
    // At distance 7 the right edge is at 2 * 7 = 14, and 14 / (2 * 7) = 1.
    EXPECT_NEAR(p.MultiplyPoint({aspect * 7, 0, 7}).x, 1.0f, 1e-5f);
    EXPECT_GT(p.MultiplyPoint({1, 0, 7}).x, 0.0f);  // right stays right
    // A zero angle, a zero aspect or equal planes would mean dividing by zero; each gives the
    // identity instead.
    EXPECT_TRUE(Matrix4x4::Perspective(0, 1, 1, 10) == Matrix4x4::identity);
    EXPECT_TRUE(Matrix4x4::Perspective(60, 0, 1, 10) == Matrix4x4::identity);
    EXPECT_TRUE(Matrix4x4::Perspective(60, 1, 1, 1) == Matrix4x4::identity);
}

TEST(MatrixTest, OrthoMapsTheBoxOntoClipSpace) {
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 1, 11);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -3, 1}), Vector3{-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 3, 11}), Vector3{1, 1, 1}));
    // The middle of the box, with z halfway between 1 and 11, goes to the origin.
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, 6}), Vector3{0, 0, 0}));
    const Matrix4x4 ui = Matrix4x4::Ortho(0, 1920, 0, 1080, -1, 1);
    EXPECT_TRUE(Near(ui.MultiplyPoint({960, 540, 0}), Vector3::zero));
    // Left equals right, so the box has no width to divide by and the identity comes back.
    EXPECT_TRUE(Matrix4x4::Ortho(1, 1, 0, 1, 0, 1) == Matrix4x4::identity);
}

}  // namespace
}  // namespace pb
