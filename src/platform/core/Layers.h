#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace pb {

/// The 32 named layers. 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI";
/// the game's own names come from assets/settings/layers.json ({"8": "Enemy1", …}).
/// A layer mask is a uint32_t with bit n for layer n.
class Layers {
  public:
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr std::uint32_t kAll = 0xFFFFFFFFu;

    /// The layer's number, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// The layer's name ("" when unnamed or out of range).
    static std::string LayerToName(int layer);
    /// Mask of the named layers (unknown names add nothing).
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr std::uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
};

}  // namespace pb
