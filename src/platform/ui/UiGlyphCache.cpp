/*
 * Looks up a glyph's place in the atlas, rasterising and packing it the first time it is asked
 * for.
 */
#include "platform/ui/UiGlyphCache.h"

#include <algorithm>

namespace pb {

const UiGlyphCache::Entry& UiGlyphCache::Get(const FontLibrary::Glyph& glyph, int pixelsPerEm) {
    if (glyph.font < 0) return none_;
    pixelsPerEm = std::clamp(pixelsPerEm, 1, 512);
    // Font in bits 56 to 63, size from bit 40, glyph index in the low 32. The clamp to 512 keeps
    // the size within ten bits, clear of the font.
    const std::uint64_t key = (static_cast<std::uint64_t>(glyph.font & 0xff) << 56) |
                              (static_cast<std::uint64_t>(pixelsPerEm) << 40) |
                              static_cast<std::uint32_t>(glyph.index);
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    FontLibrary::Bitmap bitmap;
    Entry e;
    if (FontLibrary::Get().Rasterize(glyph, static_cast<float>(pixelsPerEm), bitmap)) {
        e.region = atlas_.Allocate(bitmap.width, bitmap.height);
        // Not stored, so the glyph is tried again on the next call.
        if (!e.region.ok) {
            full_ = true;
            return none_;
        }
        atlas_.WriteAlpha(e.region, bitmap.alpha.data(), bitmap.width);
        e.x0 = bitmap.x0;
        e.y0 = bitmap.y0;
        e.ok = true;
    }
    // A glyph that could not be rasterised is stored too, with ok false, and is not tried again.
    return entries_.emplace(key, e).first->second;
}

}  // namespace pb
