#pragma once

namespace pb {

/// Registers the persistent state's component types (the launch scene's controllers).
void RegisterPersistComponents();

}  // namespace pb
