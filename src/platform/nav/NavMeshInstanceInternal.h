#pragma once

// Platform-internal: only .cpp files under src/platform/nav include this header (it pulls in
// the path-finding library).

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace pb {

/// A loaded nav mesh and the query object that searches it. Owns both; the crowd keeps a
/// pointer to the mesh, so the crowd goes first.
class NavMeshInstance {
  public:
    /// Most polygons a path may cross.
    static constexpr int kMaxPathPolys = 255;  // a crowd corridor holds fewer than 256

    /// Loads mesh bytes made by NavMeshBuilder; nullptr with `error` set when they do not load.
    static std::unique_ptr<NavMeshInstance> Load(const std::vector<unsigned char>& bytes, std::string& error);
    /// Frees the query and the mesh.
    ~NavMeshInstance();
    NavMeshInstance(const NavMeshInstance&) = delete;
    NavMeshInstance& operator=(const NavMeshInstance&) = delete;

    /// The mesh (owned here).
    dtNavMesh* mesh() const { return mesh_; }
    /// The search object (owned here).
    dtNavMeshQuery* query() const { return query_; }
    /// Every walkable polygon passes it.
    const dtQueryFilter& filter() const { return filter_; }
    /// Number of polygons.
    int polygonCount() const;

    /// The nearest mesh point to `p` inside the box of half-size `halfExtents` around it; 0 if none.
    dtPolyRef Nearest(const Vector3& p, const Vector3& halfExtents, Vector3& out) const;
    /// Polygons from (startRef, start) toward (endRef, end). Sets `reached` to the point the path
    /// ends at (`end`, or the closest point of the last polygon when the path falls short) and
    /// `partial` when it falls short. False when no path could be searched.
    bool FindPolys(dtPolyRef startRef, const Vector3& start, dtPolyRef endRef, const Vector3& end,
                   std::vector<dtPolyRef>& polys, Vector3& reached, bool& partial) const;
    /// The corners of the shortest way through `polys` from `start` to `end`, both included.
    void Corners(const Vector3& start, const Vector3& end, const std::vector<dtPolyRef>& polys,
                 std::vector<Vector3>& corners) const;
    /// Every detail triangle of the mesh, facing up (clockwise seen from above), world space.
    std::vector<Vector3> Triangles() const;

  private:
    NavMeshInstance() = default;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
};

}  // namespace pb
