/*
 * Runs each search as one walk through the current engine's ForEachObject, with the visitor's
 * return value deciding when to stop.
 */
#include "platform/core/SceneSearch.h"

namespace pb {

void SceneSearch::Visit(const std::function<bool(GameObject&)>& visit) {
    if (Engine* e = Engine::Current()) e->ForEachObject(visit);
}

std::vector<GameObject*> SceneSearch::Matching(const std::function<bool(const GameObject&)>& match) {
    std::vector<GameObject*> out;
    Visit([&](GameObject& g) {
        if (match(g)) out.push_back(&g);
        // Going on after a match collects them all.
        return true;
    });
    return out;
}

}  // namespace pb
