#pragma once

namespace pb {

/// Registers the enemies' component types (hit targets, chicken bodies, indicators).
void RegisterEnemyComponents();

}  // namespace pb
