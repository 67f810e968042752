#pragma once

namespace pb {

/// Registers the boss folder's component types (the boss, its arena, the army-chicken event).
void RegisterBossComponents();

}  // namespace pb
