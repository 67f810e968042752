#pragma once
// UI-internal: the sprites an Image can name. Game code never includes this header.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/UiAtlas.h"

namespace pb {

/// The sprite set: built-in shapes drawn by code ("square" (also "" and "white"), "circle", "ring",
/// "rounded", "triangle", "arrow", "crosshair", "glow") and icons of the icon font by the names in
/// assets/ui/icons.json ("coin", "gear", "pause" …). Shapes and icons are rasterised into the atlas
/// at the smallest of 32, 64, 128 or 256 pixels that is at least the size they are drawn at, so
/// they stay sharp. "rounded" carries a slice border for sliced images. An unknown name is logged
/// once and drawn as a plain square.
class UiSprites {
  public:
    /// A sprite ready to draw: its atlas region, and its slice border in region pixels (0 = none).
    /// `solid` sprites use the atlas's white block.
    struct Frame {
        UiAtlas::Region region;
        float border = 0;
        bool solid = false;
        bool ok = false;
    };
    /// Side of every sprite in canvas units at its authored size (tiled images repeat at this size).
    static constexpr float kNominalSize = 64.0f;
    /// Slice border of "rounded" in canvas units at its authored size.
    static constexpr float kRoundedBorder = 24.0f;

    /// Packs into `atlas`, which must outlive the set.
    explicit UiSprites(UiAtlas& atlas) : atlas_(atlas) {}

    /// The sprite named `name` drawn `pixels` screen pixels wide (the larger side; for sliced
    /// images the on-screen border size scaled to the authored 64).
    Frame Get(const std::string& name, float pixels);
    /// Whether `name` is a shape or a configured icon.
    bool Knows(const std::string& name);
    /// The icon font codepoint for an icon name (0 when unknown).
    char32_t IconCodepoint(const std::string& name);
    /// Every configured icon name.
    std::vector<std::string> IconNames();
    /// Forgets every rasterised sprite (after the atlas was cleared).
    void Clear() {
        frames_.clear();
        full_ = false;
    }
    /// True once a sprite did not fit into the atlas.
    bool full() const { return full_; }

  private:
    void LoadIcons();
    Frame Rasterize(const std::string& name, int size);

    UiAtlas& atlas_;
    std::map<std::pair<std::string, int>, Frame> frames_;
    std::map<std::string, char32_t> icons_;
    std::filesystem::path iconsRoot_;
    bool iconsLoaded_ = false;
    std::vector<std::string> loggedUnknown_;
    bool full_ = false;
};

}  // namespace pb
