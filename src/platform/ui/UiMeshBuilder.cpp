/*
 * Converts quads and fans in a graphic's own frame into the vertices, indices and commands of a
 * UiDrawList. Begin comes first; then each graphic sets its mapping with SetAffine or
 * SetProjected, and its clip, before drawing, as both stay in force until changed. Quad and Fan
 * map points to the screen at once, append vertices and indices, and call Touch to extend or open
 * a command. Finish comes last and turns atlas pixels into 0..1 coordinates.
 */
#include "platform/ui/UiMeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace pb {

namespace {
std::uint8_t Byte(float v) {
    // Adding 0.5 rounds to nearest: 0.5 gives 127.5, then 128.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

UiMeshBuilder::UiMeshBuilder(UiDrawList& list, UiAtlas& atlas, UiGlyphCache& glyphs, UiSprites& sprites)
    : list_(list), atlas_(atlas), glyphs_(glyphs), sprites_(sprites) {}

void UiMeshBuilder::Begin() {
    list_.Clear();
    clip_ = false;
    clipRect_ = {};
}

void UiMeshBuilder::SetAffine(const UiAffine& toScreen) {
    projected_ = false;
    toScreen_ = toScreen;
    pixelScale_ = toScreen.UniformScale();
}

// The pointer `project` is kept, so the function must outlive the drawing that uses it. With 2
// pixels per unit and a canvas scale of 1.5, pixelScale becomes 3.
void UiMeshBuilder::SetProjected(const UiAffine& toCanvas, const Matrix4x4& canvasToWorld,
                                 const Projection* project, float pixelsPerUnit) {
    projected_ = true;
    toCanvas_ = toCanvas;
    canvasToWorld_ = canvasToWorld;
    project_ = project;
    pixelScale_ = pixelsPerUnit * toCanvas.UniformScale();
}

bool UiMeshBuilder::axisAligned() const {
    return !projected_ && toScreen_.IsAxisAligned();
}

void UiMeshBuilder::SetClip(bool clip, const Rect& clipRect) {
    clip_ = clip;
    clipRect_ = clip ? clipRect : Rect{};
}

bool UiMeshBuilder::Map(Vector2 p, Vector2& out) const {
    if (!projected_) {
        out = toScreen_.Apply(p);
        return true;
    }
    // A null pointer and an empty function both mean that nothing can be projected, so the shape
    // is dropped.
    if (!project_ || !*project_) return false;
    const Vector2 c = toCanvas_.Apply(p);
    Vector3 screen;
    if (!(*project_)(canvasToWorld_.MultiplyPoint3x4({c.x, c.y, 0.0f}), screen)) return false;
    out = {screen.x, screen.y};
    return true;
}

void UiMeshBuilder::Touch(std::uint32_t indexCount) {
    auto& commands = list_.commands;
    // The clip rectangle is compared only while clipping is on.
    const bool same = !commands.empty() && commands.back().clip == clip_ &&
                      (!clip_ || commands.back().clipRect == clipRect_) &&
                      commands.back().textureId == UiAtlas::kTextureId;
    if (!same) {
        UiDrawList::Command c;
        c.textureId = UiAtlas::kTextureId;
        // Relies on the indices being appended already: with 18 in the list and a count of 6, the
        // command starts at 12.
        c.firstIndex = static_cast<std::uint32_t>(list_.indices.size() - indexCount);
        c.clip = clip_;
        c.clipRect = clipRect_;
        commands.push_back(c);
    }
    commands.back().indexCount += indexCount;
}

void UiMeshBuilder::Vertex(Vector2 screen, Vector2 uv, const std::uint8_t rgba[4]) {
    list_.vertices.push_back({screen.x, screen.y, uv.x, uv.y, rgba[0], rgba[1], rgba[2], rgba[3]});
}

void UiMeshBuilder::Quad(const Rect& rect, const Rect& uv, const Color& color) {
    if (color.a <= 0.0f || rect.width == 0 || rect.height == 0) return;
    // Corners: top-left, top-right, bottom-right, bottom-left (frame +y up; atlas y down).
    const Vector2 frame[4] = {{rect.xMin(), rect.yMax()},
                              {rect.xMax(), rect.yMax()},
                              {rect.xMax(), rect.yMin()},
                              {rect.xMin(), rect.yMin()}};
    const Vector2 tex[4] = {
        {uv.xMin(), uv.yMin()}, {uv.xMax(), uv.yMin()}, {uv.xMax(), uv.yMax()}, {uv.xMin(), uv.yMax()}};
    Vector2 screen[4];
    // All corners are mapped before anything is written, so a quad with one unmappable corner
    // leaves the list untouched.
    for (int i = 0; i < 4; ++i)
        if (!Map(frame[i], screen[i])) return;
    const std::uint8_t rgba[4] = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    const auto base = static_cast<std::uint32_t>(list_.vertices.size());
    for (int i = 0; i < 4; ++i)
        Vertex(screen[i], tex[i], rgba);
    // Two triangles sharing the diagonal from top-left to bottom-right.
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
        list_.indices.push_back(base + k);
    Touch(6);
}

void UiMeshBuilder::Solid(const Rect& rect, const Color& color) {
    const Vector2 w = atlas_.whitePixel();
    // The zero-sized uv gives all four corners the same white texel position.
    Quad(rect, Rect{w.x, w.y, 0, 0}, color);
}

void UiMeshBuilder::Fan(const Vector2* points, const Vector2* uvs, int count, const Color& color) {
    if (count < 3 || color.a <= 0.0f) return;
    const std::uint8_t rgba[4] = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    const auto base = static_cast<std::uint32_t>(list_.vertices.size());
    for (int i = 0; i < count; ++i) {
        Vector2 s;
        // Vertices are written while mapping, so a failure cuts the list back to its old length;
        // no indices exist yet.
        if (!Map(points[i], s)) {
            list_.vertices.resize(base);
            return;
        }
        Vertex(s, uvs[i], rgba);
    }
    // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4, which are the (5 - 2) * 3 = 9 indices
    // passed to Touch.
    for (int i = 1; i + 1 < count; ++i) {
        list_.indices.push_back(base);
        list_.indices.push_back(base + static_cast<std::uint32_t>(i));
        list_.indices.push_back(base + static_cast<std::uint32_t>(i + 1));
    }
    Touch(static_cast<std::uint32_t>((count - 2) * 3));
}

// Call it once per list: a second call would divide the coordinates again.
void UiMeshBuilder::Finish() {
    const float w = static_cast<float>(atlas_.width()), h = static_cast<float>(atlas_.height());
    for (auto& v : list_.vertices) {
        v.u /= w;
        v.v /= h;
    }
    if (!list_.commands.empty()) list_.textures.push_back(&atlas_.texture());
}

}  // namespace pb
