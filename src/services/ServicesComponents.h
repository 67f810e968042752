#pragma once

namespace pb {

/// Registers this folder's component types by name (scenes, the console).
void RegisterServicesComponents();

}  // namespace pb
