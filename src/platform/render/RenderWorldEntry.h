#pragma once

namespace pb {

class RenderWorld;

/// Where a component sits in its engine's RenderWorld lists (engine-internal bookkeeping).
struct RenderWorldEntry {
    RenderWorld* world = nullptr;  ///< the world it is listed in; nullptr when not listed
    int slot = -1;                 ///< index in that world's list
};

}  // namespace pb
