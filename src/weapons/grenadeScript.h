#pragma once
#include <string_view>

#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/physics/Rigidbody.h"

namespace pb {

/// A grenade of the launcher (pooled under "gren"): a real physics body pushed along its forward
/// axis when it is activated (harder in the boss level), that goes off at its first contact —
/// the impact shake, a blast made from `grenadeExplosion` where it struck (with a scorch mark
/// laid on the struck surface unless an enemy was struck) — and goes back to the pool. One that
/// meets nothing goes back after 20 s.
class grenadeScript : public Behaviour {
  public:
    /// The push along the forward axis, in the boss level and elsewhere.
    static constexpr float kBossPush = 1850.0f;
    static constexpr float kPush = 1200.0f;
    /// Seconds of game time before a grenade that met nothing goes back to the pool.
    static constexpr float kTimeOut = 20.0f;
    /// Length of the ray that finds the struck surface for the scorch mark.
    static constexpr float kDecalRay = 1.0f;

    Ref<Rigidbody> rb;                    ///< its physics body (empty: the one on its object)
    AssetRef<Template> grenadeExplosion;  ///< the blast template
    bool hitted = false;                  ///< it has hit something since its activation

    /// Whether a grenade striking an object tagged `tag` leaves a scorch mark (not on enemies,
    /// barrels, hat boxes, trains and what is tagged "noDecal").
    static bool LeavesMark(std::string_view tag);

    void Awake() override;
    /// Each activation: ready to strike again, the push, the time-out.
    void OnEnable() override;
    /// Back in the pool: no motion left.
    void OnDisable() override;
    /// The first contact sets it off.
    void OnCollisionEnter(const Collision& collision) override;

    static void Fields(Reflect<grenadeScript>& r);

  private:
    Sequence TimeOut();
};

}  // namespace pb
