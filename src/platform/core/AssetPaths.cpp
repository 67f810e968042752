/*
 * Keeps one root path for the whole process, settled by the first Root() call unless SetRoot came
 * before it.
 */
#include "platform/core/AssetPaths.h"

#include <cstdlib>

#ifndef PB_ASSET_DIR
#define PB_ASSET_DIR "assets"
#endif

namespace pb {

namespace {
std::filesystem::path& RootSlot() {
    static std::filesystem::path root;
    return root;
}
}  // namespace

const std::filesystem::path& AssetPaths::Root() {
    std::filesystem::path& root = RootSlot();
    // Empty means not settled yet, so SetRoot with an empty path makes the next Root() choose
    // again.
    if (root.empty()) {
        const char* env = std::getenv("PB_ASSET_DIR");
        root = env && *env ? std::filesystem::path(env) : std::filesystem::path(PB_ASSET_DIR);
    }
    return root;
}

void AssetPaths::SetRoot(const std::filesystem::path& root) {
    RootSlot() = root;
}

}  // namespace pb
