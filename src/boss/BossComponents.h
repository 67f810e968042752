#pragma once

namespace pb {

/// Registers the boss folder's component types (the boss and its laser and hit targets, its arena, the
/// army-chicken event).
void RegisterBossComponents();

}  // namespace pb
