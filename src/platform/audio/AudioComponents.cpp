/*
 * Adds the audio source and listener to the component registry, each under its class name.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"

namespace pb {

void RegisterAudioComponents() {
    ComponentRegistry::Add<AudioSource>("AudioSource");
    ComponentRegistry::Add<AudioListener>("AudioListener");
}

}  // namespace pb
