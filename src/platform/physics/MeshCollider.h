#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace pb {

/// A triangle-mesh collider for static scenery (and for kinematic bodies). Triangles come from code
/// through SetTriangles; until then, or when the data is unusable, or on a body the solver moves
/// (a non-kinematic Rigidbody, which cannot carry a triangle mesh), the collider is a box of size
/// `box` centred on the object.
class MeshCollider : public Collider {
  public:
    Vector3 box = Vector3::one;  ///< full size of the stand-in box, local

    /// Replaces the triangles: local vertices and three indices per triangle. A count that is not a
    /// multiple of three or an index out of range is logged and leaves the collider a box.
    void SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices);
    /// Whether usable triangles are set.
    bool hasTriangles() const { return !indices_.empty(); }
    /// The triangle data as set (vertices local).
    const std::vector<Vector3>& vertices() const { return vertices_; }
    /// Three vertex indices per triangle.
    const std::vector<int>& indices() const { return indices_; }

    /// The geometry from the fields above.
    ColliderShape shape() const override;

    /// Reflected fields.
    static void Fields(Reflect<MeshCollider>& r) { r.Base<Collider>().Field("box", &MeshCollider::box); }

  private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    unsigned revision_ = 0;
};

}  // namespace pb
