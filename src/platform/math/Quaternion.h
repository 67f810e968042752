#pragma once
#include "platform/math/Vector3.h"

namespace pb {

/// A rotation as a unit quaternion {x, y, z, w}; default-constructed it is the identity (0, 0, 0, 1).
///
/// Conventions (all angles in degrees, frame +x right, +y up, +z forward):
/// - A positive turn about an axis follows the usual rotation formula: about +y it takes +z towards
///   +x (AngleAxis(90, up) * forward == right), about +x it takes +y towards +z, about +z it takes
///   +x towards +y. So a positive x angle pitches the nose down, a positive y angle yaws right.
/// - `a * b` is the Hamilton product: applied to a vector it rotates by b first, then by a.
/// - Turning an object about its own (local) axes multiplies its rotation on the right:
///   `rotation = rotation * delta`. Turning it about world axes multiplies on the left:
///   `rotation = delta * rotation`.
/// - Euler(x, y, z) turns z about forward, then x about right, then y about up (all world axes),
///   i.e. AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
struct Quaternion {
    float x = 0.0f;  ///< Vector part, x.
    float y = 0.0f;  ///< Vector part, y.
    float z = 0.0f;  ///< Vector part, z.
    float w = 1.0f;  ///< Scalar part.

    /// The rotation that changes nothing, (0, 0, 0, 1).
    static const Quaternion identity;

    /// The rotation from Euler angles in degrees: z about forward, then x about right, then y about
    /// up, i.e. AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    /// Euler(angles.x, angles.y, angles.z).
    static Quaternion Euler(const Vector3& anglesDeg) { return Euler(anglesDeg.x, anglesDeg.y, anglesDeg.z); }
    /// A turn of angleDeg degrees about `axis` (any length; a zero axis gives identity).
    static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
    /// This rotation as an angle in degrees [0, 360] and a unit axis. Identity gives 0 and +x.
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;
    /// Euler angles (x, y, z) in degrees, each in [0, 360), such that Euler(result) is this rotation
    /// (up to sign). x is taken in [-90, 90] before wrapping. Straight up/down (x at +-90) puts the
    /// whole yaw/roll into y and returns z = 0.
    Vector3 eulerAngles() const;

    /// The opposite rotation (conjugate over squared length); a zero quaternion gives identity.
    static Quaternion Inverse(const Quaternion& q);
    /// Four-wide dot product; for unit quaternions 1 (or -1) means the same rotation.
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// The angle in degrees, 0..180, of the smallest turn that takes a to b.
    static float Angle(const Quaternion& a, const Quaternion& b);
    /// `q` scaled to unit length; a (near) zero quaternion gives identity.
    static Quaternion Normalize(const Quaternion& q);
    /// This quaternion scaled to unit length (see Normalize).
    Quaternion normalized() const { return Normalize(*this); }
    /// Scales this quaternion to unit length in place (see Normalize).
    void Normalize() { *this = Normalize(*this); }

    /// Normalised straight-line blend taking the short way; t limited to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    /// As Lerp but t is not limited.
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Constant-speed blend along the short way; t limited to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    /// As Slerp but t is not limited (t = 2 turns twice as far as b).
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Turns `from` towards `to` by at most maxDegrees, landing exactly on `to` when closer.
    /// A negative maxDegrees turns away from `to`.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    /// The rotation that points local +z along `forward` and local +y as close to `upwards` as
    /// possible. A zero forward gives identity. When forward is parallel to upwards (or upwards is
    /// zero) the result is FromToRotation(Vector3::forward, forward), which never produces NaN.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up);
    /// The smallest rotation that turns direction `from` onto direction `to` (any lengths).
    /// Opposite directions give a half turn about some axis perpendicular to `from`; a zero
    /// vector gives identity.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

/// Hamilton product: `(a * b) * v == a * (b * v)`, b is applied first. `rotation * delta` turns
/// about the object's own axes, `delta * rotation` about world axes.
Quaternion operator*(const Quaternion& a, const Quaternion& b);
/// `v` rotated by q (q v q^-1; q should be unit length).
Vector3 operator*(const Quaternion& q, const Vector3& v);
/// In-place Hamilton product `a = a * b` (b turns about a's own axes).
inline Quaternion& operator*=(Quaternion& a, const Quaternion& b) {
    return a = a * b;
}
/// Same rotation, approximately: Dot(a, b) > 1 - 1e-6. Note q and -q compare unequal here although
/// they rotate vectors identically.
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Dot(a, b) > 1.0f - 1e-6f;
}
/// Not operator==.
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}
/// Component-wise negation: the same rotation with the opposite sign.
constexpr Quaternion operator-(const Quaternion& q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

}  // namespace pb
