/*
 * Turns a layer name into its number and writes that number to an enemy's root and listed parts.
 */
#include "enemies/EnemyLayers.h"

#include <set>
#include <string>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"

namespace pb {

int EnemyLayers::Resolve(std::string_view layer) {
    const int n = Layers::NameToLayer(layer);
    // A negative number means the table has no such name.
    if (n >= 0) return n;
    static std::set<std::string, std::less<>> warned;
    if (!warned.count(layer)) {
        warned.emplace(layer);
        Log::Warning("enemies: the layer table has no layer \"" + std::string(layer) + "\"; using layer " +
                     std::to_string(kAliveFallback));
    }
    return kAliveFallback;
}

void EnemyLayers::Apply(GameObject& root, const std::vector<Ref<GameObject>>& parts, std::string_view layer) {
    const int n = Resolve(layer);
    root.layer = n;
    // Empty references in the list are skipped.
    for (const auto& part : parts)
        if (GameObject* go = part.get()) go->layer = n;
}

}  // namespace pb
