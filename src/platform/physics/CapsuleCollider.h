#pragma once
#include "platform/physics/Collider.h"

namespace pb {

/// A capsule collider: a cylinder with half-sphere caps along one local axis. `height` is measured
/// end to end, caps included; a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
  public:
    Vector3 center;       ///< middle of the capsule, local
    float radius = 0.5f;  ///< before the object's scale (the larger of the two cross-axis scales)
    float height = 2.0f;  ///< end to end, before the object's scale along the long axis
    int direction = 1;    ///< long axis: 0 = local x, 1 = local y, 2 = local z

    /// The geometry from the fields above.
    ColliderShape shape() const override;

    /// Reflected fields.
    static void Fields(Reflect<CapsuleCollider>& r) {
        r.Base<Collider>()
            .Field("center", &CapsuleCollider::center)
            .Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Field("direction", &CapsuleCollider::direction);
    }
};

}  // namespace pb
