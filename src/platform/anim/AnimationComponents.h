#pragma once
#include <string>
#include <vector>

namespace pb {

/// Registers this module's component types with the component registry (called once at start-up):
/// Animator, and the intro's VideoPlayer.
void RegisterAnimationComponents();

/// Loads every clip (assets/anim/clips), controller (assets/anim/controllers) and video
/// (assets/video) file and returns every problem found, one "file: JSON path: message" per
/// entry; empty when all is well. For the asset check at start-up and in tests.
std::vector<std::string> ValidateAnimationAssets();

}  // namespace pb
