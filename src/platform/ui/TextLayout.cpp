/*
 * Turns a UTF-8 string with optional inline tags into positioned glyphs and lines. Build decodes
 * the bytes, has Parse flatten the tags into a size, weight and colour per character, looks up
 * glyphs and advances, cuts the characters into ranges, sizes those ranges and finally places
 * them. The stages are tied together by index: characters, glyphs and advances share one, ranges
 * and line metrics another, so an array must not be filtered on its own. Measure goes through the
 * same path, so measured text breaks by the same rules as placed text.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace pb {

namespace {

/// A character after rich-text parsing.
struct Styled {
    char32_t cp = 0;
    // Already resolved from the open size tags or the settings, so the layout steps need no
    // knowledge of tags.
    float size = 0;
    bool bold = false;
    bool hasColor = false;
    Color color;
};

// Exact, case-sensitive lookup; `out` is written only on a match.
bool NamedColor(std::string_view name, Color& out) {
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"white", Color::white},
        {"black", Color::black},
        {"red", Color::red},
        {"green", Color::green},
        {"blue", Color::blue},
        {"yellow", Color::yellow},
        {"cyan", Color::cyan},
        {"magenta", Color::magenta},
        {"grey", Color::gray},
        {"gray", Color::gray},
        {"orange", {1.0f, 0.65f, 0.0f, 1.0f}},
        {"purple", {0.5f, 0.0f, 0.5f, 1.0f}},
        {"lime", {0.0f, 1.0f, 0.0f, 1.0f}},
        {"clear", Color::clear},
    };
    for (const Named& n : kNames)
        if (name == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

/// Applies rich-text tags. Malformed or unknown tags stay as plain text.
std::vector<Styled> Parse(const std::vector<char32_t>& cps, const TextSettings& s) {
    std::vector<Styled> out;
    out.reserve(cps.size());
    // Open size and colour tags form stacks, so closing an inner tag returns to the outer value:
    // after size 30 inside size 20, one closing tag gives 20 again. A tag left open lasts to the
    // end of the text.
    std::vector<float> sizes;
    std::vector<Color> colors;
    int boldDepth = 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (s.richText && cps[i] == '<') {
            std::size_t end = i + 1;
            // The search for the closing bracket gives up after 63 characters or at another
            // opening bracket, so a stray less-than sign costs little and cannot swallow a real
            // tag that follows it.
            while (end < cps.size() && end - i < 64 && cps[end] != '>' && cps[end] != '<')
                ++end;
            if (end < cps.size() && cps[end] == '>') {
                std::string tag;
                bool ascii = true;
                for (std::size_t k = i + 1; k < end; ++k) {
                    // The cast to char below would mangle wider characters into a possible false
                    // match, so one non-ASCII character rules the whole tag out.
                    if (cps[k] > 127) ascii = false;
                    tag += static_cast<char>(cps[k]);
                }
                bool known = ascii;
                if (!ascii) {
                } else if (tag == "b") {
                    ++boldDepth;
                } else if (tag == "/b") {
                    // Clamped at zero so that a stray closing tag does not cancel a bold tag that
                    // comes later.
                    boldDepth = std::max(0, boldDepth - 1);
                } else if (tag == "i" || tag == "/i") {
                    // No italic face: the tag is accepted and has no effect.
                } else if (tag.rfind("color=", 0) == 0) {
                    std::string_view value = Unquote(std::string_view(tag).substr(6));
                    Color c;
                    // Hex is tried before the names; a value that neither accepts leaves the tag
                    // visible as typed.
                    if (Color::FromHex(value, c) || NamedColor(value, c))
                        colors.push_back(c);
                    else
                        known = false;
                } else if (tag == "/color") {
                    if (!colors.empty()) colors.pop_back();
                } else if (tag.rfind("size=", 0) == 0) {
                    std::string value(Unquote(std::string_view(tag).substr(5)));
                    char* endp = nullptr;
                    const float v = std::strtof(value.c_str(), &endp);
                    // The end pointer must reach the terminator, so "12px" is refused although
                    // strtof reads 12 from it. The range test also refuses NaN and infinity.
                    if (!value.empty() && endp && *endp == 0 && v > 0 && v < 2000)
                        sizes.push_back(v);
                    else
                        known = false;
                } else if (tag == "/size") {
                    if (!sizes.empty()) sizes.pop_back();
                } else {
                    known = false;
                }
                if (known) {
                    // Jumps to the closing bracket; the loop's own increment then steps past it.
                    i = end;
                    continue;
                }
            }
        }
        // An unrecognised tag also lands here, but just its opening bracket is emitted now; the
        // rest follows as ordinary characters on later passes.
        Styled c;
        c.cp = cps[i];
        c.size = sizes.empty() ? s.fontSize : sizes.back();
        // Bold from the settings holds throughout, since a closing tag lowers the depth alone.
        c.bold = s.bold || boldDepth > 0;
        if (!colors.empty()) {
            c.hasColor = true;
            c.color = colors.back();
        }
        out.push_back(c);
    }
    return out;
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0;
}

/// Characters that sit on their own: a line may break before or after each of them.
bool IsIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

/// Closing punctuation and small kana that must not start a line.
bool NoBreakBefore(char32_t c) {
    static const std::u32string kChars =
        U"、。，．！？：；）」』】〉》〕ー～ゃゅょっぁぃぅぇぉゎャュョッァィゥェォヮヵヶ・,.!?:;)]}%";
    return kChars.find(c) != std::u32string::npos;
}

/// Whether a line may break between a and b (b starts the new line).
bool CanBreakBetween(char32_t a, char32_t b) {
    // Tested first so that it overrides the ideographic rule: a full stop after a CJK character
    // stays with it, and the break has to be found further left.
    if (NoBreakBefore(b)) return false;
    // Breaks after the last space of a run, which leaves the spaces at the end of the old line,
    // where Build trims them.
    if (IsSpace(a) && !IsSpace(b)) return true;
    return IsIdeographic(a) || IsIdeographic(b);
}

}  // namespace

std::vector<char32_t> TextLayout::DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an impossible lead byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // The length is checked against the end of the text before the continuation bytes are
        // read. Bytes E2 82 AC start from 2, become 0x82 and end as 0x20AC.
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= text.size();
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cc >> 6) != 2)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        // Reject overlong forms, surrogates and out-of-range values.
        if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
                   cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips a single byte, so decoding picks up again at the next valid lead byte; a
            // three-byte sequence cut off after two bytes yields two replacement characters.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

TextLayout TextLayout::Build(std::string_view text, const TextSettings& settings, const Rect& rect) {
    TextLayout layout;
    FontLibrary& fonts = FontLibrary::Get();
    const std::vector<Styled> chars = Parse(DecodeUtf8(text), settings);
    const std::size_t n = chars.size();

    // Glyphs and advances (kerning folded into the advance of the left character).
    std::vector<FontLibrary::Glyph> glyphs(n);
    std::vector<float> advance(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t cp = chars[i].cp;
        // Line-break characters keep an empty glyph and zero advance but hold their slot, so the
        // indices stay aligned.
        if (cp == '\n' || cp == '\r') continue;
        glyphs[i] = fonts.Find(cp == '\t' ? U' ' : cp, chars[i].bold);
        if (glyphs[i].missing) ++layout.missingGlyphs;
        // Advances are per em, hence the multiplication by size. A tab is set as four spaces.
        advance[i] = fonts.Advance(glyphs[i]) * chars[i].size * (cp == '\t' ? 4.0f : 1.0f);
    }
    // Kerning is also per em, so it is applied just between neighbours that share one size.
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (chars[i].size == chars[i + 1].size)
            advance[i] += fonts.Kerning(glyphs[i], glyphs[i + 1]) * chars[i].size;

    // Lines: [start, end) ranges of characters.
    struct Range {
        std::size_t start, end;
    };
    std::vector<Range> ranges;
    // A zero width turns wrapping off, which Measure relies on for unwrapped text.
    const bool wrap = settings.wrap && rect.width > 0;
    // The small tolerance lets text fit a rectangle that is exactly as wide as its measured width
    // despite rounding.
    const float maxWidth = rect.width + 1e-3f;
    std::size_t start = 0;
    bool more = n > 0;
    while (more) {
        float x = 0;
        std::size_t end = n, next = n;
        bool hardBreak = false;
        for (std::size_t i = start; i < n; ++i) {
            if (chars[i].cp == '\n') {
                end = i;
                next = i + 1;
                hardBreak = true;
                break;
            }
            if (chars[i].cp == '\r') continue;
            const float right = x + advance[i];
            // Spaces may hang over the edge without forcing a break. Requiring i > start puts at
            // least one character on each line, so the outer loop moves forward even when a single
            // glyph is wider than the rectangle.
            if (wrap && right > maxWidth && !IsSpace(chars[i].cp) && i > start) {
                // Break at the last opportunity on this line, else before this character.
                std::size_t at = i;
                // With advances of 10 and a width of 40, "aa bb" overflows at index 4; the search
                // steps back to index 3, so the first line is "aa" plus its space and the second
                // is "bb".
                for (std::size_t k = i; k > start; --k)
                    if (CanBreakBetween(chars[k - 1].cp, chars[k].cp)) {
                        at = k;
                        break;
                    }
                end = next = at;
                break;
            }
            x = right;
        }
        ranges.push_back({start, end});
        // A newline at the very end still opens one more, empty line.
        more = hardBreak || end < n;
        start = next;
    }

    // Line metrics and placement.
    const FontLibrary::VMetrics m = fonts.Metrics();
    struct Metrics {
        float ascent, natural;
    };
    std::vector<Metrics> lineMetrics;
    float total = 0;
    for (std::size_t li = 0; li < ranges.size(); ++li) {
        float size = 0;
        for (std::size_t i = ranges[li].start; i < ranges[li].end; ++i)
            size = std::max(size, chars[i].size);
        // An empty line takes the size of its own newline character, or the settings' size at the
        // end of the text, so blank lines keep their height.
        if (size == 0) size = ranges[li].start < n ? chars[ranges[li].start].size : settings.fontSize;
        lineMetrics.push_back({m.ascent * size, (m.ascent - m.descent + m.lineGap) * size});
    }
    std::size_t keep = ranges.size();
    for (std::size_t li = 0; li < ranges.size(); ++li) {
        const float bottom = total + lineMetrics[li].natural;
        // Bottoms are compared unspaced: with natural height 20 and spacing 1.5 they lie at 20, 50
        // and 80, so a height of 60 keeps two lines.
        if (settings.truncate && li > 0 && bottom > rect.height + 1e-3f) {
            keep = li;
            layout.truncated = true;
            break;
        }
        total = li + 1 < ranges.size() ? total + lineMetrics[li].natural * settings.lineSpacing : bottom;
    }
    ranges.resize(keep);
    if (!ranges.empty()) {
        // Summed again because dropping lines makes another line the last one, and the last line
        // counts without spacing: the two kept lines above give 30 + 20 = 50.
        float h = 0;
        for (std::size_t li = 0; li < ranges.size(); ++li)
            h += li + 1 < ranges.size() ? lineMetrics[li].natural * settings.lineSpacing
                                        : lineMetrics[li].natural;
        layout.height = h;
    }
    if (layout.height > rect.height + 1e-3f) layout.truncated = true;

    const float hx = AnchorX(settings.alignment);
    const float vy = AnchorFromTop(settings.alignment);
    // With y up, a height of 100 and text of 50, middle alignment starts 25 below the top edge.
    // Text taller than the rectangle makes the difference negative and sticks out above it unless
    // aligned to the top.
    const float top = rect.yMax() - (rect.height - layout.height) * vy;
    float lineTop = top;
    for (std::size_t li = 0; li < ranges.size(); ++li) {
        Line line;
        line.first = static_cast<int>(layout.glyphs.size());
        line.baseline = lineTop - lineMetrics[li].ascent;
        // Leading spaces of a wrapped line are dropped; trailing ones do not count in the width.
        std::size_t s = ranges[li].start, e = ranges[li].end;
        // The ranges touch only after a wrap, since a newline leaves a gap of one; indentation
        // typed after a newline is therefore kept.
        if (li > 0 && ranges[li - 1].end == s)
            while (s < e && IsSpace(chars[s].cp))
                ++s;
        std::size_t visibleEnd = e;
        while (visibleEnd > s && (IsSpace(chars[visibleEnd - 1].cp) || chars[visibleEnd - 1].cp == '\r'))
            --visibleEnd;
        float width = 0;
        for (std::size_t i = s; i < visibleEnd; ++i)
            width += advance[i];
        line.width = width;
        const float left = rect.x + (rect.width - width) * hx;
        float x = left;
        for (std::size_t i = s; i < visibleEnd; ++i) {
            if (chars[i].cp == '\r') continue;
            if (!IsSpace(chars[i].cp)) {
                Glyph g;
                g.glyph = glyphs[i];
                g.codepoint = chars[i].cp;
                g.x = x;
                g.y = line.baseline;
                g.size = chars[i].size;
                g.bold = chars[i].bold;
                g.hasColor = chars[i].hasColor;
                g.color = chars[i].color;
                layout.glyphs.push_back(g);
            }
            // Spaces emit no glyph but still move the pen.
            x += advance[i];
        }
        line.count = static_cast<int>(layout.glyphs.size()) - line.first;
        layout.width = std::max(layout.width, width);
        layout.lines.push_back(line);
        lineTop -= lineMetrics[li].natural * settings.lineSpacing;
    }
    if (layout.width > rect.width + 1e-3f) layout.truncated = true;
    return layout;
}

Vector2 TextLayout::Measure(std::string_view text, const TextSettings& settings, float wrapWidth) {
    TextSettings s = settings;
    // All lines must count towards the height, so truncation is off; the zero-height rectangle
    // would otherwise leave just the first.
    s.truncate = false;
    s.wrap = wrapWidth > 0 && settings.wrap;
    s.alignment = TextAnchor::UpperLeft;
    TextLayout layout = Build(text, s, Rect{0, 0, wrapWidth > 0 ? wrapWidth : 0, 0});
    return {layout.width, layout.height};
}

}  // namespace pb
