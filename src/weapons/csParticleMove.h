#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

class BoxCollider;
class frostBombPartParentScript;

/// One moving piece of a frost wave: it travels `speed` metres per 1/60 s of game time along its
/// own backward axis, its box trigger `boxCol` freezes the chickens whose freeze detector ("fd" …
/// "fd4") it meets during its first second, and it is removed after 2 s. It freezes through its
/// wave (each chicken once per wave); a piece without a wave freezes on its own.
class csParticleMove : public Behaviour {
  public:
    /// Seconds the trigger stays on, and the piece's life.
    static constexpr float kFreezeSeconds = 1.0f;
    static constexpr float kLifetime = 2.0f;

    float speed = 0.6f;                   ///< metres per 1/60 s of game time
    Ref<BoxCollider> boxCol;              ///< the trigger (empty: the one on this object)
    Ref<frostBombPartParentScript> wave;  ///< the wave it belongs to (set by the wave)

    /// The trigger's and the piece's timers.
    void Start() override;
    /// The move.
    void Update() override;
    /// A freeze detector met: its chicken freezes.
    void OnTriggerEnter(Collider& other) override;

    static void Fields(Reflect<csParticleMove>& r);
};

}  // namespace pb
