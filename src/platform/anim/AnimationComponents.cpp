#include "platform/anim/AnimationComponents.h"

#include <algorithm>
#include <filesystem>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/video/VideoClip.h"
#include "platform/video/VideoComponents.h"

namespace pb {

void RegisterAnimationComponents() {
    ComponentRegistry::Add<Animator>("Animator");
}

namespace {

/// The names of the .json files in `folder` below the asset root, sorted.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    const auto dir = AssetPaths::File(folder);
    if (!std::filesystem::is_directory(dir, ec)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

template <class T>
void Check(const std::string& folder, std::vector<std::string>& problems) {
    for (const std::string& name : NamesIn(folder)) {
        std::string error;
        if (!T::LoadAsset(name, error)) problems.push_back(error);
    }
}

}  // namespace

std::vector<std::string> ValidateAnimationAssets() {
    std::vector<std::string> problems;
    Check<AnimationClip>("anim/clips", problems);
    Check<AnimatorController>("anim/controllers", problems);
    Check<VideoClip>("video", problems);
    return problems;
}

}  // namespace pb
