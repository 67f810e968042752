#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

/// On a spawn point of the level with lifts: the lift (1..4, 0 for none) a running chicken spawned
/// here runs to. The round controller hands the number to the chicken before activating it.
class elevatorSpawn : public Behaviour {
  public:
    int eleNum = 0;

    static void Fields(Reflect<elevatorSpawn>& r) { r.Field("eleNum", &elevatorSpawn::eleNum); }
};

}  // namespace pb
