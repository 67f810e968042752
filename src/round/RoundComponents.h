#pragma once

namespace pb {

/// Registers the round controller's component types (pool, wave cycle, jump zones …).
void RegisterRoundComponents();

}  // namespace pb
