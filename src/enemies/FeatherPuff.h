#pragma once
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "round/HitReceiver.h"

namespace pb {

class ParticleSystem;

/// The little burst of white feathers a chicken sheds where a damaging hit lands. It sits on a
/// child of the chicken with a world-space particle system whose cone points along the object's
/// +y: each burst moves it to the hit point, turns it to face out of the hit (towards the shooter)
/// and emits there, and the feathers stay behind as the chicken runs on. One per pooled chicken,
/// idle (no frame work) between hits.
class FeatherPuff : public Behaviour {
  public:
    int feathers = 10;              ///< feathers per burst
    Ref<ParticleSystem> particles;  ///< the feathers (looked up on this object when empty)

    /// Looks up the particle system.
    void Awake() override;
    /// Moves to `at` (world), turns +y along `outward` and lets the feathers fly.
    void Burst(const Vector3& at, const Vector3& outward);
    /// A hit's burst: a shot's feathers fly from where its ray struck back towards the shooter; a
    /// blast or a scripted hit (no place) bursts at `centre`, the struck zone's middle, facing the camera.
    void BurstAtHit(const std::optional<HitPlace>& place, const Vector3& centre);

    /// Reflected fields (feathers, particles) and Burst.
    static void Fields(Reflect<FeatherPuff>& r);
};

}  // namespace pb
