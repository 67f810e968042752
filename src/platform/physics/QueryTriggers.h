#pragma once

namespace pb {

/// Whether a ray or overlap query reports trigger colliders.
enum class QueryTriggers : int {
    Ignore = 0,   ///< triggers are passed through (the default)
    Collide = 1,  ///< triggers are reported like solid colliders
};

}  // namespace pb
