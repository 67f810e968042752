#pragma once
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshBuildInfo.h"
#include "platform/nav/NavMeshSettings.h"

namespace pb {

class NavCrowd;
class NavMeshAgent;
class NavMeshInstance;
class NavMeshSource;

/// The navigation module of one engine: its sources, its mesh and the crowd of agents walking
/// it. Made on first use by Engine::System<NavSystem>() and owned by the engine. Runs before
/// Update: builds the mesh when a scene has loaded, then moves the agents and writes their
/// Transforms. Game code uses NavMesh, NavMeshSource and NavMeshAgent rather than this class.
class NavSystem : public EngineSystem {
  public:
    /// Made by the engine on first use (no mesh, default settings).
    NavSystem();
    /// Drops the crowd, then the mesh.
    ~NavSystem() override;
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    /// Runs before Update only.
    bool RunsIn(SystemPhase phase) const override { return phase == SystemPhase::PreUpdate; }
    /// Builds the mesh if a scene has loaded, then moves every agent by `dt` scaled seconds and
    /// writes its Transform.
    void Run(SystemPhase phase, float dt) override;
    /// Drops the old level's mesh; the next Run builds the new one.
    void OnSceneUnloaded() override;

    /// See NavMesh::Build.
    bool Build();
    /// See NavMesh::isBuilt.
    bool isBuilt() const { return mesh_ != nullptr; }
    /// See NavMesh::lastBuild.
    const NavMeshBuildInfo& lastBuild() const { return lastBuild_; }
    /// See NavMesh::buildCount.
    int buildCount() const { return buildCount_; }
    /// See NavMesh::settings.
    const NavMeshSettings& settings() const { return settings_; }
    /// See NavMesh::SetSettings.
    void SetSettings(const NavMeshSettings& settings);
    /// See NavMesh::SamplePosition.
    bool SamplePosition(const Vector3& point, float maxDistance, Vector3& out) const;
    /// See NavMesh::CalculatePath.
    bool CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) const;
    /// See NavMesh::DebugTriangles (the list is owned by this system).
    const std::vector<Vector3>& DebugTriangles();
    /// Number of agents the crowd has room for (grows by doubling when full).
    int crowdCapacity() const;

  private:
    friend class NavMeshAgent;
    friend class NavMeshSource;

    void AddSource(NavMeshSource* source);
    void RemoveSource(NavMeshSource* source);
    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);
    bool SetDestination(NavMeshAgent& agent, const Vector3& target);
    bool Warp(NavMeshAgent& agent, const Vector3& position);
    void ResetPath(NavMeshAgent& agent);
    float RemainingDistance(const NavMeshAgent& agent) const;
    std::vector<Vector3> PathCorners(const NavMeshAgent& agent) const;
    Vector3 Velocity(const NavMeshAgent& agent) const;
    Vector3 Position(const NavMeshAgent& agent) const;

    bool Place(NavMeshAgent& agent, const Vector3& where);
    bool JoinCrowd(NavMeshAgent& agent, const Vector3& snapped);
    void LeaveCrowd(NavMeshAgent& agent);
    bool PathTo(NavMeshAgent& agent, const Vector3& target);
    void RebuildCrowd(int capacity);
    void WriteTransform(NavMeshAgent& agent, float dt);
    void WarnOffMesh(NavMeshAgent& agent, const char* what);

    NavMeshSettings settings_;
    std::vector<NavMeshSource*> sources_;
    std::vector<NavMeshAgent*> agents_;
    std::unique_ptr<NavMeshInstance> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<Vector3> debugTriangles_;
    bool debugTrianglesValid_ = false;
    bool buildPending_ = true;  // build at the next update (after a scene load, or at start)
    NavMeshBuildInfo lastBuild_;
    int buildCount_ = 0;
};

}  // namespace pb
