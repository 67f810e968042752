#pragma once
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/TextAnchor.h"

namespace pb {

/// How a piece of text is set (sizes in canvas units).
struct TextSettings {
    float fontSize = 24.0f;                        ///< em size
    bool bold = false;                             ///< the bold face
    bool richText = true;                          ///< read <b>, <i>, <color=…>, <size=…> tags
    float lineSpacing = 1.0f;                      ///< multiplies the line height
    TextAnchor alignment = TextAnchor::UpperLeft;  ///< where the lines sit in the rectangle
    bool wrap = true;                              ///< break lines at the rectangle's width
    bool truncate = false;  ///< drop lines that fall below the rectangle (the first line always stays)
};

/// Text set into lines: UTF-8 decoded, rich-text tags applied, each character given a glyph from
/// the UI fonts (with fallbacks), words wrapped at the width (CJK text breaks between characters),
/// and lines aligned inside a rectangle. Needs no graphics: measuring works headless.
class TextLayout {
  public:
    /// One placed character: pen position on the baseline (canvas units, +y up), its em size, and
    /// its rich-text colour when a <color> tag set one.
    struct Glyph {
        FontLibrary::Glyph glyph;
        char32_t codepoint = 0;
        float x = 0, y = 0;
        float size = 0;
        bool bold = false;
        bool hasColor = false;
        Color color;
    };
    /// One line: its glyphs [first, first + count), its width without trailing spaces, its baseline.
    struct Line {
        int first = 0, count = 0;
        float width = 0, baseline = 0;
    };

    std::vector<Glyph> glyphs;  ///< every drawn character (spaces left out), line by line
    std::vector<Line> lines;    ///< top to bottom
    float width = 0;            ///< widest line
    float height = 0;           ///< from the first line's top to the last line's bottom
    int missingGlyphs = 0;      ///< characters no font has (drawn as boxes)
    bool truncated = false;     ///< lines were dropped, or the text overflows the rectangle

    /// Sets `text` inside `rect` (canvas units, +y up).
    static TextLayout Build(std::string_view text, const TextSettings& settings, const Rect& rect);
    /// Width and height of the text set at `wrapWidth` (≤ 0: no wrapping).
    static Vector2 Measure(std::string_view text, const TextSettings& settings, float wrapWidth = 0);
    /// Decodes UTF-8; a malformed sequence gives U+FFFD.
    static std::vector<char32_t> DecodeUtf8(std::string_view text);
};

}  // namespace pb
