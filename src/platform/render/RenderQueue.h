#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/PrimitiveShape.h"

namespace pb {

class Camera;
class RenderWorld;

/// What one camera sees this frame, flattened for the graphics API: per primitive mesh a list
/// of instances (placement, normal transform, colours), the blob shadows, sprites and particles
/// as camera-space-ready quads, and the lights and fog. Plain CPU data (no graphics calls), so it
/// is built and tested without a window. Reused frame to frame to keep its allocations.
class RenderQueue {
  public:
    /// One primitive drawn once: 32 floats, the layout of the per-instance vertex data.
    struct MeshInstance {
        float row[3][4];     ///< rows of the object → world affine matrix
        float normal[3][4];  ///< columns of the normal matrix (w unused)
        float color[4];      ///< base colour (lit), alpha used by transparent parts
        float emission[4];   ///< added after lighting (rgb; w unused)
    };
    /// One corner of a flat quad (blob shadow, sprite, particle): 28 bytes.
    struct QuadVertex {
        float x, y, z;  ///< world position, metres
        float u, v;     ///< -1..1 across the quad
        std::uint8_t r, g, b, a;
        float kind;  ///< what the fragment stage draws (see QuadKind)
    };
    /// Pictures quads carry in QuadVertex::kind.
    enum QuadKind : int { kSoftDisc = 0, kBlob = 1, kSpriteBase = 2 };

    /// A point light as drawn.
    struct PointLight {
        Vector3 position;  ///< world, metres
        float range = 0;   ///< metres
        Color color;       ///< times intensity
    };
    /// Point lights lighting one view at most.
    static constexpr int kMaxPointLights = 4;
    /// Detail by size on screen: the radius in pixels from which a part uses detail level 0, 1,
    /// 2 and 3 (PrimitiveMesh levels); smaller ones (a far chicken's eye) are left out.
    static constexpr float kDetailPixels[PrimitiveMesh::kLevels] = {60.0f, 22.0f, 8.0f, 1.2f};

    /// Per primitive shape, detail level, handedness (a mirroring placement turns the faces'
    /// winding round, so those are drawn with the opposite front face) and whether any point light
    /// reaches it (the others are drawn by a cheaper shader): see BatchIndex.
    static constexpr int kBatchCount = kPrimitiveShapeCount * PrimitiveMesh::kLevels * 4;
    std::array<std::vector<MeshInstance>, kBatchCount> opaque;       ///< per batch index
    std::array<std::vector<MeshInstance>, kBatchCount> transparent;  ///< alpha below 1, per batch index
    std::vector<QuadVertex> blobs;                                   ///< four corners per blob
    std::vector<QuadVertex> sprites;                                 ///< sprite quads, back to front
    std::vector<QuadVertex> particles;  ///< alpha-blended particles, back to front
    std::vector<QuadVertex> additive;   ///< additive particles

    Matrix4x4 view, projection, viewProjection;    ///< the camera's (world → view → clip)
    Vector3 cameraPosition;                        ///< world, metres
    Vector3 cameraRight, cameraUp, cameraForward;  ///< the camera's axes in the world

    // Lighting and fog.
    Vector3 sunDirection{0, -1, 0};  ///< the way the sunlight travels (unit)
    Color sunColor = Color::black;   ///< times intensity
    Color ambientSky, ambientGround;
    std::array<PointLight, kMaxPointLights> pointLights{};  ///< the first pointLightCount are used
    int pointLightCount = 0;                                ///< 0..kMaxPointLights
    bool fog = false;                                       ///< fog on
    int fogMode = 0;                                        ///< FogMode as int
    Color fogColor;                                         ///< what far things fade to
    float fogStart = 0, fogEnd = 1, fogDensity = 0;         ///< metres, metres, per metre

    // The sky (when the camera clears to it).
    bool sky = false;                                         ///< draw the gradient sky
    Color skyTop, skyHorizon, skyBottom, skyGlow;             ///< the sky material's colours
    float skyRotation = 0, skyBlend = 0.5f, skyExposure = 1;  ///< degrees, 0..1, factor
    Color clearColor = Color::black;                          ///< what the picture starts as
    bool clearColorBuffer = true;                             ///< false: keep what is there

    // Counts, for statistics and tests.
    int renderersSeen = 0;    ///< live renderers looked at
    int renderersCulled = 0;  ///< of those, outside the view
    int instanceCount = 0;    ///< primitives to draw
    int partsTooSmall = 0;    ///< model parts left out for being below a pixel or so

    /// Empties everything (keeps the allocations).
    void Clear();
    /// Fills the queue with what `camera` sees of `world`.
    void Build(const RenderWorld& world, const Camera& camera);
    /// Number of non-empty mesh instance lists (each one draw call).
    int batchCount() const;

    /// The list index of a primitive mesh, detail level, handedness and point-light reach.
    static int BatchIndex(PrimitiveShape shape, int level, bool mirrored, bool pointLit = false) {
        return ((static_cast<int>(shape) * PrimitiveMesh::kLevels + level) * 2 + (mirrored ? 1 : 0)) * 2 +
               (pointLit ? 1 : 0);
    }
    /// The parts of a list index (BatchIndex the other way).
    static PrimitiveShape BatchShape(int index) {
        return static_cast<PrimitiveShape>(index / (PrimitiveMesh::kLevels * 4));
    }
    /// The detail level of a list index.
    static int BatchLevel(int index) { return (index / 4) % PrimitiveMesh::kLevels; }
    /// Whether a list index holds mirroring placements.
    static bool BatchMirrored(int index) { return (index / 2) % 2 == 1; }
    /// Whether a list index holds instances a point light reaches.
    static bool BatchPointLit(int index) { return index % 2 == 1; }

  private:
    void SortBackToFront(std::vector<QuadVertex>& quads) const;
    void AddQuad(std::vector<QuadVertex>& out, const Vector3& centre, const Vector3& axisX,
                 const Vector3& axisY, const Color& color, float kind);

    mutable std::vector<QuadVertex> scratch_;
};

}  // namespace pb
