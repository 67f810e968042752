/*
 * Answers animation events of the launcher model by playing the handle sound or putting the
 * launcher away. The sound goes through the live LauncherEvent and is skipped when there is none.
 */
#include "weapons/grenadeLauncherModelScript.h"

#include "platform/core/GameObject.h"
#include "round/LauncherEvent.h"
#include "weapons/GunGL.h"

namespace pb {

void grenadeLauncherModelScript::Fields(Reflect<grenadeLauncherModelScript>& r) {
    r.Field("gunGL", &grenadeLauncherModelScript::gunGL)
        .Method("GunSoundTrigger", &grenadeLauncherModelScript::GunSoundTrigger)
        .Method("GunGLOffTrigger", &grenadeLauncherModelScript::GunGLOffTrigger);
}

void grenadeLauncherModelScript::GunSoundTrigger() {
    if (LauncherEvent* keeper = LauncherEvent::Live()) keeper->PlayHandleSound(false);
}

void grenadeLauncherModelScript::GunGLOffTrigger() {
    GunGL* gun = gunGL.get();
    if (!gun) gun = GetComponentInParent<GunGL>();
    if (gun) gun->gameObject()->SetActive(false);
    // The parent is switched off separately, so this happens even when no GunGL was found.
    if (Transform* parent = transform().parent()) parent->gameObject().SetActive(false);
}

}  // namespace pb
