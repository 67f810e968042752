/*
 * Finds, loads and measures the TrueType fonts used for UI text. Get sets up the slots through
 * Configure whenever the asset root changes; a slot's file is read by Load when FaceOf first needs
 * it. Find and FindIcon turn a codepoint into a Glyph, a slot number plus a glyph index, which
 * Advance, Kerning, Box and Rasterize then take. Measurements are in em units, so callers multiply
 * by their text size. Glyph indices, advances and kernings are cached in the Face even from const
 * methods.
 */
#include "platform/ui/FontLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/core/AssetPaths.h"
#include "platform/core/Log.h"

// The one place the TrueType rasteriser is compiled; its functions stay private to this file.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace pb {

namespace {

// Used for each slot that fonts.json does not replace.
const char* const kDefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDefaultBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kDefaultIcons = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";
const char* const kDefaultFallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

const char* SlotName(int font) {
    switch (font) {
        case FontLibrary::kRegular:
            return "regular";
        case FontLibrary::kBold:
            return "bold";
        case FontLibrary::kIcons:
            return "icons";
        default:
            return "fallback";
    }
}

}  // namespace

// One parsed font file with its caches. `info` points into `bytes`, so the bytes must not be
// resized, or the Face copied, once stbtt_InitFont has run; slots therefore share it by pointer.
struct FontLibrary::Face {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float emScale = 1.0f;  ///< font units → em
    VMetrics metrics;
    mutable std::vector<int> bmp;  ///< glyph index by codepoint below 0x10000; -1 unknown
    mutable std::unordered_map<char32_t, int> indices;          ///< the rest
    mutable std::vector<float> advances;                        ///< em units by glyph; NaN unknown
    mutable std::unordered_map<std::uint64_t, float> kernings;  ///< em units, by glyph pair

    // Codepoints below 0x10000 use a flat table, allocated on first use; higher ones, such as
    // U+1F600, use the map. stb_truetype answers 0 for a character the font lacks, and that 0 is
    // cached too, so absent characters are not searched for again.
    int Index(char32_t cp) const {
        if (cp < 0x10000) {
            if (bmp.empty()) bmp.assign(0x10000, -1);
            int& slot = bmp[cp];
            if (slot < 0) slot = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
            return slot;
        }
        auto it = indices.find(cp);
        if (it != indices.end()) return it->second;
        int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        indices.emplace(cp, index);
        return index;
    }
};

FontLibrary::~FontLibrary() = default;

// The root is compared on each call, so a change of asset root takes effect at the next Get.
FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    const std::filesystem::path& root = AssetPaths::Root();
    if (!library.configured_ || library.root_ != root) library.Configure(root);
    return library;
}

void FontLibrary::Configure(const std::filesystem::path& root) {
    root_ = root;
    configured_ = true;
    // New fonts may lack other characters, so missing glyphs are reported afresh.
    loggedMissing_.clear();
    // The order must match the slot constants, which index this list below.
    std::vector<std::string> paths = {kDefaultRegular, kDefaultBold, kDefaultIcons, kDefaultFallback};
    const std::filesystem::path file = root / "ui" / "fonts.json";
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file);
        // Parsing with exceptions off gives a discarded value for broken JSON, which is not an
        // object and so lands in the error branch with the defaults kept.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        // Relative names start at the asset root, not at the folder of fonts.json: "ui/a.ttf"
        // means root/ui/a.ttf.
        auto resolve = [&](const std::string& p) {
            std::filesystem::path fp(p);
            return fp.is_absolute() ? fp.string() : (root / fp).string();
        };
        if (!j.is_object()) {
            Log::Error("ui: " + file.string() + " is not a JSON object; using the default fonts");
        } else {
            auto text = [&](const char* key, std::string& into) {
                if (!j.contains(key)) return;
                if (j[key].is_string())
                    into = resolve(j[key].get<std::string>());
                else
                    Log::Error("ui: " + file.string() + ": \"" + key + "\" should be a file name");
            };
            text("regular", paths[kRegular]);
            text("bold", paths[kBold]);
            text("icons", paths[kIcons]);
            if (j.contains("fallback")) {
                // Naming "fallback" replaces the default fallback rather than adding to it, so an
                // empty list leaves no fallback fonts.
                paths.resize(kFirstFallback);
                const nlohmann::json& list = j["fallback"];
                if (list.is_string()) {
                    paths.push_back(resolve(list.get<std::string>()));
                } else if (list.is_array()) {
                    for (const auto& item : list)
                        if (item.is_string())
                            paths.push_back(resolve(item.get<std::string>()));
                        else
                            Log::Error("ui: " + file.string() +
                                       ": \"fallback\" entries should be file names");
                } else {
                    Log::Error("ui: " + file.string() + ": \"fallback\" should be a list of file names");
                }
            }
        }
    }
    // Keep the faces already read for the same paths.
    std::vector<Slot> slots(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        slots[i].path = paths[i];
        // Copying the whole slot brings its `tried` flag along with the face. A path that moved to
        // another position starts as a fresh slot, but Load still finds its face in the shared map
        // without reading the file again.
        if (i < slots_.size() && slots_[i].path == paths[i]) slots[i] = slots_[i];
    }
    slots_ = std::move(slots);
}

const FontLibrary::Face* FontLibrary::Load(int font) const {
    // Font files are read once per path for the whole run.
    static std::map<std::string, std::shared_ptr<Face>> files;
    Slot& slot = slots_[static_cast<std::size_t>(font)];
    // Set before anything can fail, so FaceOf does not go back to the disk for a slot that failed.
    slot.tried = true;
    if (slot.path.empty()) return nullptr;
    if (auto it = files.find(slot.path); it != files.end()) {
        slot.face = it->second;
        return slot.face.get();
    }
    // Failures are not cached: each configuration reports its own missing files once.
    std::ifstream in(slot.path, std::ios::binary);
    if (!in) {
        Log::Error(std::string("ui: font file ") + slot.path + " (" + SlotName(font) +
                   ") is missing; text that needs it is drawn without it");
        return nullptr;
    }
    auto face = std::make_shared<Face>();
    face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file has no data to inspect and counts as invalid. For a font collection, index 0
    // picks its first font.
    const int offset = face->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
        Log::Error(std::string("ui: font file ") + slot.path + " (" + SlotName(font) +
                   ") is not a TrueType font; text that needs it is drawn without it");
        return nullptr;
    }
    // The factor is one over the font's units per em: with 2048 units, an advance of 1024 becomes
    // 0.5 em.
    face->emScale = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    face->metrics = {ascent * face->emScale, descent * face->emScale, gap * face->emScale};
    files[slot.path] = face;
    slot.face = face;
    return face.get();
}

// Gives nullptr for a slot number out of range, an empty path or a font that failed to load, so
// callers must check.
const FontLibrary::Face* FontLibrary::FaceOf(int font) const {
    if (font < 0 || font >= static_cast<int>(slots_.size())) return nullptr;
    const Slot& slot = slots_[static_cast<std::size_t>(font)];
    if (slot.face) return slot.face.get();
    if (slot.tried) return nullptr;
    return Load(font);
}

bool FontLibrary::Has(int font) const {
    return FaceOf(font) != nullptr;
}

std::string FontLibrary::PathOf(int font) const {
    if (font < 0 || font >= static_cast<int>(slots_.size())) return "";
    return slots_[static_cast<std::size_t>(font)].path;
}

// Tries the requested weight, then the other weight, then the fallbacks in order. A character
// found only in the regular font is thus drawn regular even when bold was asked for, before any
// fallback is considered.
FontLibrary::Glyph FontLibrary::Find(char32_t codepoint, bool bold) {
    const int first = bold ? kBold : kRegular;
    const int order[] = {first, first == kBold ? kRegular : kBold};
    for (int font : order)
        if (const Face* f = FaceOf(font))
            if (int index = f->Index(codepoint)) return {font, index, false};
    for (int font = kFirstFallback; font < slotCount(); ++font)
        if (const Face* f = FaceOf(font))
            if (int index = f->Index(codepoint)) return {font, index, false};
    // Each missing character is logged once per configuration. The cap of 256 bounds both the log
    // and this linear search; later ones are still returned as missing, just silently.
    if (std::find(loggedMissing_.begin(), loggedMissing_.end(), codepoint) == loggedMissing_.end() &&
        loggedMissing_.size() < 256) {
        loggedMissing_.push_back(codepoint);
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codepoint));
        Log::Warning(std::string("ui: no font has a glyph for ") + hex + "; it is drawn as a box");
    }
    // Index 0 is the font's own missing-glyph shape, so Advance can still measure it. Without a
    // regular font the slot is -1 and Advance falls back to half an em.
    return {FaceOf(kRegular) ? kRegular : -1, 0, true};
}

// Searches the icon font alone: a missing icon is neither looked up in the text fonts nor logged.
FontLibrary::Glyph FontLibrary::FindIcon(char32_t codepoint) {
    if (const Face* f = FaceOf(kIcons))
        if (int index = f->Index(codepoint)) return {kIcons, index, false};
    return {-1, 0, true};
}

float FontLibrary::Advance(const Glyph& g) const {
    const Face* f = FaceOf(g.font);
    if (!f) return 0.5f;
    if (g.index < 0 || g.index >= f->info.numGlyphs) return 0.5f;
    // NaN marks an advance not yet measured, because 0 is a real width for some glyphs, such as
    // combining marks.
    if (f->advances.empty()) f->advances.assign(static_cast<std::size_t>(f->info.numGlyphs), std::nanf(""));
    float& em = f->advances[static_cast<std::size_t>(g.index)];
    if (std::isnan(em)) {
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&f->info, g.index, &advance, &bearing);
        em = advance * f->emScale;
    }
    return em;
}

// Glyph indices mean something only within their own font, so a pair from two fonts gets no
// kerning.
float FontLibrary::Kerning(const Glyph& left, const Glyph& right) const {
    if (left.font != right.font || left.font < 0) return 0.0f;
    const Face* f = FaceOf(left.font);
    if (!f) return 0.0f;
    // Left goes in the high 32 bits and right in the low, so the pairs (5, 7) and (7, 5) have
    // different keys. Going through uint32 keeps a sign from spreading into the other half.
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(left.index)) << 32) |
                              static_cast<std::uint32_t>(right.index);
    if (auto it = f->kernings.find(key); it != f->kernings.end()) return it->second;
    const float em = stbtt_GetGlyphKernAdvance(&f->info, left.index, right.index) * f->emScale;
    f->kernings.emplace(key, em);
    return em;
}

// Taken from the regular font alone, so line height does not change with the weight or fallback a
// character uses.
FontLibrary::VMetrics FontLibrary::Metrics() const {
    if (const Face* f = FaceOf(kRegular)) return f->metrics;
    return {};
}

// The outline's bounds in em units, +y up from the baseline. False for a glyph with no visible
// area, such as a space.
bool FontLibrary::Box(const Glyph& g, float& x0, float& y0, float& x1, float& y1) const {
    const Face* f = FaceOf(g.font);
    if (!f) return false;
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    if (!stbtt_GetGlyphBox(&f->info, g.index, &ix0, &iy0, &ix1, &iy1)) return false;
    x0 = ix0 * f->emScale;
    y0 = iy0 * f->emScale;
    x1 = ix1 * f->emScale;
    y1 = iy1 * f->emScale;
    return x1 > x0 && y1 > y0;
}

// With 2048 units per em and 32 pixels per em the scale is 1/64, so a 1280-unit-tall glyph comes
// out about 20 pixels high. `out` is cleared first, so a failed call leaves an empty bitmap.
bool FontLibrary::Rasterize(const Glyph& g, float pixelsPerEm, Bitmap& out) const {
    const Face* f = FaceOf(g.font);
    out = {};
    if (!f || pixelsPerEm <= 0) return false;
    const float scale = f->emScale * pixelsPerEm;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&f->info, g.index, scale, scale, &x0, &y0, &x1, &y1);
    // Offsets from the glyph origin in pixels with y down, so y0 is negative for a glyph rising
    // above the baseline.
    out.x0 = x0;
    out.y0 = y0;
    out.width = std::max(0, x1 - x0);
    out.height = std::max(0, y1 - y0);
    if (out.width == 0 || out.height == 0) return true;  // a space
    out.alpha.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    // The row stride equals the width, so `alpha` is tightly packed, one coverage byte per pixel.
    stbtt_MakeGlyphBitmap(&f->info, out.alpha.data(), out.width, out.height, out.width, scale, scale,
                          g.index);
    return true;
}

}  // namespace pb
