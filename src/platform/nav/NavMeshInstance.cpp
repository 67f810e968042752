/*
 * Wraps a Detour mesh and its query object, and translates between Vector3 and Detour's float
 * arrays. Load creates both. A path then takes three steps: Nearest finds the polygons under the
 * two ends, FindPolys links them into a corridor, and Corners pulls that corridor into a line of
 * points. The queries share one query object with its own search nodes, so they must not run at
 * the same time on one instance.
 */
#include "platform/nav/NavMeshInstanceInternal.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <cstring>

namespace pb {

namespace {
constexpr int kMaxSearchNodes = 4096;
constexpr int kMaxCorners = 256;
}  // namespace

std::unique_ptr<NavMeshInstance> NavMeshInstance::Load(const std::vector<unsigned char>& bytes,
                                                       std::string& error) {
    std::unique_ptr<NavMeshInstance> self(new NavMeshInstance());
    // The mesh's init reads the header straight away, so at least that much must be there.
    if (bytes.size() < sizeof(dtMeshHeader)) {
        error = "mesh data too short";
        return nullptr;
    }
    // The mesh links its polygons inside the buffer it is given, so it gets its own copy.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
    // Stored in `self` at once, so that every early return below releases them through the
    // destructor. Only `data` needs freeing by hand.
    self->mesh_ = dtAllocNavMesh();
    self->query_ = dtAllocNavMeshQuery();
    if (!data || !self->mesh_ || !self->query_) {
        dtFree(data);
        error = "out of memory";
        return nullptr;
    }
    std::memcpy(data, bytes.data(), bytes.size());
    // With DT_TILE_FREE_DATA the mesh owns the buffer once init succeeds. The query failure below
    // therefore must not free it as well.
    if (dtStatusFailed(self->mesh_->init(data, static_cast<int>(bytes.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);  // not taken over on failure
        error = "mesh data rejected";
        return nullptr;
    }
    if (dtStatusFailed(self->query_->init(self->mesh_, kMaxSearchNodes))) {
        error = "query set-up failed";
        return nullptr;
    }
    return self;
}

// Either pointer can be null after a failed Load, which Detour's free functions accept. The query
// goes first because it refers to the mesh.
NavMeshInstance::~NavMeshInstance() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

int NavMeshInstance::polygonCount() const {
    const dtNavMesh& m = *mesh_;
    int n = 0;
    // Tile slots can be empty, in which case they have no header and count for nothing.
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

dtPolyRef NavMeshInstance::Nearest(const Vector3& p, const Vector3& halfExtents, Vector3& out) const {
    const float c[3] = {p.x, p.y, p.z};
    const float e[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float nearest[3] = {p.x, p.y, p.z};
    dtPolyRef ref = 0;
    // Finding nothing in the box is not an error to Detour: it succeeds with a reference of 0, so
    // both are tested. `out` is left untouched in that case.
    if (dtStatusFailed(query_->findNearestPoly(c, e, &filter_, &ref, nearest)) || !ref) return 0;
    out = {nearest[0], nearest[1], nearest[2]};
    return ref;
}

bool NavMeshInstance::FindPolys(dtPolyRef startRef, const Vector3& start, dtPolyRef endRef,
                                const Vector3& end, std::vector<dtPolyRef>& polys, Vector3& reached,
                                bool& partial) const {
    // Detour writes into the full capacity; the vector is cut to the real length afterwards.
    polys.assign(kMaxPathPolys, 0);
    int n = 0;
    const float s[3] = {start.x, start.y, start.z};
    const float e[3] = {end.x, end.y, end.z};
    const dtStatus status =
        query_->findPath(startRef, endRef, s, e, &filter_, polys.data(), &n, kMaxPathPolys);
    if (dtStatusFailed(status) || n <= 0) {
        polys.clear();
        return false;
    }
    polys.resize(static_cast<std::size_t>(n));
    reached = end;
    // The search also succeeds when the end is out of reach or the corridor does not fit, and
    // returns the polygons it has. A last polygon other than `endRef` reveals this, and `reached`
    // becomes the point of that polygon closest to the goal.
    partial = polys.back() != endRef;
    if (partial) {
        float closest[3];
        if (dtStatusSucceed(query_->closestPointOnPoly(polys.back(), e, closest, nullptr)))
            reached = {closest[0], closest[1], closest[2]};
    }
    return true;
}

void NavMeshInstance::Corners(const Vector3& start, const Vector3& end, const std::vector<dtPolyRef>& polys,
                              std::vector<Vector3>& corners) const {
    corners.clear();
    if (polys.empty()) return;
    float verts[kMaxCorners * 3];
    int n = 0;
    const float s[3] = {start.x, start.y, start.z};
    const float e[3] = {end.x, end.y, end.z};
    // The result includes the start and the end point. A line with more than kMaxCorners points
    // still counts as success and is cut off there. On failure `corners` stays empty.
    if (dtStatusFailed(query_->findStraightPath(s, e, polys.data(), static_cast<int>(polys.size()), verts,
                                                nullptr, nullptr, &n, kMaxCorners)))
        return;
    corners.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        corners.push_back({verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]});
}

std::vector<Vector3> NavMeshInstance::Triangles() const {
    std::vector<Vector3> out;
    const dtNavMesh& m = *mesh_;
    for (int ti = 0; ti < m.getMaxTiles(); ++ti) {
        const dtMeshTile* tile = m.getTile(ti);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            // Off-mesh connections have no surface to draw and no detail triangles.
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            const dtPolyDetail& pd = tile->detailMeshes[i];
            for (int j = 0; j < pd.triCount; ++j) {
                // Each detail triangle takes four bytes: three vertex indices and one of edge
                // flags.
                const unsigned char* t = &tile->detailTris[(pd.triBase + static_cast<unsigned>(j)) * 4];
                Vector3 v[3];
                for (int k = 0; k < 3; ++k) {
                    // Indices below vertCount mean the polygon's own corners, higher ones the
                    // extra detail vertices. In a polygon with 4 corners, index 3 is its last
                    // corner and index 5 is detail vertex vertBase + 1.
                    const float* p = t[k] < poly.vertCount
                                         ? &tile->verts[poly.verts[t[k]] * 3]
                                         : &tile->detailVerts[(pd.vertBase + t[k] - poly.vertCount) * 3];
                    v[k] = {p[0], p[1], p[2]};
                }
                // Stored facing up already: Cross(b - a, c - a) points along +y.
                out.push_back(v[0]);
                out.push_back(v[1]);
                out.push_back(v[2]);
            }
        }
    }
    return out;
}

}  // namespace pb
