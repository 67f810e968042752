#pragma once
#include "platform/core/AssetRef.h"
#include "platform/core/Template.h"
#include "platform/math/Vector3.h"

namespace pb {

/// Effects made once at an enemy (ice shards, the key burst): created from their template with no
/// parent and no rotation, and destroyed a while after they have switched themselves off.
class OneOffEffect {
  public:
    /// Seconds after which the effect object is destroyed.
    static constexpr float kLifetime = 4.0f;
    /// Creates `effect` at `position`; nothing when the template is unset.
    static void Spawn(const AssetRef<Template>& effect, const Vector3& position);
};

}  // namespace pb
