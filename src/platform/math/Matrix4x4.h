#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace pb {

/// A 4x4 float matrix stored column-major: element (row, col) is m[col * 4 + row], so the layout
/// can be handed to the graphics API as is. Matrices act on column vectors: `M * v`, and `A * B`
/// applies B first. Default-constructed it is the identity.
struct Matrix4x4 {
    /// Column-major elements, m[col * 4 + row]; translation lives in m[12], m[13], m[14].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    /// The identity matrix.
    static const Matrix4x4 identity;
    /// All sixteen elements zero.
    static const Matrix4x4 zero;

    /// Element at (row, col), both 0..3.
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    /// Element at (row, col), both 0..3.
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    /// Column `col` (0..3).
    Vector4 GetColumn(int col) const;
    /// Row `row` (0..3).
    Vector4 GetRow(int row) const;

    /// Translation * rotation * scale: scales first, then rotates, then moves to `position`.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    /// Moves points by `offset`.
    static Matrix4x4 Translate(const Vector3& offset);
    /// Rotates by `rotation` (same result as rotation * v).
    static Matrix4x4 Rotate(const Quaternion& rotation);
    /// Scales each axis.
    static Matrix4x4 Scale(const Vector3& scale);
    /// Perspective projection to the graphics API's clip space (depth -1 at near, +1 at far) for a
    /// camera looking along +z in view space, +x right, +y up (this engine's frame, no z flip):
    /// clip.w = +z_view. fovYDegrees is the full vertical field of view; near/far are positive
    /// distances along +z. A renderer that builds a conventional right-handed view matrix (camera
    /// looking down -z) has to flip z in that view matrix before using this. Degenerate input
    /// (fov outside (0, 180), aspect 0, near == far) gives identity.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    /// Orthographic projection of the box [left, right] x [bottom, top] x [zNear, zFar] (view space,
    /// camera looking along +z) onto clip space -1..1 on every axis, depth -1 at zNear. Zero-width
    /// ranges give identity.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    /// The general inverse; a singular (or non-finite) matrix gives Matrix4x4::zero.
    Matrix4x4 inverse() const;
    /// Rows and columns swapped.
    Matrix4x4 transpose() const;
    /// Determinant of the full 4x4 matrix.
    float determinant() const;

    /// Transforms a point including the projective divide by w (skipped when w is 0).
    Vector3 MultiplyPoint(const Vector3& p) const;
    /// Transforms a point by the upper 3x4 part only (fast path for affine matrices).
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    /// Transforms a direction: upper-left 3x3 only, no translation.
    Vector3 MultiplyVector(const Vector3& v) const;
};

inline constexpr Matrix4x4 Matrix4x4::identity{};
inline constexpr Matrix4x4 Matrix4x4::zero{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};

/// Matrix product: (a * b) * v == a * (b * v).
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
/// Matrix times column vector.
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
/// Element-wise approximately equal (each difference below 1e-5).
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
/// Not operator==.
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

}  // namespace pb
