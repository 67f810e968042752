#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

class ArmyBarrelChickController;

/// On the part display: its "InPos" clip tells the event when the parts have come together.
class glUiScript : public Behaviour {
  public:
    Ref<ArmyBarrelChickController> abcc;  ///< the event (empty: the scene's live one)

    void SendAnimDone();

    static void Fields(Reflect<glUiScript>& r);
};

}  // namespace pb
