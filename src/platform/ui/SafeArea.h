#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"

namespace pb {

/// Fits its object's RectTransform to the screen's safe area (Screen::safeArea: the part not under
/// a notch or rounded corner) on every layout pass, by setting its anchors from the safe area
/// measured in the parent's rectangle and zeroing its offsets. Put it on a full-screen panel
/// directly under an overlay canvas and place the HUD inside. `conformX` / `conformY` choose the
/// axes that follow the safe area (the others fill the parent).
class SafeArea : public Behaviour {
  public:
    bool conformX = true;  ///< follow the safe area left and right
    bool conformY = true;  ///< follow it top and bottom

    /// Reflection: both fields.
    static void Fields(Reflect<SafeArea>& r);
};

}  // namespace pb
