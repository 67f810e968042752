#include "platform/video/VideoComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/video/VideoPlayer.h"

namespace pb {

void RegisterVideoComponents() {
    ComponentRegistry::Add<VideoPlayer>("VideoPlayer");
}

}  // namespace pb
