/*
 * Answers typed lookups from build_settings.json with test overrides laid on top. A getter returns
 * its fallback when the key is missing or its value has another type. The file is read once, at
 * the first lookup no override answers, so the asset root has to be set before that.
 */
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
        // With exceptions off, malformed text gives a discarded value, which is no object and so
        // takes the same error path as a wrong top-level type.
        auto parsed = nlohmann::json::parse(in, nullptr, false);
        if (!parsed.is_object()) {
            Log::Error("build_settings.json is not a JSON object; using built-in defaults");
            return nlohmann::json::object();
        }
        return parsed;
    }();
    return doc;
}

nlohmann::json& Overrides() {
    static nlohmann::json overrides = nlohmann::json::object();
    return overrides;
}

/// The override of `key`, else the file's value; nullptr when neither has it.
const nlohmann::json* Setting(const std::string& key) {
    if (auto it = Overrides().find(key); it != Overrides().end()) return &*it;
    if (auto it = Doc().find(key); it != Doc().end()) return &*it;
    return nullptr;
}
}  // namespace

std::string BuildSettings::GetString(const std::string& key, const std::string& fallback) {
    const nlohmann::json* v = Setting(key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

bool BuildSettings::GetBool(const std::string& key, bool fallback) {
    const nlohmann::json* v = Setting(key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

int BuildSettings::GetInt(const std::string& key, int fallback) {
    const nlohmann::json* v = Setting(key);
    // A value written as 3.0 is a float to the parser, so it gives the fallback.
    return v && v->is_number_integer() ? v->get<int>() : fallback;
}

void BuildSettings::OverrideForTests(const std::string& key, const std::string& json) {
    // Text that doesn't parse removes the override and the file's value shows again; "null" does
    // parse, so it hides that value and the getters fall back.
    auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded())
        Overrides().erase(key);
    else
        Overrides()[key] = std::move(parsed);
}

void BuildSettings::ClearOverridesForTests() {
    Overrides() = nlohmann::json::object();
}

}  // namespace pb
