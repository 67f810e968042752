/*
 * Freezes the chicken that owns a collider entering this trigger, if the collider has the
 * freeze-detector tag; it keeps no record of earlier entries.
 */
#include "weapons/freezeZoneScript.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "round/Freezable.h"
#include "round/GameNames.h"

namespace pb {

void freezeZoneScript::OnTriggerEnter(Collider& other) {
    GameObject* detector = other.gameObject();
    if (!detector->CompareTag(names::tag::kFreezeDetect)) return;
    if (Freezable* chicken = Freezable::OwnerOf(*detector)) chicken->IcedChicken();
}

}  // namespace pb
