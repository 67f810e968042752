#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

class grenadeExplosionScript;

/// On the grenade scorch mark's animated child: the fade clip's last event tells the blast.
class decalGrenEventScript : public Behaviour {
  public:
    Ref<grenadeExplosionScript> grenEx;  ///< its blast (empty: the one above)

    /// The fade has ended: the blast hides the mark and removes itself.
    void endAnim();

    static void Fields(Reflect<decalGrenEventScript>& r);
};

}  // namespace pb
