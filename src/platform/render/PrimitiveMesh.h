#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/PrimitiveShape.h"

namespace pb {

/// The triangles of one primitive shape, faceted: every face has its own corners carrying the
/// face's normal, so lighting is flat per face. Faces wind clockwise seen from outside (from
/// where the normal points). Built on first use and kept for the whole run; plain CPU data, so
/// headless code may read it too.
class PrimitiveMesh {
  public:
    /// Levels of detail: 0 is the full mesh, 1 to 3 ever coarser ones for parts that cover
    /// fewer pixels on screen.
    static constexpr int kLevels = 4;

    std::vector<Vector3> positions;      ///< one per corner
    std::vector<Vector3> normals;        ///< the face normal of each corner (unit length)
    std::vector<std::uint32_t> indices;  ///< triangles, three per face triangle
    Vector3 boundsMin, boundsMax;        ///< box around every corner

    /// The shared mesh of `shape` at detail `level` (clamped to 0..kLevels-1). Built on first use;
    /// call from the main thread.
    static const PrimitiveMesh& Get(PrimitiveShape shape, int level = 0);
    /// Builds a fresh mesh (Get caches these).
    static PrimitiveMesh Build(PrimitiveShape shape, int level);

    /// Triangles in the mesh.
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }

  private:
    /// Adds one flat face (a triangle fan over `corners`, which lie in one plane), wound so that
    /// it faces away from `inside`.
    void AddFace(std::vector<Vector3> corners, const Vector3& inside);
    void FinishBounds();
};

}  // namespace pb
