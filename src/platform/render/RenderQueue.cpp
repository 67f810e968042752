/*
 * Turns the scene, as one camera sees it, into flat lists: mesh instances grouped into batches,
 * and quads for shadows, sprites and particles. Build empties the previous contents and then works
 * in a fixed order, because later steps read earlier results: camera vectors and frustum first,
 * then scene look and lights, then everything that is culled, lit or turned towards the camera.
 * Layers outside the camera's culling mask are skipped, for lights as well as for visible things.
 * Sprites and ordinary particles are sorted by depth at the very end, once their lists are
 * complete.
 */
#include "platform/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {

namespace {

// Colour channel to byte, rounded to nearest: 0.5 becomes 128. The negated test also sends NaN to
// 0, which a plain `v <= 0` would let through to the cast.
std::uint8_t Byte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

// Columns 0 to 2 are where the matrix sends the local x, y and z axes, scale included.
Vector3 Column(const Matrix4x4& m, int c) {
    return {m(0, c), m(1, c), m(2, c)};
}

/// The six planes of the view volume (x, y, z: inward normal; w: offset), from the combined
/// view-projection matrix.
struct Frustum {
    Vector4 planes[6];
    // A point is in view when its clip x, y and z each lie between -w and w. Each bound is a sum
    // or difference of matrix rows: x >= -w becomes (r3 + r0) · p >= 0.
    explicit Frustum(const Matrix4x4& vp) {
        auto row = [&](int r) { return Vector4{vp(r, 0), vp(r, 1), vp(r, 2), vp(r, 3)}; };
        const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        for (Vector4& p : planes) {
            // With unit normals the plane equation gives a true distance, which SphereVisible can
            // compare with a radius.
            const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            if (len > 0) p = p * (1.0f / len);
        }
    }
    // Rejects a ball only when it lies wholly behind one plane: 0.4 behind with radius 0.5 still
    // counts as visible. Near the volume's edges it may keep a ball that is just outside, but it
    // drops none that reaches in.
    bool SphereVisible(const Vector3& c, float r) const {
        for (const Vector4& p : planes)
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return false;
        return true;
    }
};

// The triple product is the determinant of the 3×3 part. A scale of (-1, 1, 1) gives a negative
// one and turns clockwise triangles anticlockwise, so such instances go into separate batches;
// (-1, -1, 1) is only a rotation and doesn't count.
bool Mirrors(const Matrix4x4& m) {
    return Vector3::Dot(Column(m, 0), Vector3::Cross(Column(m, 1), Column(m, 2))) < 0;
}

// Stores the top three rows of the matrix; the fourth is left out, as it is 0, 0, 0, 1 for a
// placement matrix.
void FillInstance(RenderQueue::MeshInstance& out, const Matrix4x4& m, const Color& color,
                  const Color& emission) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            out.row[r][c] = m(r, c);
    // Normals go through the inverse transpose of the 3×3 part, which is its cofactor matrix
    // over the determinant; the shader normalises, so only the determinant's sign matters.
    const Vector3 a = Column(m, 0), b = Column(m, 1), c = Column(m, 2);
    // The cross products are the columns of the cofactor matrix. For scale (2, 1, 1) they have
    // lengths 1, 2 and 2, the same proportions as the inverse scale 0.5, 1, 1. Nothing is divided,
    // so a part flattened to zero thickness still gives finite numbers.
    Vector3 n0 = Vector3::Cross(b, c), n1 = Vector3::Cross(c, a), n2 = Vector3::Cross(a, b);
    if (Vector3::Dot(a, n0) < 0) {
        n0 = -n0;
        n1 = -n1;
        n2 = -n2;
    }
    // `normal[i]` holds column i, whereas `row[r]` above holds a matrix row.
    const Vector3 cols[3] = {n0, n1, n2};
    for (int i = 0; i < 3; ++i) {
        out.normal[i][0] = cols[i].x;
        out.normal[i][1] = cols[i].y;
        out.normal[i][2] = cols[i].z;
        out.normal[i][3] = 0;
    }
    out.color[0] = color.r;
    out.color[1] = color.g;
    out.color[2] = color.b;
    out.color[3] = color.a;
    out.emission[0] = emission.r;
    out.emission[1] = emission.g;
    out.emission[2] = emission.b;
    out.emission[3] = 0;
}

/// Rough radius of a placed primitive, from its matrix (unit shapes; capsule and cylinder are 2 tall).
float PartRadius(const Matrix4x4& m, PrimitiveShape shape) {
    const float tall = shape == PrimitiveShape::Capsule || shape == PrimitiveShape::Cylinder ? 2.0f : 1.0f;
    // Half the longest scaled axis: a cylinder scaled (1, 3, 1) gives 0.5 * 6 = 3. This is not an
    // enclosing radius, since a unit box's corners lie about 0.87 from its centre, so it suits
    // choosing detail but not frustum culling.
    return 0.5f *
           std::max({Column(m, 0).magnitude(), Column(m, 1).magnitude() * tall, Column(m, 2).magnitude()});
}

// Goes by the strongest colour channel, so pure red and white of equal intensity rank the same.
// Negative intensity counts as none.
float LightStrength(const Light& l) {
    return std::max(0.0f, l.intensity) * std::max({l.color.r, l.color.g, l.color.b});
}

}  // namespace

// Build only appends, so anything left here would be drawn again. Values such as the fog
// distances, sky colours and sun direction are not reset; they mean something only while `fog` or
// `sky` is set or the sun colour isn't black.
void RenderQueue::Clear() {
    for (auto& list : opaque)
        list.clear();
    for (auto& list : transparent)
        list.clear();
    blobs.clear();
    sprites.clear();
    particles.clear();
    additive.clear();
    pointLightCount = 0;
    renderersSeen = renderersCulled = instanceCount = partsTooSmall = 0;
    sky = false;
    fog = false;
}

// Each non-empty mesh list counts as one batch, however many instances it holds; quads are not
// included.
int RenderQueue::batchCount() const {
    int n = 0;
    for (auto& list : opaque)
        n += list.empty() ? 0 : 1;
    for (auto& list : transparent)
        n += list.empty() ? 0 : 1;
    return n;
}

// Sorts whole quads, farthest first, by the depth of their middle along the view direction: depths
// 2, 9, 5 come out as 9, 5, 2. Relies on AddQuad's layout of four vertices per quad, with vertices
// 0 and 2 at opposite corners.
void RenderQueue::SortBackToFront(std::vector<QuadVertex>& quads) const {
    const std::size_t count = quads.size() / 4;
    if (count < 2) return;
    std::vector<std::pair<float, std::uint32_t>> order(count);
    for (std::size_t q = 0; q < count; ++q) {
        const QuadVertex& a = quads[q * 4];
        const QuadVertex& c = quads[q * 4 + 2];
        const Vector3 mid{(a.x + c.x) * 0.5f, (a.y + c.y) * 0.5f, (a.z + c.z) * 0.5f};
        order[q] = {Vector3::Dot(mid - cameraPosition, cameraForward), static_cast<std::uint32_t>(q)};
    }
    // Stable, so quads at equal depth keep the order they were added in.
    std::stable_sort(order.begin(), order.end(), [](auto& x, auto& y) { return x.first > y.first; });
    scratch_.clear();
    scratch_.reserve(quads.size());
    for (auto& [depth, q] : order)
        for (std::size_t i = 0; i < 4; ++i)
            scratch_.push_back(quads[q * 4 + i]);
    // Swapping hands the old buffer to `scratch_`, where the next sort can reuse its memory.
    quads.swap(scratch_);
}

// `ax` and `ay` are half edges, so callers pass half the size. Corners go round the edge from (-1,
// -1), and those same pairs are stored as the position within the quad.
void RenderQueue::AddQuad(std::vector<QuadVertex>& out, const Vector3& c, const Vector3& ax,
                          const Vector3& ay, const Color& color, float kind) {
    const std::uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = c + ax * us[i] + ay * vs[i];
        out.push_back({p.x, p.y, p.z, us[i], vs[i], r, g, b, a, kind});
    }
}

void RenderQueue::Build(const RenderWorld& world, const Camera& camera) {
    Clear();
    const Transform& ct = camera.transform();
    view = camera.worldToCameraMatrix();
    projection = camera.projectionMatrix();
    viewProjection = projection * view;
    cameraPosition = ct.position();
    const Quaternion camRot = ct.rotation();
    cameraRight = camRot * Vector3::right;
    cameraUp = camRot * Vector3::up;
    cameraForward = camRot * Vector3::forward;
    const Frustum frustum(viewProjection);
    const std::uint32_t mask = static_cast<std::uint32_t>(camera.cullingMask);
    // Pixels per metre at one metre's distance, for choosing the detail level.
    const float pixelsPerUnit = projection(1, 1) * 0.5f * static_cast<float>(camera.pixelHeight());
    // Radius 0.5 at 10 m then covers about 47 pixels. The first threshold exceeded wins, so
    // kDetailPixels has to run from large to small; -1 means too small even for the coarsest
    // level. The distance floor avoids dividing by zero and gives things level with or behind the
    // camera a huge size, hence full detail.
    auto levelFor = [&](const Matrix4x4& m, float radius) {
        const Vector3 at{m(0, 3), m(1, 3), m(2, 3)};
        const float distance = std::max(1e-3f, Vector3::Dot(at - cameraPosition, cameraForward));
        const float pixels = radius / distance * pixelsPerUnit;
        for (int level = 0; level < PrimitiveMesh::kLevels; ++level)
            if (pixels > kDetailPixels[level]) return level;
        return -1;
    };

    // Scene look.
    const RenderSettings* settings = world.settings();
    // Without RenderSettings: soft ambient light, no fog, no sky (the camera's colour).
    ambientSky = settings ? settings->ambientColor : Color{0.55f, 0.6f, 0.7f, 1.0f};
    ambientGround = settings ? settings->ambientGroundColor : Color{0.35f, 0.32f, 0.3f, 1.0f};
    fog = settings && settings->fog;
    if (fog) {
        fogMode = static_cast<int>(settings->fogMode);
        fogColor = settings->fogColor;
        fogStart = settings->fogStartDistance;
        // A start of 50 with an end of 20 gives an end of 50.001, so the fade's span comes out
        // positive instead of -30.
        fogEnd = std::max(settings->fogEndDistance, settings->fogStartDistance + 1e-3f);
        fogDensity = std::max(0.0f, settings->fogDensity);
    }
    clearColorBuffer = camera.clearFlags != CameraClearFlags::DepthOnly;
    clearColor = camera.backgroundColor;
    // Skybox clearing without RenderSettings has no material to read, so `sky` stays false and the
    // camera's background colour is used.
    if (camera.clearFlags == CameraClearFlags::Skybox && settings) {
        const Material& m = settings->skybox();
        sky = true;
        skyTop = m.GetColor("_TopColor");
        skyHorizon = m.GetColor("_HorizonColor");
        skyBottom = m.GetColor("_BottomColor");
        skyGlow = m.GetColor("_GlowColor");
        skyRotation = m.GetFloat("_Rotation", 0.0f);
        skyBlend = std::clamp(m.GetFloat("_Blend", 0.5f), 0.0f, 1.0f);
        skyExposure = std::max(0.0f, m.GetFloat("_Exposure", 1.0f));
        // What the sky is below its horizon band; the sky pass leaves those rows to the clear.
        clearColor = skyBottom * skyExposure;
    }

    // Lights: the brightest sun, and the point lights nearest to the view.
    const Light* sun = nullptr;
    std::vector<std::pair<float, const Light*>> points;
    for (const Light* l : world.lights()) {
        if (!(mask & Layers::Bit(l->gameObject()->layer))) continue;
        if (l->type == LightType::Directional) {
            // Strictly greater, so the first of equally strong suns is kept.
            if (!sun || LightStrength(*l) > LightStrength(*sun)) sun = l;
        } else if (l->range > 0 && LightStrength(*l) > 0) {
            const Vector3 p = l->transform().position();
            if (!frustum.SphereVisible(p, l->range)) continue;
            // The score is the distance to the edge of the light's reach, not to the light. At 12
            // m with range 10 it is 2, which beats 4 for a light at 5 m with range 1; it is
            // negative when the camera stands within range.
            points.push_back({(p - cameraPosition).magnitude() - l->range, l});
        }
    }
    // Black stands for no sun, in which case the direction isn't updated.
    sunColor = Color::black;
    if (sun) {
        sunDirection = sun->transform().forward().normalized();
        sunColor = sun->color * std::max(0.0f, sun->intensity);
    }
    std::stable_sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [score, l] : points) {
        // The list is sorted by now, so reaching the limit drops the lights whose reach ends
        // farthest from the camera.
        if (pointLightCount == kMaxPointLights) break;
        pointLights[static_cast<std::size_t>(pointLightCount++)] = {l->transform().position(), l->range,
                                                                    l->color * std::max(0.0f, l->intensity)};
    }

    // Whether a ball (centre, radius) is within reach of any chosen point light.
    auto pointLit = [&](const Vector3& at, float radius) {
        for (int i = 0; i < pointLightCount; ++i) {
            const PointLight& l = pointLights[static_cast<std::size_t>(i)];
            // Two balls touch when their centres are closer than the sum of their radii; comparing
            // squares saves the root.
            const float reach = l.range + radius;
            if ((l.position - at).sqrMagnitude() < reach * reach) return true;
        }
        return false;
    };

    const float groundY = settings ? settings->groundHeight : 0.0f;
    const float shadowOpacity = std::clamp(settings ? settings->shadowOpacity : 0.4f, 0.0f, 1.0f);
    // `at` is the bottom of whatever casts the shadow. With opacity 0.4, height 3 and fade height
    // 6, the fade is 0.5, the alpha 0.2 and the radius 15 % larger, so shadows grow fainter and
    // wider with height. A fade height of zero or less turns fading off, and a caster more than
    // 0.5 below the ground gets no shadow.
    auto addBlob = [&](const Vector3& at, float diameter, float opacity, float ground, float fadeHeight) {
        const float height = at.y - ground;
        if (height < -0.5f || diameter <= 0) return;
        const float fade = fadeHeight > 0 ? std::clamp(1.0f - height / fadeHeight, 0.0f, 1.0f) : 1.0f;
        const float a = opacity * fade;
        // About one step of an 8-bit alpha; anything fainter would barely show.
        if (a <= 0.004f) return;
        // Lifted slightly so the quad doesn't share a plane with ground at that height and flicker
        // against it.
        const Vector3 centre{at.x, ground + 0.02f, at.z};
        const float r = diameter * 0.5f * (1.0f + 0.3f * (1.0f - fade));
        if (!frustum.SphereVisible(centre, r)) return;
        AddQuad(blobs, centre, {r, 0, 0}, {0, 0, r}, Color{0, 0, 0, a}, kBlob);
    };

    // Renderers.
    for (const Renderer* r : world.renderers()) {
        // Counted before the layer and bounds checks, so seen minus culled is not the number
        // drawn.
        ++renderersSeen;
        const GameObject* go = r->gameObject();
        if (!(mask & Layers::Bit(go->layer))) continue;
        Vector3 bmin, bmax;
        if (!r->LocalBounds(bmin, bmax)) continue;
        const Matrix4x4& m = go->transform().localToWorldMatrix();
        const Vector3 localCentre = (bmin + bmax) * 0.5f;
        const Vector3 half = (bmax - bmin) * 0.5f;
        // World half extents of the box (each world axis sums the absolute matrix row).
        const Vector3 ext{
            std::fabs(m(0, 0)) * half.x + std::fabs(m(0, 1)) * half.y + std::fabs(m(0, 2)) * half.z,
            std::fabs(m(1, 0)) * half.x + std::fabs(m(1, 1)) * half.y + std::fabs(m(1, 2)) * half.z,
            std::fabs(m(2, 0)) * half.x + std::fabs(m(2, 1)) * half.y + std::fabs(m(2, 2)) * half.z};
        const Vector3 centre = m.MultiplyPoint3x4(localCentre);
        // Comes before the frustum test because a shadow can be in view while its caster is not;
        // addBlob tests the shadow itself. A 1 m cube has half extents of 0.5 and gets a shadow
        // 1.1 across.
        if (r->castShadows)
            addBlob({centre.x, centre.y - ext.y, centre.z}, 2.2f * std::max(ext.x, ext.z), shadowOpacity,
                    groundY, 6.0f);
        // The length of the half extents is the radius of a ball around the whole box.
        if (!frustum.SphereVisible(centre, ext.magnitude())) {
            ++renderersCulled;
            continue;
        }
        const Material& mat = r->sharedMaterial();
        const Color base = mat.color();
        const Color glow = mat.shownEmission();

        if (auto* mr = dynamic_cast<const MeshRenderer*>(r)) {
            // One coarse test for the whole object; when it fails, the test for each part is
            // skipped.
            const bool objectLit = pointLit(centre, ext.magnitude());
            auto& lists = base.a < 0.999f ? transparent : opaque;
            if (mr->model) {
                for (const ModelPart& part : mr->model->parts()) {
                    const Color c = part.color * base;
                    const Matrix4x4 pm = m * part.local;
                    const float radius = PartRadius(pm, part.shape);
                    const int level = levelFor(pm, radius);
                    if (level < 0) {
                        ++partsTooSmall;
                        continue;
                    }
                    const bool lit = objectLit && pointLit(Vector3{pm(0, 3), pm(1, 3), pm(2, 3)}, radius);
                    // A see-through part goes to the transparent lists even if the object's own
                    // colour is opaque, and a see-through object takes all its parts there. Shape,
                    // level, mirroring and lighting then pick the batch.
                    auto& list = (c.a < 0.999f ? transparent : lists)[static_cast<std::size_t>(
                        BatchIndex(part.shape, level, Mirrors(pm), lit))];
                    list.emplace_back();
                    FillInstance(list.back(), pm, c, part.emission + glow);
                    ++instanceCount;
                }
            } else {
                PrimitiveShape shape;
                if (!mr->PrimitiveFor(shape)) continue;
                // A lone primitive is never left out for being small (it is all there is).
                const int level = std::max(0, levelFor(m, PartRadius(m, shape)));
                auto& list = lists[static_cast<std::size_t>(BatchIndex(shape, level, Mirrors(m), objectLit))];
                list.emplace_back();
                FillInstance(list.back(), m, base, glow);
                ++instanceCount;
            }
        } else if (auto* sr = dynamic_cast<const SpriteRenderer*>(r)) {
            const Vector3 at = m.MultiplyPoint3x4(Vector3::zero);
            Vector3 ax, ay;
            if (sr->billboard) {
                const Vector3 scale = go->transform().lossyScale();
                // The camera's axes carry no scale, so the object's is applied here, with the sign
                // dropped so that a negative scale doesn't flip the picture.
                ax = cameraRight * (sr->size.x * 0.5f * std::fabs(scale.x));
                ay = cameraUp * (sr->size.y * 0.5f * std::fabs(scale.y));
            } else {
                // The matrix columns already contain rotation and scale, so only the half size is
                // multiplied in.
                ax = Column(m, 0) * (sr->size.x * 0.5f);
                ay = Column(m, 1) * (sr->size.y * 0.5f);
            }
            // Quads have no emission of their own, so the glow is added to the colour; Byte later
            // caps each channel at 255. Alpha is unaffected.
            Color c = base + Color{glow.r, glow.g, glow.b, 0};
            AddQuad(sprites, at, ax, ay, c, static_cast<float>(kSpriteBase + static_cast<int>(sr->shape)));
        }
    }

    // Hand-placed blob shadows.
    for (const BlobShadow* b : world.blobShadows()) {
        if (!(mask & Layers::Bit(b->gameObject()->layer))) continue;
        // These bring their own ground height and fade, independent of RenderSettings.
        addBlob(b->transform().position() + b->offset, b->size, std::clamp(b->opacity, 0.0f, 1.0f),
                b->groundHeight, b->fadeHeight);
    }

    // Particles, as camera-facing discs.
    for (const ParticleSystem* ps : world.particleSystems()) {
        if (!(mask & Layers::Bit(ps->gameObject()->layer)) || ps->particles().empty()) continue;
        auto& out = ps->additive ? additive : particles;
        for (const Particle& p : ps->particles()) {
            const float half = ps->SizeOf(p) * 0.5f;
            if (half <= 0) continue;
            const Vector3 at = ps->WorldPosition(p);
            // The quad's corners lie about 1.41 half sizes from its middle, so 1.5 encloses them.
            if (!frustum.SphereVisible(at, half * 1.5f)) continue;
            AddQuad(out, at, cameraRight * half, cameraUp * half, ps->ColorOf(p), kSoftDisc);
        }
    }

    // Blended quads back to front, so nearer ones cover farther ones.
    SortBackToFront(sprites);
    // Each list is ordered only within itself. Additive particles stay as added, because a sum of
    // light is the same in any order.
    SortBackToFront(particles);
}

}  // namespace pb
