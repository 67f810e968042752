#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderWorldEntry.h"

namespace pb {

/// A soft dark disc on the ground under the object (the cheap shadow of the cartoon look).
/// Renderers with castShadows get one automatically; this component places one by hand (for
/// objects without a renderer, or to size it differently). Owned by its GameObject.
class BlobShadow : public Behaviour {
  public:
    float size = 1.0f;          ///< diameter in metres
    float opacity = 0.45f;      ///< darkness right under the object, 0..1
    Vector3 offset;             ///< from the object's position (world axes), metres
    float groundHeight = 0.0f;  ///< world y of the ground the disc lies on
    float fadeHeight = 6.0f;    ///< metres above the ground at which the disc has faded away

    /// Leaves the RenderWorld if still listed.
    ~BlobShadow() override;
    /// Joins the RenderWorld.
    void OnEnable() override;
    /// Leaves the RenderWorld.
    void OnDisable() override;

    /// Reflected fields: size, opacity, offset, groundHeight, fadeHeight.
    static void Fields(Reflect<BlobShadow>& r);

  private:
    friend class RenderWorld;
    RenderWorldEntry renderEntry_;
};

}  // namespace pb
