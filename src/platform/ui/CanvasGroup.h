#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"

namespace pb {

/// Settings for a whole branch of the UI: `alpha` multiplies the opacity of every graphic below
/// (fades), `interactable` false disables every Button and Slider below, `blocksRaycasts` false
/// lets pointers pass through every graphic below. Groups multiply down the hierarchy unless
/// `ignoreParentGroups`.
class CanvasGroup : public Behaviour {
  public:
    float alpha = 1.0f;               ///< 0..1, multiplies the opacity below
    bool interactable = true;         ///< false disables the controls below
    bool blocksRaycasts = true;       ///< false lets pointers pass through the graphics below
    bool ignoreParentGroups = false;  ///< start afresh instead of multiplying with groups above

    /// Reflection: every field above.
    static void Fields(Reflect<CanvasGroup>& r);
};

}  // namespace pb
