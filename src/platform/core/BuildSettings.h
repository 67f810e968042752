#pragma once
#include <string>

namespace pb {

/// Settings of the build from assets/build_settings.json (links, the start scene, unit ids).
/// Never secrets: those come from the environment or the user's configuration folder.
class BuildSettings {
  public:
    /// The text setting `key`, or `fallback` when absent or not text.
    static std::string GetString(const std::string& key, const std::string& fallback = "");
};

}  // namespace pb
