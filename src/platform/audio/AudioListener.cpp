/*
 * Makes an enabled listener the current engine's ears and withdraws it when disabled; without an
 * engine nothing happens.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace pb {

void AudioListener::OnEnable() {
    if (Engine* e = Engine::Current()) e->System<AudioSystem>().SetListener(this);
}

void AudioListener::OnDisable() {
    if (Engine* e = Engine::Current())
        if (AudioSystem* audio = e->FindSystem<AudioSystem>()) audio->ClearListener(this);
}

}  // namespace pb
