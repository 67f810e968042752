#include "platform/physics/MeshCollider.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace pb {

void MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices) {
    const std::string where = gameObject() ? "MeshCollider on " + gameObject()->Path() : "MeshCollider";
    std::string problem;
    if (indices.empty() || indices.size() % 3 != 0) {
        problem = "needs three indices per triangle (got " + std::to_string(indices.size()) + ")";
    } else {
        for (int i : indices)
            if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
                problem = "index " + std::to_string(i) + " is outside the " +
                          std::to_string(vertices.size()) + " vertices";
                break;
            }
        for (const Vector3& v : vertices)
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
                problem = "a vertex is not a finite number";
                break;
            }
    }
    if (!problem.empty()) {
        Log::Error(where + ": " + problem + "; the collider stays its box");
        vertices_.clear();
        indices_.clear();
    } else {
        vertices_ = std::move(vertices);
        indices_ = std::move(indices);
    }
    // Counted up on failure too: the two vectors keep their addresses, so the revision is what
    // tells the world that their contents changed.
    ++revision_;
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.size = box;
    s.vertices = &vertices_;
    s.indices = &indices_;
    s.meshRevision = revision_;
    return s;
}

}  // namespace pb
