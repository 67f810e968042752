#pragma once
#include <string>

namespace pb {

/// Settings of the build from assets/build_settings.json (links, the start scene, unit ids).
/// Never secrets: those come from the environment or the user's configuration folder.
class BuildSettings {
  public:
    /// The text setting `key`, or `fallback` when absent or not text.
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    /// The true/false setting `key`, or `fallback` when absent or not true/false.
    static bool GetBool(const std::string& key, bool fallback = false);
    /// The whole-number setting `key`, or `fallback` when absent or not a whole number.
    static int GetInt(const std::string& key, int fallback = 0);
    /// Makes `key` read as the JSON value `json` (e.g. "true", "12") until ClearOverridesForTests();
    /// text that is not JSON removes the override.
    static void OverrideForTests(const std::string& key, const std::string& json);
    /// Forgets every override.
    static void ClearOverridesForTests();
};

}  // namespace pb
