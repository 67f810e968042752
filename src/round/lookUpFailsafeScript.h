#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

/// The look check of the first round: sits on the look target (an object with a trigger volume
/// that the start menu shows while the record's `lookFailsafe` is 0). While an object tagged "mf"
/// (the marker in front of the player's view) is inside the volume it counts `countdown` down in
/// game time; at 0 the player has shown they can aim, and `playerLookIsOk` is set. Leaving the
/// volume stops the count without resetting it. The end-of-round screen reads `playerLookIsOk`
/// after the first round and switches the record to touch aiming when it is still false.
class lookUpFailsafeScript : public Behaviour {
  public:
    /// Seconds of looking at the target that confirm the aim works.
    static constexpr float kLookSeconds = 5.0f;

    bool playerLookIsOk = false;     ///< the player kept the target in view for 5 s in total
    float countdown = kLookSeconds;  ///< seconds still to look, game time
    bool inside = false;             ///< the "mf" marker is inside the volume now

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Fields(Reflect<lookUpFailsafeScript>& r);

  private:
    Ref<Collider> marker_;  ///< the marker inside; a marker switched off sends no exit, so it is checked
};

}  // namespace pb
