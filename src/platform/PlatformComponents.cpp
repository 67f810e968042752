/*
 * Calls the registration functions of eight engine subsystems one after another, from physics to
 * input, and keeps no state of its own. A further subsystem needs its own call here to be
 * included.
 */
#include "platform/PlatformComponents.h"

#include "platform/anim/AnimationComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/input/InputComponents.h"
#include "platform/nav/NavComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "platform/video/VideoComponents.h"

namespace pb {

void RegisterPlatformComponents() {
    RegisterPhysicsComponents();
    RegisterNavComponents();
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterAudioComponents();
    RegisterAnimationComponents();
    RegisterVideoComponents();
    RegisterInputComponents();
}

}  // namespace pb
