#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace pb {

/// How an Image covers its rectangle.
enum class ImageType : int {
    Simple = 0,  ///< the sprite stretched over the rectangle
    Sliced = 1,  ///< corners kept at their size, edges and middle stretched (sprites with a border)
    Tiled = 2,   ///< the sprite repeated at its authored size
    Filled = 3,  ///< only `fillAmount` of the sprite, cut by `fillMethod` from `fillOrigin`
};

/// How a Filled image is cut.
enum class FillMethod : int {
    Horizontal = 0,  ///< origin 0 = from the left, 1 = from the right
    Vertical = 1,    ///< origin 0 = from the bottom, 1 = from the top
    Radial360 = 2,   ///< a pie about the centre; origin 0 bottom, 1 right, 2 top, 3 left
};

/// A sprite (a built-in shape, an icon by name, or a plain square) tinted by `color`.
/// Sprite names: "" or "square" (solid), "circle", "ring", "scope" (filled outside the inscribed
/// circle), "reticle" (a scope's cross hairs), "rounded" (slices), "triangle", "arrow",
/// "crosshair", "glow", or any icon of assets/ui/icons.json ("coin", "heart", "pause" …).
class Image : public Graphic {
  public:
    std::string sprite;                       ///< sprite name (see above); "" is a solid rectangle
    ImageType imageType = ImageType::Simple;  ///< (named so it never clashes with a scene file's "type" key)
    FillMethod fillMethod = FillMethod::Horizontal;  ///< how a Filled image is cut
    int fillOrigin = 0;                              ///< see FillMethod
    float fillAmount = 1.0f;                         ///< 0..1, for Filled images
    bool fillClockwise = true;                       ///< radial fills: sweep direction
    bool preserveAspect = false;  ///< Simple/Filled: keep the sprite square, centred in the rectangle
    float pixelsPerUnitMultiplier = 1.0f;  ///< Sliced/Tiled: larger values make borders and tiles smaller

    /// Reflection: the Graphic fields and every field above.
    static void Fields(Reflect<Image>& r);

    /// Appends the sprite's triangles for its type.
    void Build(UiMeshBuilder& mesh, const Rect& rect, const Color& drawColor) override;
};

}  // namespace pb
