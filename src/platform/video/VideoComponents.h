#pragma once
#include <string>
#include <vector>

namespace pb {

/// Registers the video module's component types (VideoPlayer) with the component registry, its
/// asset check and the check of the events a player's object must take. Safe to call more than once.
void RegisterVideoComponents();

/// Loads every video file (assets/video) and returns every problem found, one
/// "file: JSON path: message" per entry; empty when all is well.
std::vector<std::string> ValidateVideoAssets();

}  // namespace pb
