#pragma once
#include "platform/core/GameObject.h"

namespace pb {

/// Shows or hides an object a scene may leave unlinked (nothing happens without one).
inline void ShowIf(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace pb
