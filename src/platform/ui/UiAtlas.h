#pragma once
// UI-internal: the one texture every UI quad samples. Game code never includes this header.
#include <cstdint>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/ui/UiDrawList.h"

namespace pb {

/// The UI texture atlas: glyphs, built-in shapes, icons and pictures packed on shelves into one
/// RGBA texture (glyphs, shapes and icons white with coverage in alpha, so vertex colours tint
/// them; pictures keep their own colours and are tinted the same way). A small white
/// block at the top-left serves solid quads. The atlas starts at 512×512 and doubles (width and
/// height in turn) up to 4096×4096 as regions are added; when even that is full, Allocate fails
/// and the owner clears it (every cached region is forgotten) before the next frame.
class UiAtlas {
  public:
    static constexpr int kTextureId = 1;   ///< UiTexture id of the atlas in the draw list
    static constexpr int kMaxSize = 4096;  ///< the largest side it grows to

    /// A packed region (pixels, row 0 at the top). `ok` is false when the atlas is full.
    struct Region {
        int x = 0, y = 0, w = 0, h = 0;
        bool ok = false;
    };

    /// An empty atlas at the starting size.
    UiAtlas();

    /// Reserves w×h pixels (plus a transparent gutter around them). Grows the texture if needed.
    Region Allocate(int w, int h);
    /// Writes 8-bit coverage rows into a region as white pixels with that alpha.
    void WriteAlpha(const Region& r, const std::uint8_t* alpha, int stride);
    /// Writes RGBA8 rows (straight alpha, `stride` pixels per row) into a region as they are.
    void WriteRgba(const Region& r, const std::uint8_t* rgba, int stride);
    /// Forgets every region and starts again at the initial size (the white block is kept).
    void Clear();

    /// The pixels (owned by the atlas; valid while it lives).
    const UiTexture& texture() const { return texture_; }
    /// Current size in pixels.
    int width() const { return texture_.width; }
    /// See width.
    int height() const { return texture_.height; }
    /// A texel in the middle of the white block (pixels), for solid quads.
    Vector2 whitePixel() const { return {2.0f, 2.0f}; }
    /// Number of times Clear has run (caches compare it to drop stale regions).
    unsigned generation() const { return generation_; }

  private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    void Resize(int w, int h);
    bool Grow();

    UiTexture texture_;
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
    unsigned generation_ = 0;
};

}  // namespace pb
