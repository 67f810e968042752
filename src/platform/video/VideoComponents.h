#pragma once

namespace pb {

/// Registers the video module's component types (VideoPlayer) with the component registry.
/// Safe to call more than once.
void RegisterVideoComponents();

}  // namespace pb
