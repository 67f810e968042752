/*
 * Places, turns and fires one reusable particle system for a hit. BurstAtHit picks the point and
 * the facing, then hands both to Burst, which moves this object and emits.
 */
#include "enemies/FeatherPuff.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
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
    // A near-zero direction cannot be normalised usefully, for instance when the ray's start and
    // the hit point coincide, so +y stands in.
    const Vector3 out = outward.sqrMagnitude() > 1e-8f ? outward.normalized() : Vector3::up;
    transform().SetPositionAndRotation(at, Quaternion::FromToRotation(Vector3::up, out));
    // A negative feathers value counts as zero.
    p->Emit(std::max(0, feathers));
}

void FeatherPuff::BurstAtHit(const std::optional<HitPlace>& place, const Vector3& centre) {
    if (place) {
        Burst(place->point, place->from - place->point);
        return;
    }
    const Camera* view = Camera::main();
    Burst(centre, view ? view->transform().position() - centre : Vector3::up);
}

}  // namespace pb
