#include "enemies/FeatherPuff.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/ParticleSystem.h"

namespace pb {

void FeatherPuff::Fields(Reflect<FeatherPuff>& r) {
    r.Field("feathers", &FeatherPuff::feathers)
        .Field("particles", &FeatherPuff::particles)
        .Method("Burst", &FeatherPuff::Burst);
}

void FeatherPuff::Awake() {
    if (!particles) particles = GetComponent<ParticleSystem>();
}

void FeatherPuff::Burst(const Vector3& at, const Vector3& outward) {
    ParticleSystem* p = particles.get();
    if (!p) return;
    const Vector3 out = outward.sqrMagnitude() > 1e-8f ? outward.normalized() : Vector3::up;
    transform().SetPositionAndRotation(at, Quaternion::FromToRotation(Vector3::up, out));
    p->Emit(std::max(0, feathers));
}

Vector3 FeatherPuff::HitPoint(const Bounds& zone, const Vector3& eye, const Vector3& look) {
    // The slab test: the span of the ray inside the box along each axis, narrowed axis by axis.
    const Vector3 lo = zone.min(), hi = zone.max();
    float enter = 0, leave = std::numeric_limits<float>::max();
    bool crosses = true;
    for (int axis = 0; axis < 3 && crosses; ++axis) {
        const float o = eye[axis], d = look[axis];
        if (std::abs(d) < 1e-6f) {
            crosses = o >= lo[axis] && o <= hi[axis];
            continue;
        }
        float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        crosses = enter <= leave;
    }
    if (crosses) return eye + look * enter;
    return Vector3::Max(lo, Vector3::Min(hi, eye));
}

}  // namespace pb
