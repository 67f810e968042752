#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

class Target;

/// Receives the running chicken's animation events on its animated model and passes them to the
/// chicken's Target: the explosion clip's blow-up frame and its second event.
class chickE1Events : public Behaviour {
  public:
    Ref<Target> t;  ///< the Target on the chicken's root (looked up among the parents when empty)

    /// The blow-up frame: Target::Explode().
    void TriggerExploEvent();
    /// The explosion clip's second event: Target::FixPose().
    void TriggerExploEvent2();

    /// Reflected fields and methods (scene files, the console, calls by name).
    static void Fields(Reflect<chickE1Events>& r);

  private:
    Target* Receiver();
};

}  // namespace pb
