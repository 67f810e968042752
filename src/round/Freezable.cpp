/*
 * Climbs from the detector itself through its parents; a Freezable with another detector tag is
 * passed over and the climb goes on.
 */
#include "round/Freezable.h"

#include "platform/core/GameObject.h"

namespace pb {

Freezable* Freezable::OwnerOf(const GameObject& detector) {
    for (const Transform* t = &detector.transform(); t; t = t->parent()) {
        Freezable* owner = t->gameObject().GetComponent<Freezable>();
        if (owner && detector.CompareTag(owner->FreezeDetectorTag())) return owner;
    }
    return nullptr;
}

}  // namespace pb
