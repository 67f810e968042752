#pragma once
// UI-internal: the sprites an Image can name. Game code never includes this header.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/UiAtlas.h"

namespace pb {

/// The sprite set: built-in shapes drawn by code ("square" (also "" and "white"), "circle", "ring",
/// "scope" (filled outside the inscribed circle), "reticle" (a scope's cross hairs), "rounded",
/// "triangle", "arrow", "crosshair", "glow") and icons of the icon font by the names in
/// assets/ui/icons.json ("coin", "gear", "pause" …). Shapes and icons are rasterised into the atlas
/// at the smallest of 32, 64, 128 or 256 pixels that is at least the size they are drawn at, so
/// they stay sharp. "rounded" carries a slice border for sliced images. A name under "pictures/"
/// ("pictures/SampleScene3") is a colour picture read from assets/ui/pictures/<rest>.png, packed
/// once at its own size (halved until neither side exceeds kMaxPictureSide). An unknown name or
/// an unreadable picture is logged once and drawn as a plain square.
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
    /// Sprite names starting with this are pictures.
    static constexpr const char* kPicturePrefix = "pictures/";
    /// The largest side a picture keeps in the atlas, in pixels.
    static constexpr int kMaxPictureSide = 512;

    /// Packs into `atlas`, which must outlive the set.
    explicit UiSprites(UiAtlas& atlas) : atlas_(atlas) {}

    /// The sprite named `name` drawn `pixels` screen pixels wide (the larger side; for sliced
    /// images the on-screen border size scaled to the authored 64).
    Frame Get(const std::string& name, float pixels);
    /// Whether `name` is a shape, a configured icon or a readable picture.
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
    /// Whether `name` names a picture file ("pictures/…").
    static bool IsPicture(const std::string& name);
    /// True once a sprite did not fit into the atlas.
    bool full() const { return full_; }

  private:
    /// A decoded picture, kept so that a cleared atlas is refilled without reading the file again.
    struct Picture {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
        bool ok = false;
    };

    void LoadIcons();
    Frame Rasterize(const std::string& name, int size);
    const Picture& LoadPicture(const std::string& name);
    Frame PackPicture(const std::string& name);
    void WarnOnce(const std::string& name, const std::string& line);

    UiAtlas& atlas_;
    std::map<std::pair<std::string, int>, Frame> frames_;
    std::map<std::string, char32_t> icons_;
    std::filesystem::path iconsRoot_;
    bool iconsLoaded_ = false;
    std::map<std::string, Picture> pictures_;
    std::filesystem::path picturesRoot_;
    std::vector<std::string> loggedUnknown_;
    bool full_ = false;
};

}  // namespace pb
