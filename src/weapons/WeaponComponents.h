#pragma once

namespace pb {

/// Registers the weapons' component types.
void RegisterWeaponComponents();

}  // namespace pb
