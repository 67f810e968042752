#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

class TargetE2;

/// Receives the jumping chicken's animation events on its animated model and passes them to the
/// chicken's TargetE2: the explosion clip's blow-up frame and its second event.
class chickE2Events : public Behaviour {
  public:
    Ref<TargetE2> t;  ///< the TargetE2 on the chicken's root (looked up among the parents when empty)

    /// The blow-up frame: TargetE2::Explode().
    void TriggerExploEvent();
    /// The explosion clip's second event: TargetE2::FixPose().
    void TriggerExploEvent2();

    /// Reflected fields and methods (scene files, the console, calls by name).
    static void Fields(Reflect<chickE2Events>& r);

  private:
    TargetE2* Receiver();
};

}  // namespace pb
