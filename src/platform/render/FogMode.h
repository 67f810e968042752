#pragma once

namespace pb {

/// How fog thickens with distance from the camera.
enum class FogMode : int {
    Linear = 0,              ///< none at fogStartDistance, full at fogEndDistance
    Exponential = 1,         ///< 1 - e^(-density · d)
    ExponentialSquared = 2,  ///< 1 - e^(-(density · d)²)
};

}  // namespace pb
