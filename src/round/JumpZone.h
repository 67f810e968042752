#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

class Collider;

/// A trigger volume on a jumping chicken's path: when a jumper (tag "Enemy2") enters, its collider
/// switches off for 5 s so only one jumper at a time uses the zone. `nextHeight` is the height of
/// the jump that starts here, read by the jumping chicken.
class JumpZone : public Behaviour {
  public:
    float nextHeight = 0;
    float offSeconds = 5;  ///< how long the zone stays off after a jumper enters

    void OnTriggerEnter(Collider& other) override;

    static void Fields(Reflect<JumpZone>& r) {
        r.Field("nextHeight", &JumpZone::nextHeight).Field("offSeconds", &JumpZone::offSeconds);
    }

  private:
    Sequence SwitchOff(Collider& zone);
};

}  // namespace pb
