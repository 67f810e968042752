#pragma once
// Platform-internal: the graphics-API half of the renderer. Only src/platform/render includes it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderQueue.h"

namespace pb {

struct UiDrawList;
struct UiTexture;

/// Draws RenderQueues and UI draw lists with OpenGL 3.3 core or OpenGL ES 3.0 (whichever the
/// current context is). Needs the context current for its whole life: Init, every draw, and
/// the destructor (which frees its GL objects).
class GlRenderer {
  public:
    /// Per-frame counts of the last draws.
    struct Counters {
        int drawCalls = 0;
        int triangles = 0;
    };

    /// Nothing is made until Init.
    GlRenderer() = default;
    /// Frees its GL objects (the context must be current) unless abandoned.
    ~GlRenderer();
    /// Not copyable: it owns GL objects.
    GlRenderer(const GlRenderer&) = delete;
    /// Not copyable.
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Compiles the shaders and makes the buffers; false with `error` when that fails.
    bool Init(std::string& error);
    /// Whether Init succeeded.
    bool ready() const { return ready_; }
    /// True on an OpenGL ES context.
    bool gles() const { return gles_; }

    /// Starts a frame of `width` × `height` pixels; with `clear` it fills colour and depth (leave
    /// it out when the first camera clears anyway: clearing is not free on a software rasteriser).
    void BeginFrame(int width, int height, bool clear, const Color& color = Color::black);
    /// Draws one camera's view: its own clear, opaque meshes, sky, shadows, transparent things.
    void DrawQueue(const RenderQueue& queue);
    /// Translucent triangles (world space, three corners each) over the view, with their edges.
    void DrawDebugTriangles(const RenderQueue& queue, const std::vector<Vector3>& triangles);
    /// The user interface over everything (no depth, alpha blending, scissored commands).
    void DrawUi(const UiDrawList& list);
    /// Reads the back buffer: RGBA8, top row first, alpha forced opaque.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
    /// Waits until the GPU has finished everything submitted (benchmarks).
    void Finish();
    /// Forgets the GL objects without freeing them (the context is gone; it took them along).
    void Abandon() { abandoned_ = true; }

    /// Counts since the last BeginFrame.
    const Counters& counters() const { return counters_; }

  private:
    struct Program {
        unsigned id = 0;
        std::map<std::string, int> uniforms;
        int Uniform(const char* name);
    };
    struct Batch {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };
    struct UiTextureSlot {
        unsigned texture = 0;
        unsigned version = 0;
        int width = 0, height = 0;
    };

    bool Build(Program& p, const char* vertex, const char* fragment, const char* name, std::string& error,
               const char* defines = "");
    void SetSceneUniforms(Program& p, const RenderQueue& q);
    void DrawMeshes(const RenderQueue& q, bool transparent);
    void SetMeshUniforms(Program& p, const RenderQueue& q);
    void DrawQuads(Program& program, const RenderQueue& q, const std::vector<RenderQueue::QuadVertex>& quads,
                   bool additive, bool lifted);
    void DrawSky(const RenderQueue& q);
    void EnsureQuadIndices(std::size_t quads);
    unsigned TextureFor(const UiTexture* texture);

    bool ready_ = false;
    bool abandoned_ = false;
    bool gles_ = false;
    int width_ = 1, height_ = 1;
    Program mesh_, meshPointLit_, blob_, particle_, sprite_, sky_, ui_, debug_;
    unsigned meshVao_ = 0, meshVbo_ = 0, meshIbo_ = 0, instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;
    std::vector<Batch> batches_;  ///< per RenderQueue batch index
    unsigned quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;
    std::size_t quadVboCapacity_ = 0, quadIndexQuads_ = 0;
    unsigned emptyVao_ = 0;
    unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    std::size_t uiVboCapacity_ = 0, uiIboCapacity_ = 0;
    unsigned whiteTexture_ = 0;
    std::map<int, UiTextureSlot> uiTextures_;
    bool uiRefused_ = false;  ///< the last UI list was refused (logged once per run of bad lists)
    unsigned debugVao_ = 0, debugVbo_ = 0;
    Counters counters_;
};

}  // namespace pb
