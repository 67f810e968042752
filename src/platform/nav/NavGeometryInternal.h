#pragma once

// Platform-internal: only .cpp files under src/platform/nav include this header.

#include <cstdint>
#include <vector>

#include "platform/nav/NavMeshSettings.h"

namespace pb {

class NavMeshSource;

/// The world-space triangles (and obstacle footprints) a nav-mesh build starts from, gathered
/// from the enabled sources in the order they were enabled.
class NavGeometry {
  public:
    /// A region cut out of the walkable area: a convex footprint (x, y, z per point; y unused)
    /// between two heights.
    struct Carve {
        std::vector<float> footprint;
        float minY = 0.0f;
        float maxY = 0.0f;
    };

    /// Vertices, x y z per vertex.
    std::vector<float> vertices;
    /// Triangles of walkable sources (three vertex indices each); rasterised first.
    std::vector<int> walkableTriangles;
    /// Triangles of obstacles; rasterised after the walkable ones so their tops win.
    std::vector<int> obstacleTriangles;
    /// Footprints of box obstacles, cut out after rasterising.
    std::vector<Carve> carves;
    /// Number of sources taken.
    int sources = 0;

    /// Adds one source in world space. Bad data (unknown shape or area, a box with a size that is
    /// not positive, a mesh without triangles, values that are not finite) is skipped with one
    /// log line naming the object; the result says whether it was taken.
    bool Add(const NavMeshSource& source);
    /// Content hash of the geometry and the build settings.
    std::uint64_t Hash(const NavMeshSettings& settings) const;
};

}  // namespace pb
