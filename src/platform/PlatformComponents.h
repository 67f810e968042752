#pragma once

namespace pb {

/// Registers every component type the engine layer provides (renderers, colliders, UI …) with
/// the component registry. Called once at start-up.
void RegisterPlatformComponents();

}  // namespace pb
