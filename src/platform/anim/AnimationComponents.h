#pragma once
#include <string>
#include <vector>

namespace pb {

/// Registers this module's component types with the component registry (Animator), its asset
/// check and the check of the clip events an animator's object must take (called at start-up;
/// running it again is harmless).
void RegisterAnimationComponents();

/// Loads every clip (assets/anim/clips) and controller (assets/anim/controllers) file and returns
/// every problem found, one "file: JSON path: message" per entry; empty when all is well. For the
/// asset check at start-up and in tests.
std::vector<std::string> ValidateAnimationAssets();

}  // namespace pb
