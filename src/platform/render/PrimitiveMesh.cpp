/*
 * Generates the triangles of each primitive shape at several detail levels and caches the results.
 * Build walks a shape's surface and hands every flat piece to AddFace, which works out the normal,
 * fixes the winding and appends corners and indices; FinishBounds then measures the finished
 * corners. Because AddFace orients each face away from an inside point, the shape code may list
 * corners in either turning direction, as long as they go round the edge in order. Get is the
 * cached way in and builds a mesh the first time its shape and level are asked for.
 */
#include "platform/render/PrimitiveMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "platform/math/Mathf.h"

namespace pb {

namespace {

// How finely one detail level cuts up the curved shapes and the plane; box corners don't depend on
// it.
struct Detail {
    int segments;    ///< around the y axis
    int rings;       ///< sphere bands from pole to pole
    int capRings;    ///< capsule bands per half sphere
    int planeCells;  ///< plane cells a side (lighting and fog are worked out per corner)
};
// One row per level, finest first. At level 3 a sphere has 4 segments and 2 rings, which makes 8
// triangles. Raising kLevels without adding a row here leaves a zero-filled one, and round shapes
// and planes then come out empty.
constexpr Detail kDetail[PrimitiveMesh::kLevels] = {{8, 6, 3, 8}, {6, 4, 2, 4}, {5, 3, 1, 2}, {4, 2, 1, 1}};

// Angle 0 lies on +z and a quarter turn further is +x.
Vector3 OnCircle(float angle, float radius, float y) {
    return {std::sin(angle) * radius, y, std::cos(angle) * radius};
}

}  // namespace

// Takes the corners by value because it may reverse them. They must go round the edge in order,
// and `inside` must lie off the face's plane, or the side test has no sign to go by.
void PrimitiveMesh::AddFace(std::vector<Vector3> c, const Vector3& inside) {
    if (c.size() < 3) return;
    // Newell's method: the polygon's normal, pointing the way its corners turn (the same way as
    // Cross(b - a, c - a) for a triangle), robust even when the first corners are nearly in line.
    Vector3 n = Vector3::zero;
    Vector3 centre = Vector3::zero;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const Vector3& a = c[i];
        const Vector3& b = c[(i + 1) % c.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
        centre += a;
    }
    centre /= static_cast<float>(c.size());
    n = n.normalized();
    if (n == Vector3::zero) return;  // squashed to a line: nothing to draw
    // A normal pointing towards `inside` means the corners turn the wrong way. Reversing all but
    // the first flips the winding and keeps the same fan apex; the normal is negated to match.
    if (Vector3::Dot(n, centre - inside) < 0) {
        std::reverse(c.begin() + 1, c.end());
        n = -n;
    }
    // Corners are appended afresh for each face and never shared with a neighbour, because each
    // carries its own face's normal.
    const auto first = static_cast<std::uint32_t>(positions.size());
    for (const Vector3& p : c) {
        positions.push_back(p);
        normals.push_back(n);
    }
    // Every triangle starts at the first corner, so n corners give n - 2 triangles: a quad becomes
    // 0-1-2 and 0-2-3. This covers the face correctly only if it is convex.
    for (std::uint32_t i = 1; i + 1 < c.size(); ++i) {
        indices.push_back(first);
        indices.push_back(first + i);
        indices.push_back(first + i + 1);
    }
}

// Starts from a real corner, not from zero, so the box isn't stretched to take in the origin. Must
// run after the last AddFace; an empty mesh keeps the bounds it had.
void PrimitiveMesh::FinishBounds() {
    if (positions.empty()) return;
    boundsMin = boundsMax = positions[0];
    for (const Vector3& p : positions) {
        boundsMin = Vector3::Min(boundsMin, p);
        boundsMax = Vector3::Max(boundsMax, p);
    }
}

// A shape value that matches no case yields a mesh without triangles.
PrimitiveMesh PrimitiveMesh::Build(PrimitiveShape shape, int level) {
    level = Mathf::Clamp(level, 0, kLevels - 1);
    const Detail d = kDetail[level];
    // The angle between neighbouring segments: 8 segments give 45 degrees.
    const float step = 2.0f * Mathf::PI / static_cast<float>(d.segments);
    const Vector3 centre = Vector3::zero;
    PrimitiveMesh m;
    switch (shape) {
        case PrimitiveShape::Box: {
            const float h = 0.5f;
            Vector3 p[8];
            // Bits 0, 1 and 2 of the index choose the positive side on x, y and z, so corner 5 is
            // (0.5, -0.5, 0.5).
            for (int i = 0; i < 8; ++i)
                p[i] = {(i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h};
            m.AddFace({p[0], p[1], p[3], p[2]}, centre);  // z-
            m.AddFace({p[4], p[5], p[7], p[6]}, centre);  // z+
            m.AddFace({p[0], p[1], p[5], p[4]}, centre);  // y-
            m.AddFace({p[2], p[3], p[7], p[6]}, centre);  // y+
            m.AddFace({p[0], p[2], p[6], p[4]}, centre);  // x-
            m.AddFace({p[1], p[3], p[7], p[5]}, centre);  // x+
            break;
        }
        case PrimitiveShape::Plane: {
            const int n = d.planeCells;
            const float cell = 1.0f / static_cast<float>(n);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    const float x0 = -0.5f + cell * static_cast<float>(i),
                                z0 = -0.5f + cell * static_cast<float>(j);
                    const float x1 = x0 + cell, z1 = z0 + cell;
                    // The inside point sits one unit below the cell's middle, so each cell faces
                    // +y. The shape's centre would not do, as it lies in the plane itself.
                    m.AddFace({{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}},
                              Vector3{x0 + cell / 2, -1, z0 + cell / 2});
                }
            break;
        }
        case PrimitiveShape::Sphere:
        case PrimitiveShape::Capsule: {
            // Bands of latitude from the south pole up; the capsule splits the sphere at the
            // equator and moves each half out by 0.5, joining them with a straight band.
            const bool capsule = shape == PrimitiveShape::Capsule;
            const int bands = capsule ? d.capRings * 2 : d.rings;
            const float r = 0.5f;
            // Band 0 is the south pole and `bands` the north pole. For a level 0 capsule with 6
            // bands, band 2 is at latitude -30 degrees: y is -0.25 on the sphere and -0.75 after
            // the shift.
            auto ringPoint = [&](int band, int seg) {
                const float lat =
                    -Mathf::PI / 2 + Mathf::PI * static_cast<float>(band) / static_cast<float>(bands);
                float y = std::sin(lat) * r;
                if (capsule) y += band > bands / 2 ? 0.5f : (band < bands / 2 ? -0.5f : 0.0f);
                return OnCircle(step * static_cast<float>(seg), std::cos(lat) * r, y);
            };
            for (int b = 0; b < bands; ++b) {
                for (int s = 0; s < d.segments; ++s) {
                    // A capsule's equator ring exists twice (one per half): the band between
                    // them is the straight body.
                    auto lower = [&](int seg) {
                        Vector3 p = ringPoint(b, seg);
                        if (capsule && b == bands / 2) p.y = 0.5f;
                        return p;
                    };
                    auto upper = [&](int seg) {
                        Vector3 p = ringPoint(b + 1, seg);
                        if (capsule && b + 1 == bands / 2) p.y = -0.5f;
                        return p;
                    };
                    // At a pole the whole ring shrinks to one point, so the first and last bands
                    // are triangles; a quad there would have two corners in the same place.
                    if (b == 0)
                        m.AddFace({lower(s), upper(s), upper(s + 1)}, centre);
                    else if (b == bands - 1)
                        m.AddFace({lower(s), upper(s), lower(s + 1)}, centre);
                    else
                        m.AddFace({lower(s), upper(s), upper(s + 1), lower(s + 1)}, centre);
                }
                // True for just one band, the last of the lower half, so the body is added once.
                if (capsule && b + 1 == bands / 2) {
                    // The straight body between the two half spheres.
                    for (int s = 0; s < d.segments; ++s) {
                        Vector3 a = OnCircle(step * static_cast<float>(s), r, -0.5f);
                        Vector3 b2 = OnCircle(step * static_cast<float>(s + 1), r, -0.5f);
                        Vector3 c = OnCircle(step * static_cast<float>(s + 1), r, 0.5f);
                        Vector3 e = OnCircle(step * static_cast<float>(s), r, 0.5f);
                        m.AddFace({a, b2, c, e}, centre);
                    }
                }
            }
            break;
        }
        case PrimitiveShape::Cylinder: {
            const float r = 0.5f;
            for (int s = 0; s < d.segments; ++s) {
                const float a0 = step * static_cast<float>(s), a1 = step * static_cast<float>(s + 1);
                m.AddFace({OnCircle(a0, r, -1), OnCircle(a1, r, -1), OnCircle(a1, r, 1), OnCircle(a0, r, 1)},
                          centre);
            }
            // Each cap is a single polygon, so 8 segments need 6 triangles and no centre corner.
            for (float y : {-1.0f, 1.0f}) {
                std::vector<Vector3> cap;
                for (int s = 0; s < d.segments; ++s)
                    cap.push_back(OnCircle(step * static_cast<float>(s), r, y));
                m.AddFace(cap, centre);
            }
            break;
        }
        case PrimitiveShape::Cone: {
            const float r = 0.5f;
            const Vector3 tip{0, 0.5f, 0};
            // The centre of the cone's volume, so every side faces away from it.
            const Vector3 inside{0, -0.25f, 0};
            for (int s = 0; s < d.segments; ++s) {
                const float a0 = step * static_cast<float>(s), a1 = step * static_cast<float>(s + 1);
                m.AddFace({OnCircle(a0, r, -0.5f), OnCircle(a1, r, -0.5f), tip}, inside);
            }
            std::vector<Vector3> base;
            for (int s = 0; s < d.segments; ++s)
                base.push_back(OnCircle(step * static_cast<float>(s), r, -0.5f));
            m.AddFace(base, inside);
            break;
        }
    }
    m.FinishBounds();
    return m;
}

// Slots are grouped by shape, then level: Capsule (2) at level 1 uses slot 2 * 4 + 1 = 9.
// Out-of-range arguments are clamped to the nearest valid slot. Each mesh has its own allocation
// and is never replaced, so returned references stay valid while the cache lives.
const PrimitiveMesh& PrimitiveMesh::Get(PrimitiveShape shape, int level) {
    static std::array<std::unique_ptr<PrimitiveMesh>, kPrimitiveShapeCount * kLevels> cache;
    int s = Mathf::Clamp(static_cast<int>(shape), 0, kPrimitiveShapeCount - 1);
    level = Mathf::Clamp(level, 0, kLevels - 1);
    auto& slot = cache[static_cast<std::size_t>(s * kLevels + level)];
    if (!slot) slot = std::make_unique<PrimitiveMesh>(Build(static_cast<PrimitiveShape>(s), level));
    return *slot;
}

}  // namespace pb
