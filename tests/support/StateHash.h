#pragma once
#include <cstdint>

namespace pb {
class Engine;
namespace test {

/// A hash of everything observable in the engine: every object's name, tag, layer, activation and
/// world pose, and every reflected field of every registered component, in hierarchy order.
/// Equal hashes after equal runs show the simulation is deterministic.
std::uint64_t StateHash(const Engine& engine);

}  // namespace test
}  // namespace pb
