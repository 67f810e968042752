#pragma once
#include <cstdint>

namespace pb {

/// What the last nav-mesh build did (NavMesh::lastBuild()).
struct NavMeshBuildInfo {
    /// Where the mesh came from.
    enum class Origin { None, Built, MemoryCache, DiskCache };

    /// Whether a mesh exists after the build.
    bool ok = false;
    Origin origin = Origin::None;
    /// Wall time of the whole build, cache look-ups included, milliseconds.
    double milliseconds = 0.0;
    /// Content hash of the inputs (geometry and settings); equal inputs give equal hashes.
    std::uint64_t hash = 0;
    /// Number of walkable polygons in the mesh.
    int polygons = 0;
    /// Number of sources that went in (walkable and obstacle).
    int sources = 0;
};

}  // namespace pb
