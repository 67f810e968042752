#pragma once
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace pb {

/// The coin burst at an enemy's death or over a barrel: each time it is activated it plays its
/// particle system of coins (`pSysCoin`) from the start and switches its own object off 3 s of
/// game time later. Optional parts: `coinsAnim` (the spinning low-poly coins, replayed from its
/// "Pop" state) and `upright` (turned to stand straight up in the world at each activation, so
/// the coins fly upwards however the burst itself was placed).
class coinsBurstParticleSysScript : public Behaviour {
  public:
    /// Seconds from activation until the burst switches itself off.
    static constexpr float kLifeSeconds = 3.0f;

    Ref<ParticleSystem> pSysCoin;  ///< the coins (not owned; set it with playOnAwake off)
    Ref<Animator> coinsAnim;       ///< the spinning coins' animator (state "Pop"); may be empty
    Ref<GameObject> upright;       ///< the part stood upright in the world; may be empty

    /// Plays the burst and starts its 3 s life.
    void OnEnable() override;

    /// Reflection: the three parts above.
    static void Fields(Reflect<coinsBurstParticleSysScript>& r);

  private:
    Sequence Life();
};

}  // namespace pb
