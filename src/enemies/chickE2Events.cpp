/*
 * Turns two named animation events into calls on the chicken's TargetE2, looked up through
 * Receiver() when first needed.
 */
#include "enemies/chickE2Events.h"

#include "enemies/TargetE2.h"
#include "platform/core/GameObject.h"

namespace pb {

void chickE2Events::Fields(Reflect<chickE2Events>& r) {
    r.Field("t", &chickE2Events::t)
        .Method("TriggerExploEvent", &chickE2Events::TriggerExploEvent)
        .Method("TriggerExploEvent2", &chickE2Events::TriggerExploEvent2);
}

TargetE2* chickE2Events::Receiver() {
    // The result is kept for later events; while none is found, an event does nothing.
    if (!t) t = GetComponentInParent<TargetE2>();
    return t.get();
}

void chickE2Events::TriggerExploEvent() {
    if (TargetE2* target = Receiver()) target->Explode();
}

void chickE2Events::TriggerExploEvent2() {
    if (TargetE2* target = Receiver()) target->FixPose();
}

}  // namespace pb
