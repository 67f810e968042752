/*
 * Switches the zone's own collider off for a while when a jumper enters, whether the tag sits on
 * the collider or its object.
 */
#include "round/JumpZone.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "round/GameNames.h"

namespace pb {

void JumpZone::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(names::tag::kEnemy2) && !other.gameObject()->CompareTag(names::tag::kEnemy2))
        return;
    // A collider that is already off starts no second wait.
    if (auto* zone = GetComponent<Collider>(); zone && zone->enabled()) StartSequence(SwitchOff(*zone));
}

Sequence JumpZone::SwitchOff(Collider& zone) {
    // Held as a Ref because the collider may be gone when the wait ends.
    Ref<Collider> ref(&zone);
    zone.SetEnabled(false);
    co_await Wait(offSeconds);
    if (ref) ref->SetEnabled(true);
}

}  // namespace pb
