#pragma once

namespace pb {

/// Registers this module's component types with the component registry (called once at start-up).
void RegisterInputComponents();

}  // namespace pb
