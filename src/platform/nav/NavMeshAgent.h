#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"
#include "platform/math/Vector3.h"

namespace pb {

class NavSystem;

/// Moves its object over the nav mesh to a destination, steering round obstacles and other
/// agents. Each frame (before Update) it writes its Transform: the position (if updatePosition)
/// and a turn toward its velocity (if updateRotation). The object's pivot is the agent's feet.
///
/// Enabling the agent puts it on the nearest point of the mesh (within
/// NavMeshSettings::agentSnapExtents of the Transform). An agent enabled before the mesh exists
/// joins as soon as it is built; one enabled too far from the mesh stays where it is, reports
/// isOnNavMesh() false and does nothing until Warp puts it on the mesh. While updatePosition is
/// on, moving the Transform from other code places the agent at the new spot the same way.
/// Paths are found at once: SetDestination returns with the path in place (pathPending() is
/// always false).
class NavMeshAgent : public Behaviour {
  public:
    /// Top speed along the path, metres per second.
    float speed = 3.5f;
    /// Largest change of velocity, metres per second squared; the agent also brakes with it so
    /// that it comes to rest at stoppingDistance.
    float acceleration = 8.0f;
    /// How fast the Transform turns toward the velocity, degrees per second.
    float angularSpeed = 360.0f;
    /// The agent stops this far (along the path) short of its destination, metres.
    float stoppingDistance = 0.0f;
    /// Radius other agents keep clear of, metres (the mesh itself is shrunk by
    /// NavMeshSettings::agentRadius). At most the larger of 1 m and twice agentRadius counts.
    float radius = 0.4f;
    /// Height, metres.
    float height = 1.0f;
    /// Whether the agent writes its position into the Transform each frame.
    bool updatePosition = true;
    /// Whether the agent turns the Transform toward its velocity each frame.
    bool updateRotation = true;
    /// A stopped agent holds its place (and its path) until this is cleared.
    bool isStopped = false;

    /// Sets the destination: the nearest mesh point within NavMeshSettings::destinationSnapExtents
    /// of `target`, and finds the path to it now. If no path reaches it, the agent goes as close
    /// as it can. False (with a log line, once until it succeeds again) when the agent is disabled,
    /// off the mesh, or nothing of the mesh is near `target`. Before the mesh is built the
    /// destination is kept and used once the agent joins (true).
    bool SetDestination(const Vector3& target);
    /// The destination in use (on the mesh), or the last one asked for when there is no path.
    Vector3 destination() const { return destination_; }
    /// Length of the path still ahead (from the agent's position through the path's corners to the
    /// destination), metres; 0 without a path.
    float remainingDistance() const;
    /// The path ahead as corners: the agent's position first, the destination last. Empty
    /// without a path.
    std::vector<Vector3> pathCorners() const;
    /// Actual velocity, metres per second (zero when not moving on the mesh).
    Vector3 velocity() const;
    /// Whether the agent has a destination it is following (or standing at).
    bool hasPath() const { return hasPath_; }
    /// Whether the agent's path could not reach the destination (it goes as close as it can).
    bool pathPartial() const { return pathPartial_; }
    /// Paths are found at once, so never true.
    bool pathPending() const { return false; }
    /// Puts the agent at the nearest mesh point near `position` (within
    /// NavMeshSettings::agentSnapExtents), dropping its path. When no mesh point is near (or the
    /// agent is disabled, or the mesh is not built yet), the object is moved to `position`, the agent
    /// is off the mesh and the result is false.
    bool Warp(const Vector3& position);
    /// Whether the agent is on the nav mesh and simulated.
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    /// Drops the destination; the agent slows to a halt.
    void ResetPath();
    /// Where the simulation has the agent (equal to the Transform's position while updatePosition
    /// is on).
    Vector3 nextPosition() const;

    /// Joins the navigation system (and the mesh, if built).
    void OnEnable() override;
    /// Leaves the mesh and drops the path.
    void OnDisable() override;
    /// Leaves the navigation system for good.
    void OnDestroy() override;

    /// The reflected fields and methods (scene files, console).
    static void Fields(Reflect<NavMeshAgent>& r) {
        r.Field("speed", &NavMeshAgent::speed)
            .Field("acceleration", &NavMeshAgent::acceleration)
            .Field("angularSpeed", &NavMeshAgent::angularSpeed)
            .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
            .Field("radius", &NavMeshAgent::radius)
            .Field("height", &NavMeshAgent::height)
            .Field("updatePosition", &NavMeshAgent::updatePosition)
            .Field("updateRotation", &NavMeshAgent::updateRotation)
            .Field("isStopped", &NavMeshAgent::isStopped)
            .Method("SetDestination", &NavMeshAgent::SetDestination)
            .Method("Warp", &NavMeshAgent::Warp)
            .Method("ResetPath", &NavMeshAgent::ResetPath);
    }

  private:
    friend class NavSystem;

    int crowdIndex_ = -1;      // slot in the crowd; -1 when not simulated
    bool registered_ = false;  // in the system's agent list
    bool hasPath_ = false;
    bool pathPartial_ = false;
    bool wantsDestination_ = false;  // a destination set before the agent joined the mesh
    bool stoppedHeld_ = false;       // isStopped has been applied; heldPosition_ is valid
    bool warnedOffMesh_ = false;
    Vector3 destination_;
    Vector3 heldPosition_;
    unsigned writtenChange_ = 0;  // the Transform's changeCount after the agent last wrote it
};

}  // namespace pb
