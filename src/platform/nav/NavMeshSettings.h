#pragma once
#include "platform/math/Vector3.h"

namespace pb {

/// How the nav mesh is built and how agents are put on it. Lengths in metres, angles in degrees.
/// A change takes effect at the next NavMesh::Build(); bad values (not finite, or not above zero)
/// are replaced by the defaults with one log line.
struct NavMeshSettings {
    /// The walkable area keeps this far from walls, ledges and obstacles.
    float agentRadius = 0.4f;
    /// Clearance an agent needs under overhangs.
    float agentHeight = 1.0f;
    /// The highest step an agent walks up or down.
    float maxClimb = 0.3f;
    /// The steepest walkable slope (0..89).
    float maxSlope = 45.0f;
    /// Horizontal voxel size of the build: smaller gives a tighter fit around obstacles and a
    /// slower build (the time grows with the square of 1 / cellSize).
    float cellSize = 0.15f;
    /// Vertical voxel size of the build.
    float cellHeight = 0.1f;
    /// Builds that take longer than this (milliseconds) are also cached on disk in the data folder.
    float diskCacheMinMs = 20.0f;
    /// Half-size of the box searched for the nearest mesh point when an agent is placed (enabled,
    /// warped, moved by other code) and for NavMesh::CalculatePath's start point.
    Vector3 agentSnapExtents{1.0f, 2.0f, 1.0f};
    /// Half-size of the box searched for the nearest mesh point to a destination.
    Vector3 destinationSnapExtents{4.0f, 4.0f, 4.0f};
};

}  // namespace pb
