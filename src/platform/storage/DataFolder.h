#pragma once
#include <filesystem>

namespace pb {

/// Where the save record, the preferences and the settings files live.
/// Chosen once at start-up: --data-dir, else $PLUMEBLAST_DATA_DIR, else $XDG_DATA_HOME/plumeblast,
/// else ~/.local/share/plumeblast. Tests point it at a temporary folder.
class DataFolder {
public:
    /// The folder in use (not necessarily existing yet).
    static const std::filesystem::path& Get();
    /// Overrides the folder (command line, tests). An empty path restores the default lookup.
    static void Set(const std::filesystem::path& folder);
    /// The default folder from the environment, ignoring any override.
    static std::filesystem::path FromEnvironment();
};

}  // namespace pb
