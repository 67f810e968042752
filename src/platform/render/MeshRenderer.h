#pragma once
#include <string>

#include "platform/core/AssetRef.h"
#include "platform/render/Model.h"
#include "platform/render/PrimitiveShape.h"
#include "platform/render/Renderer.h"

namespace pb {

/// Draws a model (assets/models/<name>.json) or, when no model is set, one primitive shape,
/// lit by the scene's lights and tinted by the material's base colour.
class MeshRenderer : public Renderer {
  public:
    /// The model drawn; when empty, `mesh` is drawn instead.
    AssetRef<Model> model;
    /// A single primitive ("box", "sphere", "capsule", "cylinder", "cone", "plane") used when
    /// `model` is empty; an unknown name draws nothing (and is logged once).
    std::string mesh = "box";

    /// The primitive `mesh` names; false when `model` is set or the name is unknown.
    bool PrimitiveFor(PrimitiveShape& shape) const;
    /// The model's box, or the primitive's.
    bool LocalBounds(Vector3& min, Vector3& max) const override;

    /// Reflected fields: the Renderer ones, model, mesh.
    static void Fields(Reflect<MeshRenderer>& r);

  private:
    mutable std::string loggedBadMesh_;
};

}  // namespace pb
