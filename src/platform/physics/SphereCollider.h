#pragma once
#include "platform/physics/Collider.h"

namespace pb {

/// A sphere collider. Under a non-uniform scale the largest scale axis sets the radius.
class SphereCollider : public Collider {
  public:
    Vector3 center;       ///< middle of the sphere, local
    float radius = 0.5f;  ///< before the object's scale

    /// The geometry from the fields above.
    ColliderShape shape() const override;

    /// Reflected fields.
    static void Fields(Reflect<SphereCollider>& r) {
        r.Base<Collider>().Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
    }
};

}  // namespace pb
