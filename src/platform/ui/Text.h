#pragma once
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextLayout.h"

namespace pb {

/// What happens to text wider than its rectangle.
enum class HorizontalOverflow : int {
    Wrap = 0,      ///< break into lines at the width
    Overflow = 1,  ///< one line per paragraph, however wide
};
/// What happens to text taller than its rectangle.
enum class VerticalOverflow : int {
    Truncate = 0,  ///< lines below the rectangle are not drawn (the first always is)
    Overflow = 1,  ///< every line is drawn
};

/// A label: UTF-8 text in the UI font (bold face on request, CJK and other scripts from the
/// fallback fonts), aligned nine ways in its rectangle. With `richText`, <b>…</b>, <i>…</i> (no
/// effect), <color=#rrggbb[aa]>…</color> (or a colour name), and <size=N>…</size> apply; unknown
/// tags show as typed. Sizes are canvas units (the em size). Glyphs are rasterised at the size they
/// appear on screen. Not a pointer target unless `raycastTarget` is set.
class Text : public Graphic {
  public:
    std::string text;                                                  ///< UTF-8
    float fontSize = 24.0f;                                            ///< em size, canvas units
    bool bold = false;                                                 ///< the bold face for all of it
    TextAnchor alignment = TextAnchor::UpperLeft;                      ///< where the lines sit
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;  ///< wrap or run on
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;    ///< drop or show lines below
    bool richText = true;                                              ///< read the tags
    float lineSpacing = 1.0f;                                          ///< multiplies the font's line height
    bool bestFit = false;   ///< shrink (or grow) the size to fit the rectangle, between min and max
    float minSize = 10.0f;  ///< best fit: smallest size
    float maxSize = 40.0f;  ///< best fit: largest size
    Color outlineColor = Color::black;          ///< colour of the outline
    float outlineWidth = 0.0f;                  ///< canvas units; 0 = no outline
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};  ///< colour of the drop shadow
    Vector2 shadowOffset{0.0f, 0.0f};           ///< canvas units (+y up); zero = no shadow

    /// Labels do not take pointers unless asked to.
    Text() { raycastTarget = false; }

    /// Reflection: the Graphic fields, every field above, and the method SetText.
    static void Fields(Reflect<Text>& r);

    /// Sets `text` (for buttons and animation events).
    void SetText(const std::string& value) { text = value; }
    /// Width of the text on one line per paragraph (canvas units).
    float preferredWidth();
    /// Height of the text wrapped at the current rectangle width (canvas units).
    float preferredHeight();
    /// The text as laid out in its current rectangle (laid out again when anything changed).
    const TextLayout& layout();
    /// The font size used after best fit.
    float resolvedFontSize();

    /// Appends a quad per glyph (shadow and outline first).
    void Build(UiMeshBuilder& mesh, const Rect& rect, const Color& drawColor) override;

  private:
    TextSettings Settings(float size) const;
    const TextLayout& LayoutFor(const Rect& rect);
    Rect CurrentRect() const;

    struct Cache {
        std::string text;
        TextSettings settings;
        Vector2 size{-1, -1};
        float rectX = 0, rectY = 0;
        bool bestFit = false;
        float minSize = 0, maxSize = 0;
        float resolvedSize = 0;
        TextLayout layout;
        bool valid = false;
    };
    Cache cache_;
};

}  // namespace pb
