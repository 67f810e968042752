#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

class ArmyBarrelChickController;

/// On the hand-over's white flash: its clip's two moments (the flash at its brightest, and its
/// fade) drive the event's show.
class GLUIWhiteFlashScript : public Behaviour {
  public:
    Ref<ArmyBarrelChickController> abcc;  ///< the event (empty: the scene's live one)

    void SendToControlFlashPoint();
    void SendToControlFlashFade();

    static void Fields(Reflect<GLUIWhiteFlashScript>& r);

  private:
    ArmyBarrelChickController* Event() const;
};

}  // namespace pb
