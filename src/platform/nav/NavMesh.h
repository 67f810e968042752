#pragma once
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshBuildInfo.h"
#include "platform/nav/NavMeshSettings.h"

namespace pb {

/// The running engine's navigation mesh: built from every enabled NavMeshSource, queried by game
/// code and walked by NavMeshAgents. A scene builds its mesh by itself at the first navigation
/// update after it loads (when it has sources); call Build() after changing the level geometry.
/// Without a current engine every query answers "nothing" and Build() does nothing.
class NavMesh {
  public:
    /// Builds the mesh now from the enabled sources and puts every enabled agent on it. Equal
    /// inputs reuse an earlier build of this run (memory cache) or one stored in the data folder
    /// (disk cache, for builds slower than NavMeshSettings::diskCacheMinMs). False (with a log
    /// line) when there is nothing walkable or the build fails; the old mesh is then dropped.
    static bool Build();
    /// Whether a mesh exists.
    static bool isBuilt();
    /// What the last build did.
    static NavMeshBuildInfo lastBuild();
    /// Number of meshes made so far by this engine (cached ones included): a renderer that shows
    /// DebugTriangles() re-reads them when this changes.
    static int buildCount();

    /// The settings used by the next build (defaults until changed).
    static NavMeshSettings settings();
    /// Replaces the settings (see NavMeshSettings for bad values); takes effect at the next Build().
    static void SetSettings(const NavMeshSettings& settings);

    /// The nearest point on the mesh to `point` within `maxDistance` metres: true and `out` set,
    /// else false and `out` untouched.
    static bool SamplePosition(const Vector3& point, float maxDistance, Vector3& out);
    /// The shortest path over the mesh as corners, `from` (put on the mesh) first, `to` (put on
    /// the mesh) last. True when the path reaches `to`; when it cannot, `corners` holds the path
    /// to the closest reachable point and the result is false. Empty and false when either end
    /// has no mesh near it (NavMeshSettings::agentSnapExtents for `from`, destinationSnapExtents
    /// for `to`).
    static bool CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners);
    /// The mesh as a world-space triangle list (three points a triangle, each facing up: clockwise
    /// seen from above), for the debug view. Valid until the next build or until the engine goes.
    static const std::vector<Vector3>& DebugTriangles();

    /// Forgets the meshes cached in memory for this run (the disk cache stays).
    static void ClearMemoryCache();
};

}  // namespace pb
