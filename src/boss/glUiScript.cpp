/*
 * Passes SendAnimDone, called by name, on to the event's StartNextPartComplete(), and does nothing
 * when no event is found.
 */
#include "boss/glUiScript.h"

#include "boss/ArmyBarrelChickController.h"

namespace pb {

void glUiScript::Fields(Reflect<glUiScript>& r) {
    r.Field("abcc", &glUiScript::abcc).Method("SendAnimDone", &glUiScript::SendAnimDone);
}

void glUiScript::SendAnimDone() {
    ArmyBarrelChickController* event = abcc ? abcc.get() : ArmyBarrelChickController::Inst();
    if (event) event->StartNextPartComplete();
}

}  // namespace pb
