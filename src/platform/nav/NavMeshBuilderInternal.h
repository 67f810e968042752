#pragma once

// Platform-internal: only .cpp files under src/platform/nav include this header.

#include <string>
#include <vector>

#include "platform/nav/NavGeometryInternal.h"
#include "platform/nav/NavMeshSettings.h"

namespace pb {

/// Turns world-space geometry into the bytes of a single-tile nav mesh (voxelise, keep what an
/// agent can stand on, shrink by the agent radius, cut out obstacles, split into convex
/// polygons). Positions go in unchanged: the engine's frame is y up, like the builder's.
class NavMeshBuilder {
  public:
    /// The mesh bytes, ready for NavMeshInstance; empty with `error` set when nothing walkable
    /// comes out or a step fails.
    static std::vector<unsigned char> Build(const NavGeometry& geometry, const NavMeshSettings& settings,
                                            std::string& error);
};

}  // namespace pb
