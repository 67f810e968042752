/*
 * Builds the table of 32 layer names once, on the first query, and answers name, number and mask
 * queries from it. Five names are set in code, then the entries of settings/layers.json are laid
 * over them, so the file can rename a built-in layer. Without the file the built-in names stand
 * and nothing is logged.
 */
#include "platform/core/Layers.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/AssetPaths.h"
#include "platform/core/Log.h"

namespace pb {

namespace {
const std::array<std::string, 32>& Names() {
    static const std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        std::ifstream in(AssetPaths::File("settings/layers.json"));
        if (!in) return n;
        auto doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_object()) {
            Log::Error("settings/layers.json: not a JSON object; only the built-in layer names are known");
            return n;
        }
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            // stoi throws on a key such as "Enemy"; index then stays -1, so the range test reports
            // that entry and the loop goes on with the rest.
            int index = -1;
            try {
                index = std::stoi(it.key());
            } catch (...) {
            }
            if (index < 0 || index > 31 || !it.value().is_string()) {
                Log::Error("settings/layers.json: \"" + it.key() +
                           "\" is not a layer number 0..31 with a name");
                continue;
            }
            n[static_cast<std::size_t>(index)] = it.value().get<std::string>();
        }
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots are skipped, so an empty name gives -1 rather than the first gap. If two
    // layers share a name, the lower number wins.
    auto& n = Names();
    for (std::size_t i = 0; i < n.size(); ++i)
        if (!n[i].empty() && n[i] == name) return static_cast<int>(i);
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto name : names)
        mask |= Bit(NameToLayer(name));
    return mask;
}

}  // namespace pb
