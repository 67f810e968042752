/*
 * Runs the Recast pipeline from triangles to voxel columns, regions, contours and convex polygons,
 * then has Detour pack the result into one tile of bytes. Each stage reads what an earlier one
 * produced, so their order is fixed. Any stage can end the build early: the caller then gets an
 * empty vector and a reason in `error`, and the intermediate objects are released by their owning
 * pointers.
 */
#include "platform/nav/NavMeshBuilderInternal.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace pb {

namespace {

// Polygon flag every walkable polygon carries; the query filters include it.
constexpr unsigned short kWalkFlag = 1;
// Grids larger than this (cells on a side) are refused rather than eating memory.
constexpr int kMaxGridSide = 4096;

// Keeps the builder's own error lines so the caller can log them.
class BuildContext : public rcContext {
  public:
    // Logging stays on, since doLog is reached only through it; timing is switched off.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string errors;

  protected:
    // Called by Recast for each log line. Progress and warnings are dropped, and several errors
    // are joined with "; " so that they fit in one message.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        errors.append(msg, static_cast<std::size_t>(len));
    }
};

// Recast allocates these objects with its own allocator, so each needs the matching Recast free
// function instead of delete. The deleters let unique_ptr do that on every return path.
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Height of the walkable triangle with the largest footprint; not finite if none faces up.
float MainFloorHeight(const NavGeometry& g) {
    // Starting at zero means that triangles facing down or standing upright never win, and
    // `height` then stays NaN, which Build tests for.
    float best = 0.0f;
    float height = std::numeric_limits<float>::quiet_NaN();
    for (std::size_t i = 0; i + 2 < g.walkableTriangles.size(); i += 3) {
        const float* a = &g.vertices[static_cast<std::size_t>(g.walkableTriangles[i]) * 3];
        const float* b = &g.vertices[static_cast<std::size_t>(g.walkableTriangles[i + 1]) * 3];
        const float* c = &g.vertices[static_cast<std::size_t>(g.walkableTriangles[i + 2]) * 3];
        // y of Cross(b - a, c - a): twice the footprint, positive when facing up.
        const float up = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
        // Example: a = (0,0,0), b = (0,0,1), c = (1,0,0) gives 1 * 1 - 0 * 0 = 1, twice the area
        // of 0.5. Swapping b and c gives -1, a face pointing down.
        if (up > best) {
            best = up;
            height = (a[1] + b[1] + c[1]) / 3.0f;
        }
    }
    return height;
}

// Returns the empty result itself, so a failing step can set the error and leave Build in one
// statement.
std::vector<unsigned char> Fail(std::string& error, const BuildContext& ctx, const char* step) {
    error = step;
    if (!ctx.errors.empty()) error += " (" + ctx.errors + ")";
    return {};
}

}  // namespace

std::vector<unsigned char> NavMeshBuilder::Build(const NavGeometry& g, const NavMeshSettings& s,
                                                 std::string& error) {
    BuildContext ctx;
    const int nverts = static_cast<int>(g.vertices.size() / 3);
    const int nwalk = static_cast<int>(g.walkableTriangles.size() / 3);
    const int nobst = static_cast<int>(g.obstacleTriangles.size() / 3);
    // Obstacles alone are not enough: without a walkable triangle there is nothing to stand on.
    if (nverts == 0 || nwalk == 0) {
        error = "no walkable geometry";
        return {};
    }

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // From here sizes are counted in cells, rounded to the strict side: height and radius up,
    // climb down. With a cell height of 0.2, an agent height of 1.5 becomes 8 cells and a climb of
    // 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region limits are in cells, so the area they cover changes with cellSize: at 0.25, 64 cells
    // are 4 square metres. Smaller isolated regions are dropped, and regions below the second
    // limit are merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Six is the most vertices per polygon that Detour accepts.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = 1.0f * cfg.ch;
    rcCalcBounds(g.vertices.data(), nverts, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;  // room above the highest floor for the clearance test
    // Voxel tops round up to the next cell boundary, so a floor can come out up to a cell high.
    // Line the cells up with the main floor (the largest walkable triangle seen from above)
    // so that floor comes out where it is.
    const float mainFloor = MainFloorHeight(g);
    if (std::isfinite(mainFloor)) {
        // The added cell keeps the new bottom below the old one, so no geometry is cut off.
        // Example: floor 0, bottom -0.9 and cell height 0.2 give ceil(4.5) + 1 = 6 cells and a new
        // bottom of -1.196. The floor is then 5.98 cells up, rounds to 6 and comes out at 0.004.
        // The 0.02 keeps rounding errors from pushing it into the next cell.
        const float cells = std::ceil((mainFloor - cfg.bmin[1]) / cfg.ch) + 1.0f;
        cfg.bmin[1] = mainFloor - (cells - 0.02f) * cfg.ch;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Checked before the height field is created, because that allocates a column pointer for each
    // cell of the grid.
    if (cfg.width > kMaxGridSide || cfg.height > kMaxGridSide) {
        error = "the level is " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                " cells, more than " + std::to_string(kMaxGridSide) + " on a side (raise cellSize)";
        return {};
    }
    // Recast keeps span heights in 13 bits, so they cannot go past 8191 cells. The bounds used
    // here already include the agent's headroom and the shifted bottom.
    if ((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch > 8000.0f) {
        error = "the level is too tall for the cell height (raise cellHeight)";
        return {};
    }

    // Walkable triangles first, then obstacles: where an obstacle stands on the ground the
    // merged column takes the obstacle's (unwalkable) top.
    std::vector<int> tris(g.walkableTriangles);
    tris.insert(tris.end(), g.obstacleTriangles.begin(), g.obstacleTriangles.end());
    // Everything starts unwalkable, and the marking call sees only the first `nwalk` triangles.
    // Obstacles and slopes steeper than the limit therefore keep RC_NULL_AREA. The walkable
    // triangles must stay at the front of `tris` for this to hold.
    std::vector<unsigned char> areas(tris.size() / 3, RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(), nverts, tris.data(), nwalk,
                            areas.data());

    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail(error, ctx, "out of memory for the height field");
    if (!rcRasterizeTriangles(&ctx, g.vertices.data(), nverts, tris.data(), areas.data(), nwalk + nobst,
                              *solid, cfg.walkableClimb))
        return Fail(error, ctx, "rasterising failed");
    // This pass can make spans walkable, such as a kerb within climbing height, while the next two
    // only take walkability away. Run after them, it could bring back spans they had rejected.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail(error, ctx, "building the compact height field failed");
    // The compact field holds its own data, so the voxel columns can go before the next stages
    // allocate more.
    solid.reset();
    // Cut obstacle footprints before shrinking, so the agent radius is kept from them too.
    for (const NavGeometry::Carve& c : g.carves)
        rcMarkConvexPolyArea(&ctx, c.footprint.data(), static_cast<int>(c.footprint.size() / 3),
                             c.minY - s.maxClimb - cfg.ch, c.maxY + s.maxClimb, RC_NULL_AREA, *chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail(error, ctx, "shrinking failed");
    // The region split grows its regions from these distances, so they must be computed after the
    // last change to the walkable area.
    if (!rcBuildDistanceField(&ctx, *chf)) return Fail(error, ctx, "distance field failed");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return Fail(error, ctx, "region split failed");

    std::unique_ptr<rcContourSet, FreeContours> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return Fail(error, ctx, "contours failed");
    // No call has failed here. This happens, for example, when every floor is too narrow for the
    // agent's radius, so it gets a message of its own.
    if (cset->nconts == 0) {
        error = "no walkable area is left after shrinking by the agent radius";
        return {};
    }
    std::unique_ptr<rcPolyMesh, FreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return Fail(error, ctx, "polygon mesh failed");
    // The detail mesh samples heights from the compact field, which is why `chf` is still alive at
    // this point.
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return Fail(error, ctx, "detail mesh failed");
    if (pmesh->npolys == 0) {
        error = "no walkable area is left after shrinking by the agent radius";
        return {};
    }
    // Vertex indices are 16-bit and 0xffff marks an unused slot, so the count has to stay below
    // it.
    if (pmesh->nverts >= 0xffff) {
        error = "too many polygon vertices for one tile (raise cellSize)";
        return {};
    }
    // Recast leaves the flags at zero, and a polygon without a flag that the filter includes is
    // ignored by path queries.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params;
    // Zeroing leaves the tile at grid position 0, 0 and declares no off-mesh connections.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike their namesakes in `cfg`, which count cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    // The polygon vertices are stored as whole cells from bmin, so Detour needs the cell sizes to
    // turn them back into positions.
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size) || !data) {
        error = "packing the nav mesh failed";
        return {};
    }
    // The buffer comes from Detour's allocator, so it is copied into the vector and handed back
    // with dtFree.
    std::vector<unsigned char> bytes(data, data + size);
    dtFree(data);
    return bytes;
}

}  // namespace pb
