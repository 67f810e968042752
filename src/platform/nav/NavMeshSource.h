#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"
#include "platform/math/Vector3.h"

namespace pb {

/// Static level geometry the nav mesh is built from: the ground and platforms of an arena
/// ("walkable") and the blocks agents must go around ("obstacle": never walkable, and it cuts its
/// footprint, widened by the agent radius, out of the ground below it).
///
/// The shape is a box (`size`, `center`, in the object's own frame, so the Transform's position,
/// rotation and scale place it) or a triangle mesh handed over with SetTriangles. Only enabled
/// sources on active objects go in. The mesh is built when a scene has loaded (at the first
/// navigation update after the load) or when NavMesh::Build() is called; moving, adding or
/// removing a source later changes nothing until the next NavMesh::Build().
class NavMeshSource : public Behaviour {
  public:
    /// "box" (size, center) or "mesh" (the triangles set with SetTriangles).
    std::string shape = "box";
    /// Full extent of the box along the object's own axes (before the Transform's scale), metres.
    Vector3 size{1.0f, 1.0f, 1.0f};
    /// Centre of the box in the object's own frame, metres.
    Vector3 center;
    /// "walkable" or "obstacle".
    std::string area = "walkable";

    /// Sets an arbitrary static mesh (object-space vertices; three indices per triangle) and
    /// switches `shape` to "mesh". A triangle (a, b, c) faces along Cross(b - a, c - a): in this
    /// left-handed frame that is clockwise seen from the side it faces, so a floor's triangles go
    /// clockwise seen from above. Bad data (index count not a multiple of 3, an index out of range,
    /// a vertex that is not finite) is refused with one log line and the old triangles stay.
    bool SetTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices);
    /// The vertices given to SetTriangles (object space).
    const std::vector<Vector3>& vertices() const { return vertices_; }
    /// The indices given to SetTriangles.
    const std::vector<int>& indices() const { return indices_; }

    /// Counts toward the next build.
    void OnEnable() override;
    /// No longer counts toward the next build.
    void OnDisable() override;
    /// Same as OnDisable (in case it was never run).
    void OnDestroy() override;

    /// The reflected fields (scene files, console).
    static void Fields(Reflect<NavMeshSource>& r) {
        r.Field("shape", &NavMeshSource::shape)
            .Field("size", &NavMeshSource::size)
            .Field("center", &NavMeshSource::center)
            .Field("area", &NavMeshSource::area);
    }

  private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
};

}  // namespace pb
