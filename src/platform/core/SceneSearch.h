#pragma once
#include <functional>
#include <cstddef>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace pb {

/// Looks through every object of the current engine, active or not, in hierarchy order (each root
/// of the active scene, then those that survive scene loads, each before its children). Unlike
/// GameObject::Find and FindWithTag, inactive objects count: a scene still switching its objects
/// on is searched whole. Each call walks every object: use it at set-up or on a slow timer, not
/// every frame. With no current engine every search finds nothing.
class SceneSearch {
  public:
    /// The first component of type T (or derived from it); nullptr when there is none.
    template <class T>
    static T* First() {
        T* found = nullptr;
        Visit([&](GameObject& g) {
            found = g.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }

    /// Every object whose tag is one of `tags` ("Enemy", "Enemy2" …), in hierarchy order.
    template <std::size_t N>
    static std::vector<GameObject*> Tagged(const char* const (&tags)[N]) {
        return Matching([&tags](const GameObject& g) {
            for (const char* tag : tags)
                if (g.tag == tag) return true;
            return false;
        });
    }
    /// Every object for which `match` is true, in hierarchy order.
    static std::vector<GameObject*> Matching(const std::function<bool(const GameObject&)>& match);

  private:
    /// Calls `visit` on each object until it returns false.
    static void Visit(const std::function<bool(GameObject&)>& visit);
};

}  // namespace pb
