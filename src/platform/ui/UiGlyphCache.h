#pragma once
// UI-internal: rasterised glyphs in the atlas. Game code never includes this header.
#include <cstdint>
#include <unordered_map>

#include "platform/ui/FontLibrary.h"
#include "platform/ui/UiAtlas.h"

namespace pb {

/// Glyph bitmaps packed into the UI atlas on first use, one per font, glyph and whole pixel size.
/// Owned by the UI system next to its atlas; cleared together with it.
class UiGlyphCache {
  public:
    /// Where a glyph's bitmap sits and where it goes relative to the pen (pixels, y down).
    struct Entry {
        UiAtlas::Region region;
        int x0 = 0, y0 = 0;
        bool ok = false;  ///< false when the atlas was full or the font is missing
    };

    /// Packs into `atlas`, which must outlive the cache.
    explicit UiGlyphCache(UiAtlas& atlas) : atlas_(atlas) {}

    /// The glyph at `pixelsPerEm` (1..512), rasterised now if it is new.
    const Entry& Get(const FontLibrary::Glyph& glyph, int pixelsPerEm);
    /// Forgets every entry (after the atlas was cleared).
    void Clear() {
        entries_.clear();
        full_ = false;
    }
    /// True once a glyph did not fit into the atlas.
    bool full() const { return full_; }
    /// Number of cached glyphs.
    std::size_t size() const { return entries_.size(); }

  private:
    UiAtlas& atlas_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    Entry none_;
    bool full_ = false;
};

}  // namespace pb
