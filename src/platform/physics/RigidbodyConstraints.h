#pragma once

namespace pb {

/// Bits of Rigidbody::constraints: world axes along which the solver may not move the body, and
/// world axes about which it may not turn it. Combine with `|`.
struct RigidbodyConstraints {
    static constexpr int None = 0;                  ///< free
    static constexpr int FreezePositionX = 1 << 1;  ///< no movement along world x
    static constexpr int FreezePositionY = 1 << 2;  ///< no movement along world y
    static constexpr int FreezePositionZ = 1 << 3;  ///< no movement along world z
    static constexpr int FreezeRotationX = 1 << 4;  ///< no turning about world x
    static constexpr int FreezeRotationY = 1 << 5;  ///< no turning about world y
    static constexpr int FreezeRotationZ = 1 << 6;  ///< no turning about world z
    static constexpr int FreezePosition =
        FreezePositionX | FreezePositionY | FreezePositionZ;  ///< no movement
    static constexpr int FreezeRotation =
        FreezeRotationX | FreezeRotationY | FreezeRotationZ;           ///< no turning
    static constexpr int FreezeAll = FreezePosition | FreezeRotation;  ///< held still
};

}  // namespace pb
