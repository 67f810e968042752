#include "platform/core/BuildSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/AssetPaths.h"
#include "platform/core/Log.h"

namespace pb {

namespace {
const nlohmann::json& Doc() {
    static const nlohmann::json doc = [] {
        std::ifstream in(AssetPaths::File("build_settings.json"));
        if (!in) return nlohmann::json::object();
        auto parsed = nlohmann::json::parse(in, nullptr, false);
        if (!parsed.is_object()) {
            Log::Error("build_settings.json is not a JSON object; using built-in defaults");
            return nlohmann::json::object();
        }
        return parsed;
    }();
    return doc;
}
}  // namespace

std::string BuildSettings::GetString(const std::string& key, const std::string& fallback) {
    auto it = Doc().find(key);
    return it != Doc().end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace pb
