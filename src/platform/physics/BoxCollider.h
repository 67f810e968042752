#pragma once
#include "platform/physics/Collider.h"

namespace pb {

/// A box collider. center and size may change at any time; the shape is rebuilt before the next
/// step or query.
class BoxCollider : public Collider {
  public:
    Vector3 center;               ///< middle of the box, local
    Vector3 size = Vector3::one;  ///< full size along local x, y, z (before the object's scale)

    /// The geometry from the fields above.
    ColliderShape shape() const override;

    /// Reflected fields.
    static void Fields(Reflect<BoxCollider>& r) {
        r.Base<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
    }
};

}  // namespace pb
