/*
 * Finds the railway by tag, then by component; if either is absent, returns null.
 */
#include "round/TrainLine.h"

#include "platform/core/GameObject.h"
#include "round/GameNames.h"

namespace pb {

TrainLine* TrainLine::Find() {
    GameObject* control = GameObject::FindWithTag(names::tag::kTrainControl);
    return control ? control->GetComponent<TrainLine>() : nullptr;
}

}  // namespace pb
