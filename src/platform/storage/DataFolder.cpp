/*
 * Keeps one process-wide path that Get fills from the environment when it is empty and then
 * reuses, so later changes to the variables go unnoticed until Set clears it with an empty path.
 */
#include "platform/storage/DataFolder.h"

#include <cstdlib>

namespace pb {

namespace {
std::filesystem::path& Override() {
    static std::filesystem::path folder;
    return folder;
}
}  // namespace

std::filesystem::path DataFolder::FromEnvironment() {
    // A variable set to an empty string counts as unset.
    if (const char* dir = std::getenv("PLUMEBLAST_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "plumeblast";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "plumeblast";
    return std::filesystem::current_path() / "plumeblast-data";
}

const std::filesystem::path& DataFolder::Get() {
    std::filesystem::path& folder = Override();
    if (folder.empty()) folder = FromEnvironment();
    return folder;
}

void DataFolder::Set(const std::filesystem::path& folder) { Override() = folder; }

}  // namespace pb
