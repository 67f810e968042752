#pragma once
#include <filesystem>
#include <string>

namespace pb {

/// Where the game's data files live: $PB_ASSET_DIR, else the assets folder of the source tree
/// the program was built from. Tests may point it elsewhere.
class AssetPaths {
  public:
    static const std::filesystem::path& Root();
    static void SetRoot(const std::filesystem::path& root);
    static std::filesystem::path Scene(const std::string& name) {
        return Root() / "scenes" / (name + ".json");
    }
    static std::filesystem::path Template(const std::string& name) {
        return Root() / "templates" / (name + ".json");
    }
    /// Any file below the root ("audio/cluck.json").
    static std::filesystem::path File(const std::string& relative) { return Root() / relative; }
};

}  // namespace pb
