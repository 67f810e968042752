#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Rect.h"

namespace pb {

/// A CPU-side texture the UI draws from (the glyph atlas, icon atlas, white pixel). RGBA8,
/// row 0 at the top. `version` changes whenever the pixels change, so the renderer re-uploads.
struct UiTexture {
    int id = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    unsigned version = 0;
};

/// Everything the UI wants drawn this frame, in screen pixels (origin top-left, y down),
/// back to front. Made by the UI system each frame; the renderer draws it over the 3D view
/// with alpha blending and no depth test. Headless builds make it too (tests read it).
struct UiDrawList {
    struct Vertex {
        float x, y;  ///< screen pixels
        float u, v;  ///< texture coordinates 0..1 (v = 0 at the texture's top row)
        std::uint8_t r, g, b, a;
    };
    struct Command {
        int textureId = 0;  ///< a UiTexture id; 0 = the built-in white pixel
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        bool clip = false;  ///< scissor to clipRect (scroll views)
        Rect clipRect;      ///< screen pixels, y down
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  ///< triangles
    std::vector<Command> commands;
    std::vector<const UiTexture*> textures;  ///< every texture the commands use (owned by the UI system)

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        textures.clear();
    }
};

}  // namespace pb
