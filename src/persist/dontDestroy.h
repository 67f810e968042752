#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace pb {

/// Keeps its object for the whole run: the first object with this component survives every scene
/// load, and any later one (the launch scene opened again) destroys itself at once. The survivor
/// is not reset at scene loads; it is forgotten only when it is destroyed.
class dontDestroy : public Behaviour {
  public:
    /// The object that survives scene loads; empty until the first one wakes.
    static Ref<GameObject> playerInstance;

    /// Becomes the survivor, or destroys its object when there already is one.
    void Awake() override;
    /// Forgets the survivor when it is this object (the engine shutting down).
    void OnDestroy() override;
};

}  // namespace pb
