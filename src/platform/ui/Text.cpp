/*
 * Lays out a string inside a rectangle and draws its glyphs as textured quads. LayoutFor is the
 * centre: it keeps one cached layout, rebuilds it when the text, settings or box size change, and
 * just shifts it when the box only moved. Build and the layout queries go through it, while the
 * preferred sizes are measured separately at the font size in use. Build then draws the same
 * glyphs in passes, with shadow and outline beneath the text.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiMeshBuilder.h"

namespace pb {

void Text::Fields(Reflect<Text>& r) {
    r.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("bold", &Text::bold)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("richText", &Text::richText)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("bestFit", &Text::bestFit)
        .Field("minSize", &Text::minSize)
        .Field("maxSize", &Text::maxSize)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("shadowColor", &Text::shadowColor)
        .Field("shadowOffset", &Text::shadowOffset)
        .Method("SetText", &Text::SetText);
}

namespace {

/// Whole pixel sizes to rasterise at: exact when small, in coarser steps when large (so a growing
/// or shrinking label does not fill the atlas with every size).
int RasterSize(float pixels) {
    // Written as a negation so that NaN also gives 0, which Build treats as nothing to draw.
    if (!(pixels > 0.5f)) return 0;
    // The cap comes before the conversion, so a huge or infinite size cannot overflow the int.
    int r = static_cast<int>(std::lround(std::min(pixels, 4096.0f)));
    // Rounds to the nearest multiple of 8, 4 or 2: 101 becomes 104, 51 becomes 52 and 25 becomes
    // 26. Above 256 the glyph stays at that size and its quad is enlarged instead.
    if (r > 96)
        r = (r + 4) / 8 * 8;
    else if (r > 48)
        r = (r + 2) / 4 * 4;
    else if (r > 24)
        r = (r + 1) / 2 * 2;
    return std::clamp(r, 1, 256);
}

bool SameSettings(const TextSettings& a, const TextSettings& b) {
    // Covers each field that Settings fills in. A setting added there must be compared here too,
    // or changing it would leave the old layout in use.
    return a.fontSize == b.fontSize && a.bold == b.bold && a.richText == b.richText &&
           a.lineSpacing == b.lineSpacing && a.alignment == b.alignment && a.wrap == b.wrap &&
           a.truncate == b.truncate;
}

}  // namespace

// The size is a parameter because best fit tries sizes other than fontSize.
TextSettings Text::Settings(float size) const {
    TextSettings s;
    s.fontSize = size;
    s.bold = bold;
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalOverflow::Wrap;
    s.truncate = verticalOverflow == VerticalOverflow::Truncate;
    return s;
}

Rect Text::CurrentRect() const {
    if (const RectTransform* rt = rectTransform()) return rt->rect();
    return {};
}

// The returned reference points into the cache, so a later call with other inputs changes what it
// shows.
const TextLayout& Text::LayoutFor(const Rect& rect) {
    // The key holds fontSize, not the size best fit settles on, so a match is found without
    // repeating the search.
    const TextSettings base = Settings(fontSize);
    Cache& c = cache_;
    if (c.valid && c.text == text && SameSettings(c.settings, base) && c.size == rect.size() &&
        c.bestFit == bestFit && c.minSize == minSize && c.maxSize == maxSize) {
        // Same text and box size: only the position may differ.
        const float dx = rect.x - c.rectX, dy = rect.y - c.rectY;
        if (dx != 0 || dy != 0) {
            for (auto& g : c.layout.glyphs) {
                g.x += dx;
                g.y += dy;
            }
            for (auto& l : c.layout.lines)
                l.baseline += dy;
            c.rectX = rect.x;
            c.rectY = rect.y;
        }
        return c.layout;
    }
    float size = fontSize;
    if (bestFit) {
        // The largest whole size between min and max whose text fits the rectangle.
        auto whole = [](float v) {
            // Anything below 1, and NaN, becomes 1; the cap of 1000 bounds the search.
            return v >= 1.0f ? static_cast<int>(std::floor(std::min(v, 1000.0f))) : 1;
        };
        int lo = whole(std::min(minSize, maxSize));
        int hi = whole(std::max(minSize, maxSize));
        while (lo < hi) {
            // Rounds up so the range always shrinks: with 10 and 11 left it tries 11, whereas
            // rounding down would try 10 again for ever. If nothing larger fits, the minimum is
            // used without having been tested.
            const int mid = (lo + hi + 1) / 2;
            TextSettings s = Settings(static_cast<float>(mid));
            // Cut-off text could pass as fitting, so the trials measure all of it.
            s.truncate = false;
            TextLayout trial = TextLayout::Build(text, s, rect);
            if (trial.height <= rect.height + 1e-3f && trial.width <= rect.width + 1e-3f)
                lo = mid;
            else
                hi = mid - 1;
        }
        size = static_cast<float>(lo);
    }
    c.layout = TextLayout::Build(text, Settings(size), rect);
    c.text = text;
    c.settings = base;
    c.size = rect.size();
    c.rectX = rect.x;
    c.rectY = rect.y;
    c.bestFit = bestFit;
    c.minSize = minSize;
    c.maxSize = maxSize;
    c.resolvedSize = size;
    c.valid = true;
    return c.layout;
}

const TextLayout& Text::layout() {
    return LayoutFor(CurrentRect());
}

float Text::resolvedFontSize() {
    // Called for its effect on the cache: it brings resolvedSize up to date before it is read.
    LayoutFor(CurrentRect());
    return cache_.resolvedSize;
}

float Text::preferredWidth() {
    // With best fit on, the answer depends on the current rectangle, since that decides the size.
    TextSettings s = Settings(bestFit ? resolvedFontSize() : fontSize);
    return TextLayout::Measure(text, s, 0).x;
}

float Text::preferredHeight() {
    TextSettings s = Settings(bestFit ? resolvedFontSize() : fontSize);
    const float width = CurrentRect().width;
    // Wrapped text gets taller as its box gets narrower, so the height is measured at the current
    // width.
    return TextLayout::Measure(text, s, s.wrap ? width : 0).y;
}

void Text::Build(UiMeshBuilder& mesh, const Rect& rect, const Color& drawColor) {
    if (text.empty() || drawColor.a <= 0.0f) return;
    const TextLayout& laid = LayoutFor(rect);
    const float scale = mesh.pixelScale();
    UiGlyphCache& cache = mesh.glyphs();

    // Draws every glyph once, moved by `offset`. A `flat` colour replaces the label's and any
    // rich-text colours, but its alpha is still multiplied by drawColor's, so shadow and outline
    // fade along with the text.
    auto pass = [&](Vector2 offset, const Color* flat) {
        for (const TextLayout::Glyph& g : laid.glyphs) {
            const int raster = RasterSize(g.size * scale);
            if (raster <= 0) continue;
            const UiGlyphCache::Entry& e = cache.Get(g.glyph, raster);
            // Glyphs without pixels take no quad.
            if (!e.ok || e.region.w == 0) continue;
            // Canvas units per atlas pixel, which undoes the rounding in RasterSize: a size of 17
            // at scale 3 is rasterised at 52 rather than 51, and 17/52 brings it back to 17.
            const float unit = g.size / static_cast<float>(raster);
            const float left = g.x + offset.x + static_cast<float>(e.x0) * unit;
            // y0 counts downwards while the canvas counts upwards, hence the subtraction; the quad
            // itself starts at its bottom edge.
            const float top = g.y + offset.y - static_cast<float>(e.y0) * unit;
            const Rect quad{left, top - static_cast<float>(e.region.h) * unit,
                            static_cast<float>(e.region.w) * unit, static_cast<float>(e.region.h) * unit};
            // Given in atlas pixels, not as 0..1.
            const Rect uv{static_cast<float>(e.region.x), static_cast<float>(e.region.y),
                          static_cast<float>(e.region.w), static_cast<float>(e.region.h)};
            Color c = drawColor;
            if (flat)
                c = Color{flat->r, flat->g, flat->b, flat->a * drawColor.a};
            else if (g.hasColor)
                c = Color{g.color.r, g.color.g, g.color.b, g.color.a * drawColor.a};
            mesh.Quad(quad, uv, c);
            // The fallback fonts have no bold face: draw them twice, a little apart.
            if (g.bold && g.glyph.font >= FontLibrary::kFirstFallback) {
                Rect again = quad;
                // Shifted by 4% of the glyph size, so 2 units at size 50.
                again.x += g.size * 0.04f;
                mesh.Quad(again, uv, c);
            }
        }
    };
    // Drawn first so that the later passes cover it. Without an offset it would lie exactly
    // beneath the text, so it is skipped.
    if (shadowColor.a > 0.0f && (shadowOffset.x != 0.0f || shadowOffset.y != 0.0f))
        pass(shadowOffset, &shadowColor);
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
        // The diagonal copies use 0.7071 of the width to lie equally far out: for a width of 2,
        // 1.41 on both axes is again 2 away. An outline adds eight quads or more per visible
        // glyph.
        const float w = outlineWidth, d = outlineWidth * 0.7071f;
        const Vector2 offsets[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (Vector2 o : offsets)
            pass(o, &outlineColor);
    }
    pass({0, 0}, nullptr);
}

}  // namespace pb
