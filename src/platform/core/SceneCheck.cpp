/*
 * Collects the objects that carry a tag by walking the hierarchy with an explicit stack.
 */
#include "platform/core/SceneCheck.h"

#include "platform/core/GameObject.h"

namespace pb {

std::vector<GameObject*> SceneCheckContext::Tagged(std::string_view tag) const {
    std::vector<GameObject*> out;
    // Filled in reverse, so that roots, and children below, are popped in list order.
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->tag == tag) out.push_back(g);
        auto& kids = g->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    return out;
}

}  // namespace pb
