/*
 * Builds, combines, applies and inverts 4x4 transforms for column vectors. Code here addresses
 * elements either as raw m[col * 4 + row] or through operator()(row, col), so a change of layout
 * has to reach both forms. Builders start from an identity or zero matrix and write just the
 * elements that differ. The determinant and the inverse share one set of double-precision 2x2
 * minors, so both judge singularity from the same sum. Degenerate input yields identity from the
 * projections and zero from the inverse.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

namespace pb {

Vector4 Matrix4x4::GetColumn(int col) const {
    // An out-of-range index is clamped instead of reading outside the array: column 7 returns
    // column 3.
    const int c = Mathf::Clamp(col, 0, 3);
    return {m[c * 4 + 0], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]};
}

Vector4 Matrix4x4::GetRow(int row) const {
    const int r = Mathf::Clamp(row, 0, 3);
    // Elements of one row lie four apart in storage: row 1 is m[1], m[5], m[9], m[13].
    return {m[r], m[4 + r], m[8 + r], m[12 + r]};
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
    Matrix4x4 r;
    r.m[12] = offset.x;
    r.m[13] = offset.y;
    r.m[14] = offset.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
    // The formulas below hold for unit quaternions; without this step a scaled one would add scale
    // and shear to the matrix.
    const Quaternion q = rotation.normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    // A quarter turn about z has z = w = 0.7071, so zz = wz = 0.5. That gives r(0, 0) = 0 and r(1,
    // 0) = 1, which sends +x to +y.
    r(0, 0) = 1.0f - 2.0f * (yy + zz);
    r(0, 1) = 2.0f * (xy - wz);
    r(0, 2) = 2.0f * (xz + wy);
    r(1, 0) = 2.0f * (xy + wz);
    r(1, 1) = 1.0f - 2.0f * (xx + zz);
    r(1, 2) = 2.0f * (yz - wx);
    r(2, 0) = 2.0f * (xz - wy);
    r(2, 1) = 2.0f * (yz + wx);
    r(2, 2) = 1.0f - 2.0f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
    Matrix4x4 r;
    r.m[0] = scale.x;
    r.m[5] = scale.y;
    r.m[10] = scale.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 r = Rotate(rotation);
    // Multiplying each column by one factor equals Rotate * Scale, so the scale acts along the
    // unrotated axes. It saves two full matrix products.
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // Written as a negated range so that a NaN field of view is rejected too.
    if (!(fovYDegrees > 0.0f && fovYDegrees < 180.0f) || aspect == 0.0f || zNear == zFar ||
        !std::isfinite(aspect) || !std::isfinite(zNear) || !std::isfinite(zFar)) {
        return identity;
    }
    // Cotangent of half the field of view. At 90 degrees f is 1, so a point with y equal to z
    // lands on the top edge, y / w = 1.
    const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r = zero;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // These two terms map depth to -1..1 after the divide by w. With near 1 and far 3 they are 2
    // and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
    r(2, 2) = (zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    // Copies view-space z into w, so the later divide shrinks distant points. r(3, 3) must stay 0
    // for this, hence the start from zero.
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    if (left == right || bottom == top || zNear == zFar) return identity;
    Matrix4x4 r;
    // Scale and offset together map each range to -1..1. For left 0 and right 800 they are 0.0025
    // and -1, so x = 800 gives 1.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

namespace {

// The 2x2 sub-determinants of the top two rows (s) and bottom two rows (c) that both the
// determinant and the adjugate are built from.
struct Minors {
    // Indices 0 to 5 stand for the column pairs (0,1), (0,2), (0,3), (1,2), (1,3), (2,3), in both
    // arrays.
    double s[6];
    double c[6];
};

Minors ComputeMinors(const Matrix4x4& a) {
    auto e = [&a](int row, int col) { return static_cast<double>(a(row, col)); };
    Minors n{};
    n.s[0] = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    n.s[1] = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    n.s[2] = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    n.s[3] = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    n.s[4] = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    n.s[5] = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    n.c[5] = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    n.c[4] = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    n.c[3] = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    n.c[2] = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    n.c[1] = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    n.c[0] = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    return n;
}

double Determinant(const Minors& n) {
    // Laplace expansion over the top two rows: each s is paired with the c of the two remaining
    // columns, so the indices of a pair add up to 5.
    return n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] +
           n.s[5] * n.c[0];
}

}  // namespace

float Matrix4x4::determinant() const {
    return static_cast<float>(Determinant(ComputeMinors(*this)));
}

Matrix4x4 Matrix4x4::inverse() const {
    const Minors n = ComputeMinors(*this);
    const double det = Determinant(n);
    // Just an exact zero or a non-finite value is rejected. A small determinant is legitimate: a
    // uniform scale of 0.001 has one of about 1e-9 and still inverts.
    if (det == 0.0 || !std::isfinite(det)) return zero;
    const double k = 1.0 / det;
    auto e = [this](int row, int col) { return static_cast<double>((*this)(row, col)); };
    const double* s = n.s;
    const double* c = n.c;
    double r[4][4];
    // Adjugate entries: r[i][j] is the signed cofactor of element (j, i), already transposed.
    // Columns 0 and 1 draw on the bottom-row minors c, columns 2 and 3 on the top-row minors s.
    r[0][0] = e(1, 1) * c[5] - e(1, 2) * c[4] + e(1, 3) * c[3];
    r[0][1] = -e(0, 1) * c[5] + e(0, 2) * c[4] - e(0, 3) * c[3];
    r[0][2] = e(3, 1) * s[5] - e(3, 2) * s[4] + e(3, 3) * s[3];
    r[0][3] = -e(2, 1) * s[5] + e(2, 2) * s[4] - e(2, 3) * s[3];
    r[1][0] = -e(1, 0) * c[5] + e(1, 2) * c[2] - e(1, 3) * c[1];
    r[1][1] = e(0, 0) * c[5] - e(0, 2) * c[2] + e(0, 3) * c[1];
    r[1][2] = -e(3, 0) * s[5] + e(3, 2) * s[2] - e(3, 3) * s[1];
    r[1][3] = e(2, 0) * s[5] - e(2, 2) * s[2] + e(2, 3) * s[1];
    r[2][0] = e(1, 0) * c[4] - e(1, 1) * c[2] + e(1, 3) * c[0];
    r[2][1] = -e(0, 0) * c[4] + e(0, 1) * c[2] - e(0, 3) * c[0];
    r[2][2] = e(3, 0) * s[4] - e(3, 1) * s[2] + e(3, 3) * s[0];
    r[2][3] = -e(2, 0) * s[4] + e(2, 1) * s[2] - e(2, 3) * s[0];
    r[3][0] = -e(1, 0) * c[3] + e(1, 1) * c[1] - e(1, 2) * c[0];
    r[3][1] = e(0, 0) * c[3] - e(0, 1) * c[1] + e(0, 2) * c[0];
    r[3][2] = -e(3, 0) * s[3] + e(3, 1) * s[1] - e(3, 2) * s[0];
    r[3][3] = e(2, 0) * s[3] - e(2, 1) * s[1] + e(2, 2) * s[0];
    // Scaling by k in double leaves a single rounding to float per element.
    Matrix4x4 out;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col)
            out(row, col) = static_cast<float>(r[row][col] * k);
    }
    return out;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col)
            r(row, col) = (*this)(col, row);
    }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 v = *this * Vector4{p.x, p.y, p.z, 1.0f};
    // A zero w marks a point at infinity; its undivided xyz is returned as a direction. A negative
    // w still divides and flips the signs.
    if (v.w == 0.0f) return v.xyz();
    return {v.x / v.w, v.y / v.w, v.z / v.w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    // The bottom row is ignored, so the result matches MultiplyPoint when that row is (0, 0, 0,
    // 1), but not for a perspective matrix.
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r = Matrix4x4::zero;
    // Column col of the result is a applied to column col of b. The sums go into a separate
    // matrix, so a and b may be the same object.
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a(row, k) * b(k, col);
            r(row, col) = sum;
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i) {
        // The negated test makes NaN unequal to everything, itself included. The tolerance is
        // absolute: near 1000 adjacent floats are about 6e-5 apart, so such elements must match
        // exactly.
        if (!(std::fabs(a.m[i] - b.m[i]) < 1e-5f)) return false;
    }
    return true;
}

}  // namespace pb
