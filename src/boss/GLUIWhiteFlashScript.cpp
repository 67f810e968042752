/*
 * Passes two calls made by name on to FlashPoint() and FlashFade() of the army chicken event.
 * Event() picks the receiver anew on each call, the set reference before the live instance, and
 * with neither the call does nothing.
 */
#include "boss/GLUIWhiteFlashScript.h"

#include "boss/ArmyBarrelChickController.h"

namespace pb {

void GLUIWhiteFlashScript::Fields(Reflect<GLUIWhiteFlashScript>& r) {
    r.Field("abcc", &GLUIWhiteFlashScript::abcc)
        .Method("SendToControlFlashPoint", &GLUIWhiteFlashScript::SendToControlFlashPoint)
        .Method("SendToControlFlashFade", &GLUIWhiteFlashScript::SendToControlFlashFade);
}

ArmyBarrelChickController* GLUIWhiteFlashScript::Event() const {
    return abcc ? abcc.get() : ArmyBarrelChickController::Inst();
}

void GLUIWhiteFlashScript::SendToControlFlashPoint() {
    if (ArmyBarrelChickController* event = Event()) event->FlashPoint();
}

void GLUIWhiteFlashScript::SendToControlFlashFade() {
    if (ArmyBarrelChickController* event = Event()) event->FlashFade();
}

}  // namespace pb
