#pragma once
#include <cstdint>

namespace pb {

/// Identifies one engine object (game object or component) in the engine's object table:
/// a slot index plus the generation the slot had when the object was made. A destroyed
/// object's slot gets a new generation, so every old id reads as empty from then on.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 never names a live object

    bool empty() const { return generation == 0; }
    friend bool operator==(ObjectId a, ObjectId b) = default;
};

}  // namespace pb
