#pragma once

namespace pb {

/// Registers the shop's component types by name (scenes, the console).
void RegisterShopComponents();

}  // namespace pb
