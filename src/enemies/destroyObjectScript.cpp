/*
 * Ends its object's life at the first frame, or whenever DestroyObjct() is called by name.
 */
#include "enemies/destroyObjectScript.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace pb {

void destroyObjectScript::Fields(Reflect<destroyObjectScript>& r) {
    r.Field("delay", &destroyObjectScript::delay).Method("DestroyObjct", &destroyObjectScript::DestroyObjct);
}

void destroyObjectScript::Start() {
    DestroyObjct();
}

void destroyObjectScript::DestroyObjct() {
    if (!delay) {
        // Switched off, the object still exists; with `delay` it stays active until destroyed.
        gameObject()->SetActive(false);
    } else if (Engine* e = Engine::Current()) {
        e->Destroy(gameObject(), kDelay);
    }
}

}  // namespace pb
