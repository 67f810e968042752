#pragma once
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace pb {

/// The first component of type T in the current engine's objects, active or not, in hierarchy order;
/// nullptr when there is none (or no engine). Walks every object: call it at set-up, not every frame.
template <class T>
T* FindInScene() {
    T* found = nullptr;
    if (Engine* e = Engine::Current())
        e->ForEachObject([&](GameObject& g) {
            found = g.GetComponent<T>();
            return found == nullptr;
        });
    return found;
}

}  // namespace pb
