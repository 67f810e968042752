#pragma once
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

namespace pb {

/// A 2D point or direction (screen, UI, or a flat x/y pair). +x right, +y up; angles in degrees.
struct Vector2 {
    float x = 0.0f;  ///< Right.
    float y = 0.0f;  ///< Up.

    /// (0, 0).
    constexpr Vector2() = default;
    /// (x, y).
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    /// The x and y of a 3D vector; z is dropped.
    constexpr explicit Vector2(const Vector3& v) : x(v.x), y(v.y) {}

    /// (0, 0).
    static const Vector2 zero;
    /// (1, 1).
    static const Vector2 one;
    /// (0, 1).
    static const Vector2 up;
    /// (0, -1).
    static const Vector2 down;
    /// (-1, 0).
    static const Vector2 left;
    /// (1, 0).
    static const Vector2 right;

    /// (x, y, z): the 3D vector with this x and y.
    constexpr Vector3 ToVector3(float z = 0.0f) const { return {x, y, z}; }

    /// Component by index: 0 is x, anything else is y.
    constexpr float& operator[](int i) { return i == 0 ? x : y; }
    /// Component by index: 0 is x, anything else is y.
    constexpr float operator[](int i) const { return i == 0 ? x : y; }

    /// Length.
    float magnitude() const { return std::sqrt(x * x + y * y); }
    /// Length squared.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    /// This direction with length 1; a (near) zero vector stays zero.
    Vector2 normalized() const { return Normalize(*this); }

    /// `v` scaled to length 1; vectors shorter than 1e-5 give zero.
    static Vector2 Normalize(const Vector2& v) {
        const float m = v.magnitude();
        if (m > 1e-5f) return {v.x / m, v.y / m};
        return {};
    }
    /// Dot product.
    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    /// Distance between two points.
    static float Distance(const Vector2& a, const Vector2& b) {
        return Vector2{a.x - b.x, a.y - b.y}.magnitude();
    }
    /// Straight-line interpolation; t limited to [0, 1].
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    /// Straight-line interpolation for any t.
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    /// Moves `current` towards `target` by at most maxDelta without passing it.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
        const Vector2 d{target.x - current.x, target.y - current.y};
        const float dist = d.magnitude();
        if (dist <= maxDelta || dist == 0.0f) return target;
        const float s = maxDelta / dist;
        return {current.x + d.x * s, current.y + d.y * s};
    }
    /// Unsigned angle between two directions in degrees, 0..180; 0 if either is zero.
    static float Angle(const Vector2& from, const Vector2& to) {
        const float c = Mathf::Abs(from.x * to.y - from.y * to.x);
        const float d = Dot(from, to);
        if (c == 0.0f && d == 0.0f) return 0.0f;
        return std::atan2(c, d) * Mathf::Rad2Deg;
    }
    /// Signed angle in degrees, (-180, 180]: positive when `to` is counter-clockwise from `from`
    /// (x towards y).
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    /// `v` turned 90 degrees counter-clockwise (x towards y).
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    /// `inDirection` mirrored off a line with unit normal `normal`.
    static constexpr Vector2 Reflect(const Vector2& inDirection, const Vector2& normal) {
        const float s = -2.0f * Dot(normal, inDirection);
        return {inDirection.x + normal.x * s, inDirection.y + normal.y * s};
    }
    /// Component-wise product.
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    /// Component-wise minimum.
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    /// Component-wise maximum.
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    /// `v` shortened to at most maxLength; shorter vectors are returned unchanged.
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        const float m2 = v.sqrMagnitude();
        if (m2 <= maxLength * maxLength) return v;
        const float s = Mathf::Max(maxLength, 0.0f) / std::sqrt(m2);
        return {v.x * s, v.y * s};
    }
    /// Critically damped spring towards target, as Vector3::SmoothDamp.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                              float smoothTime, float maxSpeed, float deltaTime) {
        Vector3 v3 = velocity.ToVector3();
        const Vector3 r =
            Vector3::SmoothDamp(current.ToVector3(), target.ToVector3(), v3, smoothTime, maxSpeed, deltaTime);
        velocity = Vector2(v3);
        return Vector2(r);
    }
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

/// Component-wise sum.
constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
/// Component-wise difference.
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
/// Negation.
constexpr Vector2 operator-(const Vector2& v) {
    return {-v.x, -v.y};
}
/// Scale by a number.
constexpr Vector2 operator*(const Vector2& v, float s) {
    return {v.x * s, v.y * s};
}
/// Scale by a number.
constexpr Vector2 operator*(float s, const Vector2& v) {
    return {v.x * s, v.y * s};
}
/// Divide by a number.
constexpr Vector2 operator/(const Vector2& v, float s) {
    return {v.x / s, v.y / s};
}
/// In-place sum.
constexpr Vector2& operator+=(Vector2& a, const Vector2& b) {
    return a = a + b;
}
/// In-place difference.
constexpr Vector2& operator-=(Vector2& a, const Vector2& b) {
    return a = a - b;
}
/// In-place scale.
constexpr Vector2& operator*=(Vector2& v, float s) {
    return v = v * s;
}
/// In-place divide.
constexpr Vector2& operator/=(Vector2& v, float s) {
    return v = v / s;
}
/// Approximately equal: squared distance below 1e-10.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}
/// Not approximately equal.
constexpr bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

}  // namespace pb
