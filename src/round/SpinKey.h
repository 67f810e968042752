#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace pb {

class WaveSpawner;

/// The won key flying to the key display: it leaves the effect it was made in, heads straight
/// for the object tagged "PTarget" at `moveSpeed` metres a second (following it as the camera
/// turns), and on arrival tells the round controller (RegisterKey(true): the count, the key
/// sound and the display's pulse) and removes itself. Each step is clamped to what is left of
/// the way, so it lands exactly and never flies past. Without a target it registers at once.
class SpinKey : public Behaviour {
  public:
    /// How close counts as arrived, metres (the clamped step lands exactly; this absorbs
    /// rounding while the target moves).
    static constexpr float kArrival = 0.001f;

    float moveSpeed = 6;     ///< metres per second
    float spinSpeed = 540;   ///< degrees per second about its own up axis
    Ref<GameObject> target;  ///< found at the start ("PTarget")

    void Start() override;
    void Update() override;

    static void Fields(Reflect<SpinKey>& r);

  private:
    void Arrive();
    bool arrived_ = false;
};

}  // namespace pb
