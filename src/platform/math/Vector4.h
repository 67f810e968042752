#pragma once
#include <cmath>

#include "platform/math/Vector3.h"

namespace pb {

/// Four floats: a homogeneous point (w = 1) or direction (w = 0), or any 4-wide value.
struct Vector4 {
    float x = 0.0f;  ///< First component.
    float y = 0.0f;  ///< Second component.
    float z = 0.0f;  ///< Third component.
    float w = 0.0f;  ///< Fourth component.

    /// (v.x, v.y, v.z, w).
    static constexpr Vector4 FromVector3(const Vector3& v, float w) { return {v.x, v.y, v.z, w}; }
    /// (x, y, z), dropping w (no divide).
    constexpr Vector3 xyz() const { return {x, y, z}; }

    /// Component by index: 0 x, 1 y, 2 z, anything else w.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    /// Component by index: 0 x, 1 y, 2 z, anything else w.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    /// Length over all four components.
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Length squared over all four components.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    /// Four-wide dot product.
    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
};

/// Component-wise sum.
constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
/// Component-wise difference.
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
/// Negation.
constexpr Vector4 operator-(const Vector4& v) {
    return {-v.x, -v.y, -v.z, -v.w};
}
/// Scale by a number.
constexpr Vector4 operator*(const Vector4& v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
/// Scale by a number.
constexpr Vector4 operator*(float s, const Vector4& v) {
    return v * s;
}
/// Approximately equal: squared distance below 1e-10.
constexpr bool operator==(const Vector4& a, const Vector4& b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}
/// Not approximately equal.
constexpr bool operator!=(const Vector4& a, const Vector4& b) {
    return !(a == b);
}

}  // namespace pb
