#pragma once
#include <cmath>

#include "platform/math/Mathf.h"

namespace pb {

/// A point or direction in world units. The frame is left-handed: +x right, +y up, +z forward.
/// Angles are in degrees.
struct Vector3 {
    float x = 0.0f;  ///< Right.
    float y = 0.0f;  ///< Up.
    float z = 0.0f;  ///< Forward.

    /// (0, 0, 0).
    static const Vector3 zero;
    /// (1, 1, 1).
    static const Vector3 one;
    /// (0, 1, 0).
    static const Vector3 up;
    /// (0, -1, 0).
    static const Vector3 down;
    /// (-1, 0, 0).
    static const Vector3 left;
    /// (1, 0, 0).
    static const Vector3 right;
    /// (0, 0, 1).
    static const Vector3 forward;
    /// (0, 0, -1).
    static const Vector3 back;

    /// Component by index: 0 is x, 1 is y, anything else is z.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    /// Component by index: 0 is x, 1 is y, anything else is z.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    /// Length.
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    /// Length squared (cheaper; fine for comparisons).
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    /// This direction with length 1; a (near) zero vector stays zero.
    Vector3 normalized() const { return Normalize(*this); }

    /// `v` scaled to length 1; vectors shorter than 1e-5 give zero.
    static Vector3 Normalize(const Vector3& v) {
        const float m = v.magnitude();
        if (m > 1e-5f) return {v.x / m, v.y / m, v.z / m};
        return {};
    }
    /// Dot product.
    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    /// Cross product with the usual formula; Cross(right, up) == forward, Cross(up, forward) == right.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Distance between two points.
    static float Distance(const Vector3& a, const Vector3& b) {
        return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.magnitude();
    }
    /// Straight-line interpolation; t limited to [0, 1].
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    /// Straight-line interpolation for any t.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    /// Moves `current` towards `target` by at most maxDelta (world units) without passing it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
        const Vector3 d{target.x - current.x, target.y - current.y, target.z - current.z};
        const float dist = d.magnitude();
        if (dist <= maxDelta || dist == 0.0f) return target;
        const float s = maxDelta / dist;
        return {current.x + d.x * s, current.y + d.y * s, current.z + d.z * s};
    }
    /// Unsigned angle between two directions in degrees, 0..180; 0 if either is zero.
    static float Angle(const Vector3& from, const Vector3& to) {
        const float c = Cross(from, to).magnitude();
        const float d = Dot(from, to);
        if (c == 0.0f && d == 0.0f) return 0.0f;
        return std::atan2(c, d) * Mathf::Rad2Deg;
    }
    /// Angle(from, to) with the sign of the turn about `axis`: positive when turning `from` to `to`
    /// is a positive rotation about axis (so SignedAngle(forward, right, up) == +90).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    /// The part of `v` along `onNormal` (need not be unit length); zero if onNormal is zero.
    static constexpr Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        const float n2 = Dot(onNormal, onNormal);
        if (n2 < 1e-12f) return {};
        const float s = Dot(v, onNormal) / n2;
        return {onNormal.x * s, onNormal.y * s, onNormal.z * s};
    }
    /// The part of `v` lying in the plane through the origin with normal planeNormal.
    static constexpr Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        const Vector3 p = Project(v, planeNormal);
        return {v.x - p.x, v.y - p.y, v.z - p.z};
    }
    /// `inDirection` mirrored off a surface with unit normal `normal`.
    static constexpr Vector3 Reflect(const Vector3& inDirection, const Vector3& normal) {
        const float s = -2.0f * Dot(normal, inDirection);
        return {inDirection.x + normal.x * s, inDirection.y + normal.y * s, inDirection.z + normal.z * s};
    }
    /// Component-wise product.
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    /// Component-wise minimum.
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    /// Component-wise maximum.
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    /// `v` shortened to at most maxLength (world units); shorter vectors are returned unchanged.
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        const float m2 = v.sqrMagnitude();
        if (m2 <= maxLength * maxLength) return v;
        const float s = Mathf::Max(maxLength, 0.0f) / std::sqrt(m2);
        return {v.x * s, v.y * s, v.z * s};
    }
    /// Spherical interpolation of directions: turns a towards b through angle t * Angle(a, b)
    /// while the length goes linearly from |a| to |b|. t limited to [0, 1]. Opposite directions
    /// turn about an arbitrary perpendicular axis; a zero end falls back to Lerp.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
        t = Mathf::Clamp01(t);
        const float ma = a.magnitude();
        const float mb = b.magnitude();
        if (ma < 1e-6f || mb < 1e-6f) return Lerp(a, b, t);
        const Vector3 na{a.x / ma, a.y / ma, a.z / ma};
        const Vector3 nb{b.x / mb, b.y / mb, b.z / mb};
        const float angle = Angle(na, nb) * Mathf::Deg2Rad;
        if (angle < 1e-5f) return Lerp(a, b, t);
        Vector3 axis = Cross(na, nb);
        if (axis.sqrMagnitude() < 1e-12f) {  // opposite: pick any perpendicular
            axis = Cross(na, Mathf::Abs(na.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 1, 0});
        }
        axis = Normalize(axis);
        const Vector3 side = Cross(axis, na);  // unit, perpendicular to na, towards nb
        const float c = std::cos(angle * t);
        const float s = std::sin(angle * t);
        const float len = ma + (mb - ma) * t;
        return {(na.x * c + side.x * s) * len, (na.y * c + side.y * s) * len, (na.z * c + side.z * s) * len};
    }
    /// Critically damped spring towards target (see Mathf::SmoothDamp). `velocity` (units/s) is
    /// kept by the caller between calls; the speed is limited to maxSpeed; never overshoots.
    static Vector3 SmoothDamp(const Vector3& current, Vector3 target, Vector3& velocity, float smoothTime,
                              float maxSpeed, float deltaTime) {
        if (!(deltaTime > 0.0f)) return current;
        smoothTime = Mathf::Max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float x = omega * deltaTime;
        const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        const Vector3 originalTarget = target;
        const Vector3 change = ClampMagnitude(
            {current.x - target.x, current.y - target.y, current.z - target.z}, maxSpeed * smoothTime);
        target = {current.x - change.x, current.y - change.y, current.z - change.z};
        const Vector3 temp{(velocity.x + omega * change.x) * deltaTime,
                           (velocity.y + omega * change.y) * deltaTime,
                           (velocity.z + omega * change.z) * deltaTime};
        velocity = {(velocity.x - omega * temp.x) * decay, (velocity.y - omega * temp.y) * decay,
                    (velocity.z - omega * temp.z) * decay};
        Vector3 output{target.x + (change.x + temp.x) * decay, target.y + (change.y + temp.y) * decay,
                       target.z + (change.z + temp.z) * decay};
        const Vector3 toTarget{originalTarget.x - current.x, originalTarget.y - current.y,
                               originalTarget.z - current.z};
        const Vector3 past{output.x - originalTarget.x, output.y - originalTarget.y,
                           output.z - originalTarget.z};
        if (Dot(toTarget, past) > 0.0f) {
            output = originalTarget;
            velocity = {};
        }
        return output;
    }
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

/// Component-wise sum.
constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
/// Component-wise difference.
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
/// Negation.
constexpr Vector3 operator-(const Vector3& v) {
    return {-v.x, -v.y, -v.z};
}
/// Scale by a number.
constexpr Vector3 operator*(const Vector3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
/// Scale by a number.
constexpr Vector3 operator*(float s, const Vector3& v) {
    return {v.x * s, v.y * s, v.z * s};
}
/// Divide by a number (division by zero gives infinities, as floats do).
constexpr Vector3 operator/(const Vector3& v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}
/// In-place sum.
constexpr Vector3& operator+=(Vector3& a, const Vector3& b) {
    return a = a + b;
}
/// In-place difference.
constexpr Vector3& operator-=(Vector3& a, const Vector3& b) {
    return a = a - b;
}
/// In-place scale.
constexpr Vector3& operator*=(Vector3& v, float s) {
    return v = v * s;
}
/// In-place divide.
constexpr Vector3& operator/=(Vector3& v, float s) {
    return v = v / s;
}
/// Approximately equal: squared distance below 1e-10.
constexpr bool operator==(const Vector3& a, const Vector3& b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}
/// Not approximately equal.
constexpr bool operator!=(const Vector3& a, const Vector3& b) {
    return !(a == b);
}

}  // namespace pb
