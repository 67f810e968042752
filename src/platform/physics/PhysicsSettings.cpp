/*
 * Turns the JSON settings text into a PhysicsSettings value. Load reads the file and hands its
 * text to Parse, which starts from the defaults and overwrites what it can read. Problems are
 * logged and leave the defaults or earlier entries standing, so callers get a usable result.
 */
#include "platform/physics/PhysicsSettings.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/AssetPaths.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"

namespace pb {

namespace {

using json = nlohmann::json;

// A layer given by name ("Enemy1") or number (8); -1 when it is neither.
int LayerOf(const json& v) {
    if (v.is_number_integer()) {
        const int n = v.get<int>();
        return n >= 0 && n < 32 ? n : -1;
    }
    if (v.is_string()) return Layers::NameToLayer(v.get<std::string>());
    return -1;
}

}  // namespace

PhysicsSettings PhysicsSettings::Load() {
    const auto path = AssetPaths::File("settings/physics.json");
    std::ifstream in(path);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), "settings/physics.json");
}

PhysicsSettings PhysicsSettings::Parse(const std::string& text, const std::string& where) {
    PhysicsSettings out;
    // With exceptions switched off, broken text yields a discarded value. That is not an object
    // either, so the next test catches both cases.
    const json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        Log::Error(where + ": not a JSON object; using the default physics settings");
        return out;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "gravity" && it.key() != "solverIterations" && it.key() != "ignoreCollisions")
            Log::Warning(where + ": unknown setting \"" + it.key() + "\" ignored");
    if (auto g = doc.find("gravity"); g != doc.end()) {
        bool ok = g->is_array() && g->size() == 3;
        // The loop stops at the first bad entry, and a value that is not a three-element array is
        // not indexed at all.
        for (std::size_t i = 0; ok && i < 3; ++i)
            ok = (*g)[i].is_number() && std::isfinite((*g)[i].get<double>());
        if (ok)
            out.gravity = {(*g)[0].get<float>(), (*g)[1].get<float>(), (*g)[2].get<float>()};
        else
            Log::Error(where + ": gravity: expected [x, y, z] numbers; using (0, -9.81, 0)");
    }
    if (auto n = doc.find("solverIterations"); n != doc.end()) {
        // The range is tested as long long before narrowing: 4294967297 is refused here, whereas
        // cut down to a 32-bit int it would pass as 1.
        if (n->is_number_integer() && n->get<long long>() >= kMinIterations &&
            n->get<long long>() <= kMaxIterations)
            out.solverIterations = n->get<int>();
        else
            Log::Error(where + ": solverIterations: expected a whole number from 1 to 50; using " +
                       std::to_string(out.solverIterations));
    }
    if (auto list = doc.find("ignoreCollisions"); list != doc.end()) {
        if (!list->is_array()) {
            Log::Error(where + ": ignoreCollisions: expected a list of [layer, layer] pairs");
            return out;
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& pair = (*list)[i];
            const std::string at = where + ": ignoreCollisions[" + std::to_string(i) + "]";
            if (!pair.is_array() || pair.size() != 2) {
                Log::Error(at + ": expected [layer, layer]; skipped");
                continue;
            }
            const int a = LayerOf(pair[0]), b = LayerOf(pair[1]);
            if (a < 0 || b < 0) {
                Log::Error(at + ": " + pair.dump() + " names a layer that does not exist; skipped");
                continue;
            }
            // Set clears both directions, so [3, 5] also covers [5, 3], and a repeated pair
            // changes nothing.
            out.matrix.Set(a, b, false);
        }
    }
    return out;
}

}  // namespace pb
