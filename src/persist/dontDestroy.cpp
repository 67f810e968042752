/*
 * Keeps one object alive across scene loads through a shared static reference.
 */
#include "persist/dontDestroy.h"

#include "platform/core/Engine.h"

namespace pb {

Ref<GameObject> dontDestroy::playerInstance;

void dontDestroy::Awake() {
    GameObject* self = gameObject();
    if (playerInstance && playerInstance.get() != self) {
        Engine::Current()->Destroy(self);
        return;
    }
    self->DontDestroyOnLoad();
    playerInstance = self;
}

void dontDestroy::OnDestroy() {
    // The comparison keeps a duplicate's destruction from clearing the reference to the survivor.
    if (playerInstance.get() == gameObject()) playerInstance.reset();
}

}  // namespace pb
