/*
 * Turns an Image into textured quads or a triangle fan. Build settles the rectangle, asks the
 * sprite store for a frame at the pixel size needed, then emits one quad or hands over to a helper
 * for slices, tiles or a pie. Texture rows run downward while the canvas has y up, so the top of a
 * rectangle goes with the smallest v throughout. A solid frame gets a zero-size texture rectangle
 * at the white pixel, so its quads sample a single point.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/ui/UiMeshBuilder.h"

namespace pb {

void Image::Fields(Reflect<Image>& r) {
    r.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

namespace {

/// The point where a ray from the centre of the square [-1, 1]² at `degrees` leaves it.
Vector2 SquareEdge(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    // Dividing by the larger component pushes the point out to the nearest side: 45° gives (1, 1)
    // and 0° gives (1, 0). The divisor is at least about 0.7, so it can't be zero.
    const float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}

void Sliced(UiMeshBuilder& mesh, const Rect& rect, const Rect& uv, float border, float uvBorder,
            const Color& color) {
    // Borders stop at half the rectangle so that opposite ones can't overlap. A border of 16 in a
    // width of 20 becomes 10, which leaves no middle column. The texture border stays whole, so
    // the corners shrink rather than being cropped.
    const float bx = std::min(border, std::fabs(rect.width) / 2),
                by = std::min(border, std::fabs(rect.height) / 2);
    const float xs[4] = {rect.xMin(), rect.xMin() + bx, rect.xMax() - bx, rect.xMax()};
    const float ys[4] = {rect.yMax(), rect.yMax() - by, rect.yMin() + by, rect.yMin()};
    const float us[4] = {uv.xMin(), uv.xMin() + uvBorder, uv.xMax() - uvBorder, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + uvBorder, uv.yMax() - uvBorder, uv.yMax()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips columns and rows that the clamped borders have squeezed to nothing.
            if (xs[i + 1] <= xs[i] || ys[j] <= ys[j + 1]) continue;
            mesh.Quad(Rect::MinMaxRect(xs[i], ys[j + 1], xs[i + 1], ys[j]),
                      Rect{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, color);
        }
}

void Tiled(UiMeshBuilder& mesh, const Rect& rect, const Rect& uv, float tile, const Color& color) {
    const float w = std::fabs(rect.width), h = std::fabs(rect.height);
    // A tile size of zero or less would never advance the loops, and a tiny one would flood the
    // mesh. Past 4096 tiles the sprite is stretched once instead; 640 × 640 with tiles of 10 is
    // exactly 4096 and still tiles.
    if (tile <= 0 || (w / tile) * (h / tile) > 4096) {
        mesh.Quad(rect, uv, color);
        return;
    }
    const float left = std::min(rect.xMin(), rect.xMax()), top = std::max(rect.yMin(), rect.yMax());
    // Tiling starts at the top-left, and the last column and row are cut to fit, with the texture
    // cut by the same share. A width of 100 with tiles of 40 gives 40, 40 and 20, the last showing
    // half the sprite. The small tolerance avoids a sliver tile from rounding.
    for (float y = 0; y < h - 1e-4f; y += tile)
        for (float x = 0; x < w - 1e-4f; x += tile) {
            const float tw = std::min(tile, w - x), th = std::min(tile, h - y);
            mesh.Quad(Rect{left + x, top - y - th, tw, th},
                      Rect{uv.x, uv.y, uv.width * tw / tile, uv.height * th / tile}, color);
        }
}

void Radial(UiMeshBuilder& mesh, const Rect& rect, const Rect& uv, float amount, int origin, bool clockwise,
            const Color& color) {
    static const float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    // Angles run counter-clockwise from the right, so origin 0 starts at the bottom. Origins
    // outside 0..3 are clamped to the nearest one.
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360.0f;
    // Corners sit at 45° + k·90°; every corner strictly inside the sweep is a point of the pie.
    std::vector<std::pair<float, Vector2>> corners;
    for (int k = -8; k <= 8; ++k) {
        const float corner = 45.0f + 90.0f * static_cast<float>(k);
        const float along = (corner - start) * dir;
        // The margins drop a corner that coincides with either end of the sweep, since both ends
        // are added separately. A fill of 0.125 from the bottom ends exactly on a corner, which
        // would otherwise appear twice.
        if (along > 1e-3f && along < sweep - 1e-3f) corners.push_back({along, SquareEdge(corner)});
    }
    // A clockwise sweep meets the corners in the reverse of the loop's order, and the fan needs
    // them in sweep order.
    std::sort(corners.begin(), corners.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    // The centre comes first as the hub of the fan. Half a clockwise fill from the bottom gives
    // (0, 0), (0, -1), (-1, -1), (-1, 1) and (0, 1), which is the left half.
    std::vector<Vector2> square = {{0, 0}, SquareEdge(start)};
    for (auto& c : corners)
        square.push_back(c.second);
    square.push_back(SquareEdge(start + dir * sweep));
    std::vector<Vector2> points, uvs;
    for (Vector2 q : square) {
        const float fx = (q.x + 1) / 2, fy = (q.y + 1) / 2;
        points.push_back({rect.x + fx * rect.width, rect.y + fy * rect.height});
        uvs.push_back({uv.x + fx * uv.width, uv.y + (1 - fy) * uv.height});
    }
    mesh.Fan(points.data(), uvs.data(), static_cast<int>(points.size()), color);
}

}  // namespace

void Image::Build(UiMeshBuilder& mesh, const Rect& rectIn, const Color& drawColor) {
    Rect rect = rectIn;
    // The floor keeps a zero or negative multiplier from breaking the divisions below.
    const float ppu = std::max(0.01f, pixelsPerUnitMultiplier);
    if (preserveAspect && (imageType == ImageType::Simple || imageType == ImageType::Filled)) {
        const float side = std::min(std::fabs(rect.width), std::fabs(rect.height));
        const Vector2 c = rect.center();
        rect = Rect{c.x - side / 2, c.y - side / 2, side, side};
    }
    const float border = UiSprites::kRoundedBorder / ppu;
    // A sliced sprite is requested at the size where its border comes out at the drawn border's
    // pixel size, however large the rectangle is. Other types ask for the longer side of the
    // rectangle.
    const float pixels =
        imageType == ImageType::Sliced
            ? border * mesh.pixelScale() * UiSprites::kNominalSize / UiSprites::kRoundedBorder
            : std::max(std::fabs(rect.width), std::fabs(rect.height)) * mesh.pixelScale();
    const UiSprites::Frame frame = mesh.sprites().Get(sprite, pixels);
    if (!frame.ok && !frame.solid) return;  // the atlas is full this frame
    const Vector2 white = mesh.atlas().whitePixel();
    const Rect uv = frame.solid
                        ? Rect{white.x, white.y, 0, 0}
                        : Rect{static_cast<float>(frame.region.x), static_cast<float>(frame.region.y),
                               static_cast<float>(frame.region.w), static_cast<float>(frame.region.h)};
    switch (imageType) {
        case ImageType::Sliced:
            if (frame.solid || frame.border <= 0)
                mesh.Quad(rect, uv, drawColor);
            else
                Sliced(mesh, rect, uv, border, frame.border, drawColor);
            return;
        case ImageType::Tiled:
            if (frame.solid)
                mesh.Quad(rect, uv, drawColor);
            else
                Tiled(mesh, rect, uv, UiSprites::kNominalSize / ppu, drawColor);
            return;
        case ImageType::Filled: {
            const float a = Mathf::Clamp01(fillAmount);
            if (!(a > 0.0f)) return;  // also a NaN amount
            if (fillMethod == FillMethod::Horizontal) {
                // Any origin other than 1 counts as the left. The texture is cut by the same share
                // as the rectangle, so the sprite is revealed, not squeezed: a quarter from the
                // right starts at 75% of both.
                const bool fromRight = fillOrigin == 1;
                Rect r{fromRight ? rect.xMax() - rect.width * a : rect.x, rect.y, rect.width * a,
                       rect.height};
                Rect t{fromRight ? uv.x + uv.width * (1 - a) : uv.x, uv.y, uv.width * a, uv.height};
                mesh.Quad(r, t, drawColor);
            } else if (fillMethod == FillMethod::Vertical) {
                const bool fromTop = fillOrigin == 1;
                Rect r{rect.x, fromTop ? rect.yMax() - rect.height * a : rect.y, rect.width, rect.height * a};
                // Filling from the bottom has to show the lower part of the sprite, which lies at
                // the larger v: an amount of 0.25 starts at 75% of the texture height.
                Rect t{uv.x, fromTop ? uv.y : uv.y + uv.height * (1 - a), uv.width, uv.height * a};
                mesh.Quad(r, t, drawColor);
            } else if (a >= 1.0f) {
                // A full turn would start and end on the same edge point, so a plain quad covers
                // it.
                mesh.Quad(rect, uv, drawColor);
            } else {
                Radial(mesh, rect, uv, a, fillOrigin, fillClockwise, drawColor);
            }
            return;
        }
        case ImageType::Simple:
        default:
            mesh.Quad(rect, uv, drawColor);
            return;
    }
}

}  // namespace pb
