#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

/// A spark effect that switches itself off 1.2 s (game time) after each time it is switched on.
class ScriptPART : public Behaviour {
  public:
    float hideAfter = 1.2f;  ///< seconds

    void OnEnable() override;

    static void Fields(Reflect<ScriptPART>& r) { r.Field("hideAfter", &ScriptPART::hideAfter); }

  private:
    Sequence HideLater();
};

}  // namespace pb
