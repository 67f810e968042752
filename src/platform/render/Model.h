#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/ModelPart.h"

namespace pb {

/// A model made of coloured primitives, read from assets/models/<name>.json:
///
///     { "parts": [ { "name": "body", "shape": "sphere", "p": [0, 0.6, 0], "r": [0, 0, 0],
///                    "s": [0.8, 0.7, 1], "color": "#ffffff", "emission": "#000000" }, … ] }
///
/// "r" is Euler angles in degrees (or a quaternion [x, y, z, w]); "color"/"emission" are
/// "#RRGGBB(AA)" or [r, g, b(, a)]; only "shape" is required. Loaded once and shared (immutable).
class Model {
  public:
    /// What asset fields of this type are called in messages.
    static constexpr const char* kAssetKind = "Model";
    /// Loads assets/models/<name>.json; nullptr with `error` ("models/x.json: parts[2].shape: …").
    static std::shared_ptr<const Model> LoadAsset(const std::string& name, std::string& error);
    /// Parses model JSON text; `file` names it in messages. nullptr with `error` on any problem.
    static std::shared_ptr<const Model> Parse(const std::string& text, const std::string& name,
                                              const std::string& file, std::string& error);

    /// The name it was loaded by ("Chicken").
    const std::string& name() const { return name_; }
    /// Its primitives, in file order.
    const std::vector<ModelPart>& parts() const { return parts_; }
    /// Box around every part in model space (metres).
    const Vector3& boundsMin() const { return boundsMin_; }
    /// The box's largest corner.
    const Vector3& boundsMax() const { return boundsMax_; }

  private:
    std::string name_;
    std::vector<ModelPart> parts_;
    Vector3 boundsMin_, boundsMax_;
};

}  // namespace pb
