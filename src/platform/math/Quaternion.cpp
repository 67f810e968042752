/*
 * Builds, composes, blends and decomposes rotations held as quaternions. A product applies its
 * right-hand factor first, and angles are taken and returned in degrees. Since q and -q are the
 * same rotation, the blends negate one operand when the dot product is negative, and Angle ignores
 * the sign of w. Input without a usable direction or length generally falls back to identity,
 * largely through Normalize. The product and the rotation of a vector do not normalize, so callers
 * have to pass unit quaternions there.
 */
#include "platform/math/Quaternion.h"

#include <cmath>

namespace pb {

namespace {

// Double constants, because the float ones in Mathf would limit the precision of the double
// trigonometry below.
constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// Wraps degrees into [0, 360) and makes sure the float result does not round up to 360.
float WrapDegrees(double deg) {
    // fmod keeps the sign of its input, so -450 becomes -90 here and 270 after the next line.
    deg = std::fmod(deg, 360.0);
    if (deg < 0.0) deg += 360.0;
    float f = static_cast<float>(deg);
    // A tiny negative angle such as -1e-9 becomes 359.999999999, which rounds to 360 as a float.
    if (f >= 360.0f) f = 0.0f;
    return f;
}

// Rotation from an orthonormal basis given as matrix columns (images of +x, +y, +z).
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    const float m00 = r.x, m10 = r.y, m20 = r.z;
    const float m01 = u.x, m11 = u.y, m21 = u.z;
    const float m02 = f.x, m12 = f.y, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // The branches pick a component that is well away from zero, since the others are divided by
    // s, four times that component. A positive trace means w is above 0.5; for the identity the
    // trace is 3, s is 4 and w is 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // Here x is the largest of x, y and z. A half turn about x has diagonal 1, -1, -1, so s =
        // 4, x = 1 and w = 0, where the first branch would divide by zero.
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

}  // namespace

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    // The order of factors matters, and the length of the result is the product of both lengths,
    // so rounding errors build up over long chains of products.
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v' = v + w t + u x t with u = (x, y, z) and t = 2 u x v: the expanded form of q v q*.
    const Vector3 u{q.x, q.y, q.z};
    // Holds for unit q. For a quarter turn about z and v = (1, 0, 0), t is (0, 1.414, 0); adding t
    // * w = (0, 1, 0) and u x t = (-1, 0, 0) gives (0, 1, 0).
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    const Vector3 n = Vector3::Normalize(axis);
    // An axis that normalizes to zero names no direction to turn about.
    if (n.sqrMagnitude() == 0.0f) return identity;
    const double half = static_cast<double>(angleDeg) * kDeg2Rad * 0.5;
    const float s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward), with the products' zero terms
    // left out (animation curves ask for this every frame for every animated bone).
    const auto half = [](float deg, float& s, float& c) {
        const double h = static_cast<double>(deg) * kDeg2Rad * 0.5;
        s = static_cast<float>(std::sin(h));
        c = static_cast<float>(std::cos(h));
    };
    float sx, cx, sy, cy, sz, cz;
    half(xDeg, sx, cx);
    half(yDeg, sy, cy);
    half(zDeg, sz, cz);
    // m is yaw * pitch; the return line multiplies it by the roll quaternion (0, 0, sz, cz). Roll
    // therefore acts first, then pitch, then yaw. Changing the order would break the match with
    // eulerAngles.
    const Quaternion m{cy * sx, sy * cx, -(sy * sx), cy * cx};
    return {m.x * cz + m.y * sz, -(m.x * sz) + m.y * cz, m.w * sz + m.z * cz, m.w * cz - m.z * sz};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    const Quaternion n = normalized();
    const double s = std::sqrt(static_cast<double>(n.x) * n.x + static_cast<double>(n.y) * n.y +
                               static_cast<double>(n.z) * n.z);
    // atan2 stays accurate for small angles, where acos(w) loses digits. The result spans 0 to
    // 360: s = 0.7071 with w = -0.7071 gives 270.
    angleDeg = static_cast<float>(2.0 * std::atan2(s, static_cast<double>(n.w)) * kRad2Deg);
    // Without a turn the axis is undefined and n / s would blow up, so a fixed unit axis is
    // reported.
    if (s < 1e-9) {
        axis = Vector3::right;
    } else {
        axis = Vector3{static_cast<float>(n.x / s), static_cast<float>(n.y / s), static_cast<float>(n.z / s)};
    }
}

Vector3 Quaternion::eulerAngles() const {
    // Work in double so that the decomposition itself adds no visible error.
    double qx = x, qy = y, qz = z, qw = w;
    const double len = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (!(len > 0.0) || !std::isfinite(len)) return {};
    qx /= len;
    qy /= len;
    qz /= len;
    qw /= len;
    // Rotation matrix entries (row, column) of Ry(yaw) * Rx(pitch) * Rz(roll):
    //   m02 = sin(yaw) cos(pitch), m22 = cos(yaw) cos(pitch), m12 = -sin(pitch),
    //   m10 = cos(pitch) sin(roll), m11 = cos(pitch) cos(roll).
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m02 = 2.0 * (qx * qz + qy * qw);
    const double m10 = 2.0 * (qx * qy + qz * qw);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qx * qw);
    const double m20 = 2.0 * (qx * qz - qy * qw);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    const double cosPitch = std::sqrt(m02 * m02 + m22 * m22);
    // cosPitch is not negative, so pitch lies in -90..90 before wrapping. Other inputs return as
    // an equivalent triple: Euler(120, 0, 0) reads back as about (60, 180, 180).
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch > 1e-6) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis. With roll = 0 the
        // matrix gives m00 = cos(yaw), m20 = -sin(yaw).
        yaw = std::atan2(-m20, m00);
    }
    return {WrapDegrees(pitch * kRad2Deg), WrapDegrees(yaw * kRad2Deg), WrapDegrees(roll * kRad2Deg)};
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n2 = Dot(q, q);
    if (!(n2 > 0.0f)) return identity;
    // Dividing by the squared length makes this a true inverse for non-unit input too: (0, 0, 0,
    // 2) gives (0, 0, 0, 0.5).
    return {-q.x / n2, -q.y / n2, -q.z / n2, q.w / n2};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const Quaternion r = Inverse(a) * b;
    const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    if (s == 0.0f) return 0.0f;
    // Taking |w| measures the shorter way round, 0 to 180 degrees. atan2 uses just the ratio, so
    // the inputs need not have unit length.
    return 2.0f * std::atan2(s, std::fabs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float len = std::sqrt(Dot(q, q));
    if (!(len > 1e-12f) || !std::isfinite(len)) return identity;
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // Without the flip, a pair with a negative dot product would blend the long way round. At t =
    // 1 the result may then be -b, the same rotation.
    const Quaternion e = Dot(a, b) < 0.0f ? -b : b;
    return Normalize(
        {a.x + (e.x - a.x) * t, a.y + (e.y - a.y) * t, a.z + (e.z - a.z) * t, a.w + (e.w - a.w) * t});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion na = Normalize(a);
    Quaternion nb = Normalize(b);
    double d = Dot(na, nb);
    if (d < 0.0) {
        nb = -nb;
        d = -d;
    }
    // Rounding can push the dot product just above 1, where acos returns NaN.
    if (d > 1.0) d = 1.0;
    const double theta = std::acos(d);
    const double sinTheta = std::sin(theta);
    // d is not negative here, so a tiny sine means nearly equal rotations. The linear blend is
    // then accurate and avoids dividing by almost zero.
    if (sinTheta < 1e-6) return LerpUnclamped(na, nb, t);
    const double wa = std::sin((1.0 - t) * theta) / sinTheta;
    const double wb = std::sin(t * theta) / sinTheta;
    return Normalize({static_cast<float>(wa * na.x + wb * nb.x), static_cast<float>(wa * na.y + wb * nb.y),
                      static_cast<float>(wa * na.z + wb * nb.z), static_cast<float>(wa * na.w + wb * nb.w)});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Avoids 0 / 0 in the next step when both rotations already agree.
    if (angle == 0.0f) return to;
    const float t = Mathf::Min(1.0f, maxDegrees / angle);
    if (t >= 1.0f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3. A negative maxDegrees gives a negative t,
    // which the unclamped form turns into a move away from the target.
    return SlerpUnclamped(from, to, t);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 f = Vector3::Normalize(forward);
    if (f.sqrMagnitude() == 0.0f) return identity;
    const Vector3 side = Vector3::Cross(upwards, f);
    // Catches upwards parallel to forward, which leaves the roll undefined. The limit scales with
    // the length of upwards, so it tests the angle between them, not their size.
    if (side.sqrMagnitude() <= 1e-12f * Mathf::Max(upwards.sqrMagnitude(), 1e-30f) ||
        upwards.sqrMagnitude() == 0.0f) {
        return FromToRotation(Vector3::forward, f);
    }
    const Vector3 r = Vector3::Normalize(side);
    // f and r are perpendicular unit vectors, so u needs no normalizing. It is upwards with its
    // part along f removed.
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Vector3::Normalize(from);
    const Vector3 b = Vector3::Normalize(to);
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
    const float d = Vector3::Dot(a, b);
    // For opposite directions the cross product and 1 + d both approach zero. Any perpendicular
    // axis serves for the half turn, and up replaces right when a lies along right.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
        axis = Vector3::Normalize(axis);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), whose ratio is tan(angle /
    // 2), so normalizing yields the half-angle form. At 90 degrees both are 1 and become 0.7071.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

}  // namespace pb
