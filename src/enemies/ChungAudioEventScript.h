#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

class Enemy4Controller;

/// Receives the big chicken's animation events on its animated model and passes them to the big
/// chicken's Enemy4Controller: the stagger's cry, the death cry and the moment the body lands.
class ChungAudioEventScript : public Behaviour {
  public:
    Ref<Enemy4Controller> e4;  ///< the big chicken (looked up among the parents when empty)

    /// The hurt clip's event: Enemy4Controller::HurtSound().
    void TrigHurt();
    /// The death clip's first event: Enemy4Controller::DeadSound().
    void TrigDead();
    /// The death clip's landing: Enemy4Controller::CrashEffect().
    void TrigCrash();

    /// Reflected fields and methods (scene files, the console, calls by name).
    static void Fields(Reflect<ChungAudioEventScript>& r);

  private:
    Enemy4Controller* Receiver();
};

}  // namespace pb
