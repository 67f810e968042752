#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/math/Vector3.h"
#include "platform/physics/QueryTriggers.h"
#include "platform/physics/RaycastHit.h"

namespace pb {

class Collider;

/// Queries and global settings of the current engine's physics world (see PhysicsWorld). Queries
/// see every enabled collider on an active object. Transforms moved since the last fixed step are
/// taken over by the first query of each part of the frame (fixed step, Update, LateUpdate); to query
/// something moved earlier in the same part, call SyncTransforms first. Without an engine every query
/// finds nothing.
class Physics {
  public:
    /// Every layer except 2 ("Ignore Raycast"): the usual mask for gameplay rays.
    static constexpr std::uint32_t kDefaultRaycastLayers =
        Layers::kAll & ~Layers::Bit(Layers::kIgnoreRaycast);

    /// The closest collider along the ray from `origin` in `direction` (any length; zero finds
    /// nothing) within maxDistance, whose object's layer is in layerMask. A ray starting inside a
    /// collider does not hit that collider.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        std::uint32_t layerMask = Layers::kAll,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    /// As Raycast, without the hit record.
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        std::uint32_t layerMask = Layers::kAll,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    /// Every collider along the ray (one hit each, its nearest), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              std::uint32_t layerMask = Layers::kAll,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
    /// Every collider touching or inside the sphere, each once, in a stable order (by object id).
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                std::uint32_t layerMask = Layers::kAll,
                                                QueryTriggers triggers = QueryTriggers::Ignore);

    /// World gravity, metres per second² (default (0, -9.81, 0) unless the settings file says otherwise).
    static Vector3 gravity();
    /// Changes gravity for every body at once (resting bodies are woken).
    static void SetGravity(const Vector3& g);

    /// Makes layers a and b stop (ignore = true) or start touching. Existing contacts between them
    /// end at the next step.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// Whether contacts between layers a and b are switched off.
    static bool GetIgnoreLayerCollision(int a, int b);

    /// Brings the world up to date with every transform and collider change now, so the next query
    /// sees objects moved earlier in this frame.
    static void SyncTransforms();
};

}  // namespace pb
