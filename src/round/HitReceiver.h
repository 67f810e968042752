#pragma once
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace pb {

/// Where on a target a hit landed. The amount is chosen by the weapon's hit routing; the zone
/// tells the receivers that care (the boss's eyes) which part was struck.
enum class HitZone : int {
    Body = 0,      ///< the body (or a kind's only hit box)
    Head = 1,      ///< a head collider
    LeftEye = 2,   ///< the boss's left eye
    RightEye = 3,  ///< the boss's right eye
};

/// Where a shot struck, when the weapon knows it: the ray's point on the target and the shot's
/// origin (world). Blasts, trains and the console deal damage without one.
struct HitPlace {
    Vector3 point;
    Vector3 from;
};

/// Everything a shot or a blast can hurt: every enemy kind's hit target, the big chick's hat box,
/// TNT barrels, the barrel and army chickens and the boss. Weapons, blasts and the player reach a
/// target only through this; each kind keeps its own reflected damage method (TakeDamage,
/// TakeDamage2, TakeDamageBoss …) for scenes and the console, and forwards to it.
///
/// Adding an enemy kind: derive its hit target from HitReceiver (one per kind, on the object its
/// colliders belong to) and add its row to the hit-routing table (weapons/HitRouting.cpp).
class HitReceiver : public Behaviour {
  public:
    /// Damage of `amount` health points at `zone` (no-op after death); `place` where the shot
    /// struck, when it was a ray.
    virtual void TakeHit(float amount, HitZone zone, const std::optional<HitPlace>& place) = 0;
    /// Removal without reward (the target reached the player, the end-of-round wipe); `count`
    /// lowers the kind's alive counter. Kinds that never reach the player do nothing.
    virtual void QuickDie(bool count) = 0;
};

}  // namespace pb
