#pragma once

namespace pb {

/// How Rigidbody::AddForce reads its vector.
enum class ForceMode : int {
    Force = 0,           ///< newtons, spread over the next fixed step (the body's mass matters)
    Impulse = 1,         ///< newton-seconds, applied at once (the body's mass matters)
    VelocityChange = 2,  ///< metres per second added at once (mass ignored)
    Acceleration = 3,    ///< metres per second², over the next fixed step (mass ignored)
};

}  // namespace pb
