/*
 * Passes two animation events on to the chicken's Target, which Receiver() finds at the first
 * event and keeps in `t`.
 */
#include "enemies/chickE1Events.h"

#include "enemies/Target.h"
#include "platform/core/GameObject.h"

namespace pb {

void chickE1Events::Fields(Reflect<chickE1Events>& r) {
    r.Field("t", &chickE1Events::t)
        .Method("TriggerExploEvent", &chickE1Events::TriggerExploEvent)
        .Method("TriggerExploEvent2", &chickE1Events::TriggerExploEvent2);
}

Target* chickE1Events::Receiver() {
    // Nothing found leaves `t` empty, so the next event searches the parents again.
    if (!t) t = GetComponentInParent<Target>();
    return t.get();
}

void chickE1Events::TriggerExploEvent() {
    if (Target* target = Receiver()) target->Explode();
}

void chickE1Events::TriggerExploEvent2() {
    if (Target* target = Receiver()) target->FixPose();
}

}  // namespace pb
