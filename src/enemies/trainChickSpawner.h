#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

class GameObject;
class trainController;

/// On train 2, next to its door animator: the doors' clip events let six running chickens out of
/// the standing train (unless the start menu shows) and send the train on once the doors are shut.
/// Each chicken is a pooled "Enemy" in train mode: it appears at a door and jumps to its landing
/// point 1.2 s later.
class trainChickSpawner : public Behaviour {
  public:
    /// Chickens let out at one stop.
    static constexpr int kChickensPerStop = 6;
    /// Seconds the doors stay open.
    static constexpr float kDoorsOpenSeconds = 3.0f;

    Ref<GameObject> spawn;    ///< launch point of the chicken being placed
    Ref<GameObject> point;    ///< landing point of the chicken being placed
    Ref<trainController> tc;  ///< the railway (looked up on the object tagged "trainControl")
    int spawned = 0;          ///< chickens let out so far (counted whether the pool had one or not)

    /// Finds the railway when it is not linked.
    void Awake() override;

    /// The "open" clip's event: the chickens (not while the menu shows); 3 s later the doors close.
    void EventTrigDoorsOpening();
    /// The "close" clip's event: the train moves on.
    void EventTrigDoorsClosing();
    /// Six chickens from the doors to shuffled landing points.
    void SpawnChicks();

    /// Swaps each entry in order with one at a random index of the whole list.
    static void Shuffle(std::vector<Ref<GameObject>>& points);

    /// Reflected fields and methods (scene files, animation events, the console).
    static void Fields(Reflect<trainChickSpawner>& r);

  private:
    void LetOut(GameObject* launch, GameObject* landing);
    trainController* Railway();
};

}  // namespace pb
