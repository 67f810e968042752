#pragma once

namespace pb {

/// Registers the boss folder's component types (the boss, its laser and hit targets, the arena).
void RegisterBossComponents();

}  // namespace pb
