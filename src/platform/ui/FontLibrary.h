#pragma once
// UI-internal: the fonts the UI draws with. Game code never includes this header.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pb {

/// The UI's TrueType fonts, read from the files named in assets/ui/fonts.json (see docs/ui.md):
/// a regular and a bold face, fallback faces tried in order for characters the main faces lack
/// (CJK), and an icon font. Font files are read once per process and kept; a missing or damaged
/// file is logged once and its slot stays empty (text then measures and draws without it).
/// All metrics are in em units (multiply by the font size). Not thread-safe: the UI runs on the
/// game thread.
class FontLibrary {
  public:
    /// Font slots; fallbacks follow kFirstFallback in the order the configuration lists them.
    static constexpr int kRegular = 0;
    static constexpr int kBold = 1;           ///< the bold face
    static constexpr int kIcons = 2;          ///< the icon font
    static constexpr int kFirstFallback = 3;  ///< the first fallback face

    /// A glyph of one font slot. `missing` means no font has the character and `index` is the
    /// regular face's "missing glyph" box.
    struct Glyph {
        int font = -1;
        int index = 0;
        bool missing = true;
    };
    /// Vertical metrics in em units (+y up from the baseline: descent is negative).
    struct VMetrics {
        float ascent = 0.8f;
        float descent = -0.2f;
        float lineGap = 0.0f;
    };
    /// A rasterised glyph: 8-bit coverage rows, and the offset of its top-left pixel from the pen
    /// position on the baseline (pixels, y down).
    struct Bitmap {
        int width = 0, height = 0;
        int x0 = 0, y0 = 0;
        std::vector<std::uint8_t> alpha;
    };

    /// The library for the current asset root (the configuration is read again when the root
    /// changes; the font files stay cached).
    static FontLibrary& Get();

    /// The glyph for a character: the bold or regular face, then the fallbacks.
    Glyph Find(char32_t codepoint, bool bold);
    /// The glyph for a character of the icon font (missing when the icon font lacks it).
    Glyph FindIcon(char32_t codepoint);
    /// Horizontal advance in em units.
    float Advance(const Glyph& g) const;
    /// Kerning between two glyphs of the same font, em units (0 across fonts).
    float Kerning(const Glyph& left, const Glyph& right) const;
    /// Line metrics of the regular face (or defaults when it is missing).
    VMetrics Metrics() const;
    /// The glyph's outline box in em units (+y up); false for empty glyphs.
    bool Box(const Glyph& g, float& x0, float& y0, float& x1, float& y1) const;
    /// Rasterises a glyph at `pixelsPerEm`; false when the font slot is empty.
    bool Rasterize(const Glyph& g, float pixelsPerEm, Bitmap& out) const;
    /// Whether a slot has a usable font.
    bool Has(int font) const;
    /// Number of slots (regular, bold, icons, fallbacks…).
    int slotCount() const { return static_cast<int>(slots_.size()); }
    /// The file a slot was read from ("" when not configured).
    std::string PathOf(int font) const;

    /// Lives for the whole run (a function-local static).
    ~FontLibrary();

  private:
    struct Face;
    struct Slot {
        std::string path;
        std::shared_ptr<Face> face;
        bool tried = false;
    };
    FontLibrary() = default;
    void Configure(const std::filesystem::path& root);
    const Face* FaceOf(int font) const;
    const Face* Load(int font) const;

    std::filesystem::path root_;
    bool configured_ = false;
    mutable std::vector<Slot> slots_;
    std::vector<char32_t> loggedMissing_;
};

}  // namespace pb
