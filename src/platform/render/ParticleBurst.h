#pragma once
#include "platform/core/Reflect.h"

namespace pb {

/// `count` particles emitted at once, `time` seconds after the particle system starts (each
/// cycle again when it loops).
struct ParticleBurst {
    float time = 0.0f;  ///< seconds into the cycle
    int count = 10;     ///< particles
};

/// Reflected fields of ParticleBurst ("time", "count").
void Fields(Reflect<ParticleBurst>& r);

}  // namespace pb
