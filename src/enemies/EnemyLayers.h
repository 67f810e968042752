#pragma once
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace pb {

/// The layer an enemy and its listed parts share: "Enemy1" while alive, so rays and blasts find
/// them, and "Ignore Raycast" from death on, so later shots pass through the corpse. Used by every
/// enemy kind.
class EnemyLayers {
  public:
    /// The layer of living running chickens.
    static constexpr std::string_view kAlive = "Enemy1";
    /// The layer of corpses.
    static constexpr std::string_view kDead = "Ignore Raycast";
    /// Used when the layer table names no "Enemy1" (logged once).
    static constexpr int kAliveFallback = 8;

    /// Puts `root` and every object of `parts` (not their children) on the named layer.
    static void Apply(GameObject& root, const std::vector<Ref<GameObject>>& parts, std::string_view layer);
    /// The layer's number; unknown names are logged once and give kAliveFallback.
    static int Resolve(std::string_view layer);
};

}  // namespace pb
