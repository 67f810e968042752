/*
 * Turns model JSON into a shared, read-only Model. LoadAsset reads the file and hands its text to
 * Parse, which checks the parts one by one, builds each placement matrix and grows the model's
 * box. A failed check ends the parse with a null result and a message naming the file and, where
 * it applies, the part, so a half-built model is not returned.
 */
#include "platform/render/Model.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/AssetPaths.h"
#include "platform/math/Quaternion.h"
#include "platform/render/PrimitiveMesh.h"

namespace pb {

using nlohmann::json;

namespace {

// Callers must give out room for maxCount floats and use it only when the result is true, since a
// bad element late in the array leaves the earlier ones already written.
bool ReadFloats(const json& j, std::size_t minCount, std::size_t maxCount, float* out, std::size_t& count) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    count = j.size();
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
        // Checked after narrowing to float: 1e300 is a valid JSON number but too large for a
        // float.
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

// Strings go to Color::FromHex; arrays need three or four numbers, and three get alpha 1, so [1,
// 0.5, 0] becomes (1, 0.5, 0, 1). A bad array leaves out as it was.
bool ReadColor(const json& j, Color& out) {
    if (j.is_string()) return Color::FromHex(j.get<std::string>(), out);
    float f[4] = {0, 0, 0, 1};
    std::size_t n = 0;
    if (!ReadFloats(j, 3, 4, f, n)) return false;
    out = {f[0], f[1], f[2], n == 4 ? f[3] : 1.0f};
    return true;
}

}  // namespace

std::shared_ptr<const Model> Model::LoadAsset(const std::string& name, std::string& error) {
    const std::string file = "models/" + name + ".json";
    std::ifstream in(AssetPaths::File(file));
    if (!in) {
        error = "model \"" + name + "\" not found (" + AssetPaths::File(file).string() + ")";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), name, file, error);
}

std::shared_ptr<const Model> Model::Parse(const std::string& text, const std::string& name,
                                          const std::string& file, std::string& error) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        error = file + ": not valid JSON (" + e.what() + ")";
        return nullptr;
    }
    auto parts = root.is_object() ? root.find("parts") : root.end();
    // An empty list is refused as well, so a finished model has at least one part and its box
    // comes from real corners.
    if (!root.is_object() || parts == root.end() || !parts->is_array() || parts->empty()) {
        error = file + ": needs a non-empty \"parts\" list";
        return nullptr;
    }
    auto model = std::make_shared<Model>();
    model->name_ = name;
    bool haveBounds = false;
    for (std::size_t i = 0; i < parts->size(); ++i) {
        const json& p = (*parts)[i];
        const std::string where = file + ": parts[" + std::to_string(i) + "]";
        if (!p.is_object()) {
            error = where + ": must be an object";
            return nullptr;
        }
        // Unknown members are errors, so a misspelling such as "colour" is reported instead of
        // quietly leaving the default in place.
        for (auto it = p.begin(); it != p.end(); ++it) {
            static const char* const kKnown[] = {"name", "shape", "p", "r", "s", "color", "emission"};
            if (std::find(std::begin(kKnown), std::end(kKnown), it.key()) == std::end(kKnown)) {
                error = where + ": unknown member \"" + it.key() + "\"";
                return nullptr;
            }
        }
        ModelPart part;
        if (auto n = p.find("name"); n != p.end() && n->is_string()) part.name = n->get<std::string>();
        auto shape = p.find("shape");
        if (shape == p.end() || !shape->is_string() ||
            !ParsePrimitiveShape(shape->get<std::string>(), part.shape)) {
            error = where + ".shape: needs one of box, sphere, capsule, cylinder, cone, plane";
            return nullptr;
        }
        // Scratch shared by p, r and s. ReadFloats overwrites as many slots as it reports in
        // count, so values left by an earlier member are not picked up.
        float v[4] = {0, 0, 0, 1};
        std::size_t count = 0;
        Vector3 position = Vector3::zero, scale = Vector3::one;
        Quaternion rotation = Quaternion::identity;
        if (auto j = p.find("p"); j != p.end()) {
            if (!ReadFloats(*j, 3, 3, v, count)) {
                error = where + ".p: needs [x, y, z]";
                return nullptr;
            }
            position = {v[0], v[1], v[2]};
        }
        if (auto j = p.find("r"); j != p.end()) {
            if (!ReadFloats(*j, 3, 4, v, count)) {
                error = where + ".r: needs Euler angles [x, y, z] or a quaternion [x, y, z, w]";
                return nullptr;
            }
            // The array length picks the form. Four numbers are normalised because typed values
            // are seldom of exact unit length: [0, 0.7, 0, 0.7] has length of about 0.99.
            rotation = count == 4 ? Quaternion{v[0], v[1], v[2], v[3]}.normalized()
                                  : Quaternion::Euler(v[0], v[1], v[2]);
        }
        if (auto j = p.find("s"); j != p.end()) {
            // One number scales all axes alike: 2 gives (2, 2, 2).
            if (j->is_number()) {
                scale = Vector3::one * j->get<float>();
            } else if (ReadFloats(*j, 3, 3, v, count)) {
                scale = {v[0], v[1], v[2]};
            } else {
                error = where + ".s: needs [x, y, z] or one number";
                return nullptr;
            }
        }
        // ReadColor runs only if the member is present; otherwise the ModelPart default stays,
        // white here and black for emission.
        if (auto j = p.find("color"); j != p.end() && !ReadColor(*j, part.color)) {
            error = where + ".color: needs \"#RRGGBB\" or [r, g, b(, a)]";
            return nullptr;
        }
        if (auto j = p.find("emission"); j != p.end() && !ReadColor(*j, part.emission)) {
            error = where + ".emission: needs \"#RRGGBB\" or [r, g, b(, a)]";
            return nullptr;
        }
        part.local = Matrix4x4::TRS(position, rotation, scale);
        // Bounds: the part's mesh box corners carried into model space.
        const PrimitiveMesh& mesh = PrimitiveMesh::Get(part.shape);
        // Each bit of c picks the low or high side of one axis: c = 5 (binary 101) takes max x,
        // min y, max z. All eight corners are needed because after a rotation any of them may be
        // the outermost.
        for (int c = 0; c < 8; ++c) {
            Vector3 corner{(c & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                           (c & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                           (c & 4) ? mesh.boundsMax.z : mesh.boundsMin.z};
            Vector3 q = part.local.MultiplyPoint3x4(corner);
            // The first corner starts the box; starting from the origin instead would stretch the
            // box of a model that lies away from it.
            if (!haveBounds) {
                model->boundsMin_ = model->boundsMax_ = q;
                haveBounds = true;
            }
            model->boundsMin_ = Vector3::Min(model->boundsMin_, q);
            model->boundsMax_ = Vector3::Max(model->boundsMax_, q);
        }
        model->parts_.push_back(std::move(part));
    }
    return model;
}

}  // namespace pb
