#pragma once

// Platform-internal: only .cpp files under src/platform/nav include this header (it pulls in
// the path-finding library).

#include <DetourCrowd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshInstanceInternal.h"

namespace pb {

/// The crowd simulation over one nav mesh: a fixed number of agent slots that steer along their
/// paths and around each other. Paths are handed in ready-made (see SetPath), so no request is
/// ever left waiting. Must be destroyed before its mesh.
class NavCrowd {
  public:
    /// What the simulation needs of an agent.
    struct AgentParams {
        float radius = 0.4f;        ///< metres
        float height = 1.0f;        ///< metres
        float maxSpeed = 3.5f;      ///< metres per second
        float maxAcceleration = 8;  ///< metres per second squared
        bool avoid = true;          ///< steer round and away from other agents (off near the goal)
    };

    /// A crowd with `capacity` slots; agents wider than `maxRadius` are not seen in full by the
    /// others. nullptr with `error` set on failure.
    static std::unique_ptr<NavCrowd> Create(NavMeshInstance& mesh, int capacity, float maxRadius,
                                            std::string& error);
    /// Frees the simulation (the mesh stays).
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    /// Number of agent slots.
    int capacity() const { return capacity_; }
    /// Largest radius the others see in full, metres.
    float maxRadius() const { return maxRadius_; }

    /// Adds an agent at `pos` (already on the mesh); its slot, or -1 when the crowd is full.
    int Add(const Vector3& pos, const AgentParams& params);
    /// Frees a slot.
    void Remove(int slot);
    /// Replaces an agent's parameters (cheap; done every frame).
    void SetParams(int slot, const AgentParams& params);
    /// Puts the agent at `pos` on polygon `ref`, at rest and without a path.
    void Teleport(int slot, dtPolyRef ref, const Vector3& pos);
    /// Gives the agent a path: `polys` must start at the agent's polygon (Polygon()), `target` lies
    /// on the last one. `partial` says the path falls short of what was asked.
    void SetPath(int slot, const Vector3& target, const std::vector<dtPolyRef>& polys, bool partial);
    /// Drops the path; the agent slows to a halt.
    void ClearPath(int slot);
    /// Holds the agent at `pos` (moved over the surface), at rest.
    void Hold(int slot, const Vector3& pos);

    /// Where the agent is.
    Vector3 Position(int slot) const;
    /// The agent's actual velocity, metres per second.
    Vector3 Velocity(int slot) const;
    /// Sets the velocity (carried over when the crowd is rebuilt).
    void SetVelocity(int slot, const Vector3& v);
    /// The polygon the agent stands on.
    dtPolyRef Polygon(int slot) const;
    /// The end of the agent's path.
    Vector3 Target(int slot) const;
    /// Whether the agent is walking on the mesh (false when it could not be placed).
    bool Walking(int slot) const;
    /// The polygons of the agent's path, from the one it stands on.
    std::vector<dtPolyRef> PathPolys(int slot) const;
    /// A cheap lower bound of the length of the path ahead (exact near the end of the path).
    float RemainingEstimate(int slot) const;

    /// Advances every agent by `dt` seconds (> 0).
    void Update(float dt);

  private:
    explicit NavCrowd(NavMeshInstance& mesh) : mesh_(mesh) {}
    dtCrowdAgentParams ToDetour(const AgentParams& p) const;

    NavMeshInstance& mesh_;
    dtCrowd* crowd_ = nullptr;
    int capacity_ = 0;
    float maxRadius_ = 0.0f;
};

}  // namespace pb
