#pragma once
#include "platform/math/Vector3.h"

namespace pb {

/// One live particle of a ParticleSystem (in the system's simulation space).
struct Particle {
    Vector3 position;       ///< metres
    Vector3 velocity;       ///< metres per second
    float age = 0.0f;       ///< seconds since it was emitted
    float lifetime = 1.0f;  ///< seconds it lives in all
    float size = 1.0f;      ///< start size, metres across
};

}  // namespace pb
