#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

class Collider;

/// On each damaging trigger of a train: a chicken whose collider enters is hit. The top train
/// strikes jumping chickens in the air (250), the ground train running chickens (250, thrown away
/// from the train); either deals 251 to a big chicken (a fresh one staggers, a second hit kills).
class trainScript : public Behaviour {
  public:
    /// Damage to a running or jumping chicken.
    static constexpr float kChickenDamage = 250;
    /// Damage to a big chicken.
    static constexpr float kBigChickenDamage = 251;

    bool topTrain = false;  ///< strikes jumping chickens ("Enemy2") instead of running ones ("Enemy")

    /// The train damage by the tag of the entering collider's own object.
    void OnTriggerEnter(Collider& other) override;

    /// Reflected fields (scene files, the console).
    static void Fields(Reflect<trainScript>& r);
};

}  // namespace pb
