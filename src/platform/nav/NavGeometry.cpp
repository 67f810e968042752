/*
 * Turns NavMeshSource components into one world-space triangle soup and fingerprints it. Add
 * checks a source, transforms its points, appends them to the shared vertex list and files the
 * triangles under walkable or obstacle; a box obstacle also leaves a footprint to carve. A
 * rejected source leaves the lists unchanged. Hash then covers the gathered data and the build
 * settings, so it is meant to be called after the last Add, and the order in which sources were
 * added affects it.
 */
#include "platform/nav/NavGeometryInternal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshSource.h"

namespace pb {

namespace {

// Bump when the build pipeline changes in a way that changes its output for equal inputs.
constexpr std::uint64_t kBuildVersion = 1;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void Skip(const NavMeshSource& source, const std::string& why) {
    Log::Warning("nav mesh: NavMeshSource on " + source.gameObject()->Path() + " skipped: " + why);
}

// Whether the Transform mirrors (an odd number of negative scales), which flips triangle facing.
bool Mirrors(const Transform& t) {
    // The sign of the triple product of the transformed axes tells handedness: scale (-1, 1, 1)
    // makes it negative, (-1, -1, 1) positive again. A zero scale gives 0 and counts as not
    // mirrored.
    const Vector3 x = t.TransformVector(Vector3::right);
    const Vector3 y = t.TransformVector(Vector3::up);
    const Vector3 z = t.TransformVector(Vector3::forward);
    return Vector3::Dot(Vector3::Cross(x, y), z) < 0.0f;
}

// Convex hull of points in the x-z plane (monotone chain); the order of the result does not
// matter to the carve, which only tests whether a cell lies inside.
std::vector<Vector3> HullXZ(std::vector<Vector3> p) {
    // The chain needs its points ordered by x, then z. There must be at least one point, because
    // p.size() - 1 below is unsigned.
    std::sort(p.begin(), p.end(),
              [](const Vector3& a, const Vector3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    auto cross = [](const Vector3& o, const Vector3& a, const Vector3& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    // Each of the two passes can add up to p.size() points, hence double the room.
    std::vector<Vector3> hull(p.size() * 2);
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // Popping on zero as well drops duplicates and points in line: of (0,0), (1,0), (2,0) the
        // middle one goes.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0.0f)
            --k;
        hull[k++] = p[i];
    }
    // The way back along the other side; t stops it from popping points of the finished first
    // chain.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0.0f)
            --k;
        hull[k++] = p[i - 1];
    }
    // The second pass ends on the starting point again, so the last entry is a repeat.
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

}  // namespace

bool NavGeometry::Add(const NavMeshSource& source) {
    const bool obstacle = source.area == "obstacle";
    if (!obstacle && source.area != "walkable") {
        Skip(source, "area \"" + source.area + "\" is neither \"walkable\" nor \"obstacle\"");
        return false;
    }
    const Transform& t = source.gameObject()->transform();
    std::vector<int>& tris = obstacle ? obstacleTriangles : walkableTriangles;
    // Index of this source's first vertex in the shared list; local indices are shifted by it.
    // After one box (24 floats) the next source starts at 8.
    const int base = static_cast<int>(vertices.size() / 3);
    auto push = [&](const Vector3& v) {
        vertices.push_back(v.x);
        vertices.push_back(v.y);
        vertices.push_back(v.z);
    };

    if (source.shape == "box") {
        const Vector3 s = source.size;
        if (!Finite(s) || !Finite(source.center) || !(s.x > 0.0f && s.y > 0.0f && s.z > 0.0f)) {
            Skip(source, "box size must be above zero on every axis and center finite");
            return false;
        }
        // Corners are gathered and checked before anything is pushed, so a box rejected halfway
        // adds no vertices.
        std::array<Vector3, 8> corners;
        for (int i = 0; i < 8; ++i) {
            // The bits of i choose the side on each axis: i = 5 is +x, -y, +z, which for size 2
            // around the origin is (1, -1, 1).
            const Vector3 local{source.center.x + s.x * ((i & 1) ? 0.5f : -0.5f),
                                source.center.y + s.y * ((i & 2) ? 0.5f : -0.5f),
                                source.center.z + s.z * ((i & 4) ? 0.5f : -0.5f)};
            corners[i] = t.TransformPoint(local);
            if (!Finite(corners[i])) {
                Skip(source, "its Transform gives points that are not finite");
                return false;
            }
        }
        for (const Vector3& c : corners)
            push(c);
        // Each face as a quad q0 q1 q2 q3 with Cross(q1 - q0, q3 - q0) along the outward normal
        // in the box's own frame; corner index bits: 1 = +x, 2 = +y, 4 = +z.
        static constexpr int kFaces[6][4] = {
            {1, 3, 7, 5},  // +x: u = +y, v = +z
            {0, 4, 6, 2},  // -x: u = +z, v = +y
            {2, 6, 7, 3},  // +y: u = +z, v = +x
            {0, 1, 5, 4},  // -y: u = +x, v = +z
            {4, 5, 7, 6},  // +z: u = +x, v = +y
            {0, 2, 3, 1},  // -z: u = +y, v = +x
        };
        const bool flip = Mirrors(t);
        for (const auto& f : kFaces) {
            // Splits the quad along q0-q2. The +y face gives (2, 6, 7) and (2, 7, 3); when
            // mirrored, the last two indices swap to (2, 7, 6) and (2, 3, 7), so the faces still
            // point outward.
            const int a[6] = {f[0], f[1], f[2], f[0], f[2], f[3]};
            for (int i = 0; i < 6; i += 3) {
                tris.push_back(base + a[i]);
                tris.push_back(base + (flip ? a[i + 2] : a[i + 1]));
                tris.push_back(base + (flip ? a[i + 1] : a[i + 2]));
            }
        }
        if (obstacle) {
            // The height range spans all eight corners, so a tilted box is carved as an upright
            // prism that encloses it.
            Carve carve;
            carve.minY = corners[0].y;
            carve.maxY = corners[0].y;
            for (const Vector3& c : corners) {
                carve.minY = std::min(carve.minY, c.y);
                carve.maxY = std::max(carve.maxY, c.y);
            }
            // An unrotated box projects its eight corners onto four points, each twice; the hull
            // keeps four, which makes 12 floats.
            for (const Vector3& h : HullXZ({corners.begin(), corners.end()})) {
                carve.footprint.push_back(h.x);
                carve.footprint.push_back(carve.minY);
                carve.footprint.push_back(h.z);
            }
            // Nine floats are three points. A box flattened by its Transform to a line seen from
            // above has no area to cut, but its triangles stay.
            if (carve.footprint.size() >= 9) carves.push_back(std::move(carve));
        }
    } else if (source.shape == "mesh") {
        const auto& v = source.vertices();
        const auto& idx = source.indices();
        if (idx.empty()) {
            Skip(source, "shape \"mesh\" but no triangles were set (SetTriangles)");
            return false;
        }
        for (const Vector3& p : v) {
            const Vector3 w = t.TransformPoint(p);
            if (!Finite(w)) {
                // Takes back the vertices already pushed; no triangles have been added yet, so the
                // lists are as they were before the call.
                vertices.resize(static_cast<std::size_t>(base) * 3);
                Skip(source, "its Transform gives points that are not finite");
                return false;
            }
            push(w);
        }
        const bool flip = Mirrors(t);
        // Leftover indices that do not fill a triangle are ignored: seven indices give two
        // triangles. Mesh obstacles get no carve, only triangles.
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            tris.push_back(base + idx[i]);
            tris.push_back(base + (flip ? idx[i + 2] : idx[i + 1]));
            tris.push_back(base + (flip ? idx[i + 1] : idx[i + 2]));
        }
    } else {
        Skip(source, "shape \"" + source.shape + "\" is neither \"box\" nor \"mesh\"");
        return false;
    }
    // Reached only by accepted sources; each rejection returns earlier.
    ++sources;
    return true;
}

std::uint64_t NavGeometry::Hash(const NavMeshSettings& s) const {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a, 64 bits
    auto bytes = [&h](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    auto value = [&bytes](const auto& x) { bytes(&x, sizeof(x)); };
    auto list = [&](const auto& v) {
        // The length goes in first so that neighbouring lists cannot run together: the same
        // triangle moved from walkable to obstacle would otherwise feed identical bytes.
        value(v.size());
        if (!v.empty()) bytes(v.data(), v.size() * sizeof(v[0]));
    };
    value(kBuildVersion);
    // Only these six settings count towards the hash; changing another, such as diskCacheMinMs,
    // leaves it the same. A setting that starts to shape the mesh has to be added here.
    const float settings[] = {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight};
    bytes(settings, sizeof(settings));
    list(vertices);
    list(walkableTriangles);
    list(obstacleTriangles);
    value(carves.size());
    // Hashed field by field, because the raw bytes of a Carve would include its vector's pointers.
    for (const Carve& c : carves) {
        list(c.footprint);
        value(c.minY);
        value(c.maxY);
    }
    return h;
}

}  // namespace pb
