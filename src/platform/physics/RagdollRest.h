#pragma once
#include <vector>

#include "platform/core/Ref.h"

namespace pb {

class Rigidbody;

/// Puts a ragdoll to rest as a whole once its main body lies still. A limp body on a floor comes to
/// a stop within a second or two, but a light limb hanging off it can keep swinging on its joint for
/// as long as the corpse lies there, which keeps every body of the ragdoll in the solver. Watched
/// once a frame, the ragdoll is put to sleep when its heaviest body has stayed below a walking pace
/// of a few centimetres a second for half a second; a push or a touch wakes it, and the watch starts
/// over.
class RagdollRest {
  public:
    static constexpr float kStillSpeed = 0.05f;  ///< metres per second
    static constexpr float kStillSpin = 0.1f;    ///< radians per second
    static constexpr float kStillFor = 0.5f;     ///< seconds

    /// One frame of `dt` seconds. Returns true when it put `bodies` to sleep in this call. Bodies
    /// that are kinematic or gone are left alone; nothing happens while any of them is kinematic.
    bool Watch(const std::vector<Ref<Rigidbody>>& bodies, float dt);
    /// Forgets how long the main body has been still.
    void Reset() { still_ = 0; }

  private:
    float still_ = 0;
};

}  // namespace pb
