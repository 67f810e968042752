#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"

namespace pb {

/// Switches every Rigidbody on this object and below between animated (kinematic, following their
/// transforms) and simulated (dynamic, falling and tumbling on their joints). Switching on keeps
/// the current pose and gives each body the speed its animation was moving it at.
class Ragdoll : public Behaviour {
  public:
    /// Whether the bodies are simulated; applied when the component is enabled.
    bool simulated = false;
    /// Also switch off an "Animator" component on this object while simulated (and back on after).
    bool disableAnimator = true;

    /// Simulated (true) or animated (false). Takes effect at the next fixed step.
    void SetRagdoll(bool on);

    /// Applies `simulated`.
    void OnEnable() override;

    /// Reflected fields and methods.
    static void Fields(Reflect<Ragdoll>& r) {
        r.Field("simulated", &Ragdoll::simulated)
            .Field("disableAnimator", &Ragdoll::disableAnimator)
            .Method("SetRagdoll", &Ragdoll::SetRagdoll);
    }

  private:
    void Apply();
};

}  // namespace pb
