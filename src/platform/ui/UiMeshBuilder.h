#pragma once
// UI-internal: turns graphics into the draw list. Game code never includes this header.
#include <functional>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/ui/UiAffine.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiGlyphCache.h"
#include "platform/ui/UiSprites.h"

namespace pb {

/// Writes triangles into a UiDrawList for one graphic at a time: points arrive in the graphic's
/// own frame (canvas units, +y up) and leave in screen pixels (y down); texture coordinates arrive
/// in atlas pixels and are normalised by Finish (the atlas may grow while the list is built).
/// Consecutive triangles with the same clip rectangle share one command.
class UiMeshBuilder {
  public:
    /// Projects a world point to (screen x, screen y, depth); false when it cannot be seen.
    using Projection = std::function<bool(const Vector3& world, Vector3& screen)>;

    /// Writes into `list` with textures from the others; all must outlive the builder.
    UiMeshBuilder(UiDrawList& list, UiAtlas& atlas, UiGlyphCache& glyphs, UiSprites& sprites);

    /// Starts a new list (clears it).
    void Begin();
    /// Overlay canvases: `toScreen` maps the graphic's frame straight to screen pixels.
    void SetAffine(const UiAffine& toScreen);
    /// World canvases: frame → canvas (affine), canvas plane → world, world → screen.
    void SetProjected(const UiAffine& toCanvas, const Matrix4x4& canvasToWorld, const Projection* project,
                      float pixelsPerUnit);
    /// Scissor for what follows (screen pixels, y down, x/y the top-left corner).
    void SetClip(bool clip, const Rect& clipRect);
    /// Screen pixels per unit of the current frame (for picking glyph and sprite sizes).
    float pixelScale() const { return pixelScale_; }
    /// Whether the current frame maps without rotation or shear (so text may be pixel-snapped).
    bool axisAligned() const;

    /// A quad over `rect` (frame units) showing the atlas pixels `uv` (x, y = the texel corner
    /// drawn at the rectangle's top-left, y down in the atlas).
    void Quad(const Rect& rect, const Rect& uv, const Color& color);
    /// A quad in the white block.
    void Solid(const Rect& rect, const Color& color);
    /// A triangle fan around points[0] with one atlas position per point.
    void Fan(const Vector2* points, const Vector2* uvs, int count, const Color& color);
    /// Maps a frame point to the screen (false for an unprojectable world point).
    bool Map(Vector2 p, Vector2& out) const;

    /// Normalises texture coordinates and lists the atlas texture.
    void Finish();

    /// The atlas being drawn from.
    UiAtlas& atlas() { return atlas_; }
    /// Glyphs in that atlas.
    UiGlyphCache& glyphs() { return glyphs_; }
    /// Sprites in that atlas.
    UiSprites& sprites() { return sprites_; }

  private:
    void Vertex(Vector2 screen, Vector2 uv, const std::uint8_t rgba[4]);
    void Touch(std::uint32_t indexCount);

    UiDrawList& list_;
    UiAtlas& atlas_;
    UiGlyphCache& glyphs_;
    UiSprites& sprites_;
    UiAffine toScreen_;
    UiAffine toCanvas_;
    Matrix4x4 canvasToWorld_;
    const Projection* project_ = nullptr;
    bool projected_ = false;
    float pixelScale_ = 1.0f;
    bool clip_ = false;
    Rect clipRect_;
};

}  // namespace pb
