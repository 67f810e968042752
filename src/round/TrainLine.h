#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

/// The railway of the train level as the folders below it see it: the round's win and the end
/// screen end the passenger train's stops for good, the start menu keeps its doors empty while it
/// shows. The train controller (`trainController`, src/enemies) implements it; the object tagged
/// "trainControl" carries it (`Find()`).
class TrainLine : public Behaviour {
  public:
    /// The passenger train no longer stops to let chickens out, for the rest of the scene.
    virtual void SwitchOffStops() = 0;
    /// The start menu shows (`on`): stops still happen, but no chicken comes out.
    virtual void SetMenuMode(bool on) = 0;

    /// The scene's railway (the object tagged "trainControl"), or null in a level without one.
    static TrainLine* Find();
};

}  // namespace pb
