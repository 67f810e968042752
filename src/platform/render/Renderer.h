#pragma once
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorldEntry.h"

namespace pb {

/// Base of everything drawn in the 3D view (MeshRenderer, SpriteRenderer). It holds the
/// material: a shared one at first (renderers with the same authored colours share it), and
/// its own copy from the first call to material() on (copy on write). Switch it off with
/// SetEnabled(false) to hide it. Owned by its GameObject.
class Renderer : public Behaviour {
  public:
    /// Authoring shortcut for scene files and the console: the base colour ("_Color") of this
    /// renderer's material. Changing the field later sets "_Color" on the current material.
    Color color = Color::white;
    /// Authoring shortcut: glow colour ("_EmissionColor"; HDR, values above 1 allowed). A colour
    /// other than black also turns the "_EMISSION" keyword on.
    Color emissionColor = Color::black;
    /// Draws a soft round blob shadow on the ground under the object, sized from its bounds.
    bool castShadows = false;

    /// Leaves the RenderWorld if still listed.
    ~Renderer() override;

    /// This renderer's own material, copied from the shared one on the first call; changes
    /// affect this renderer only. Valid as long as the renderer lives.
    Material& material();
    /// The material currently used for drawing: the own copy once material() was called,
    /// otherwise the shared one. Never copies.
    const Material& sharedMaterial() const;
    /// Draws with `m` (shared with whoever else holds it) and drops any own copy; nullptr goes
    /// back to the authored colours.
    void SetSharedMaterial(std::shared_ptr<const Material> m);
    /// Whether material() has made this renderer's own copy.
    bool hasOwnMaterial() const { return own_ != nullptr; }

    /// Box around what this renderer draws, in its object's local space (metres); false when it
    /// draws nothing.
    virtual bool LocalBounds(Vector3& min, Vector3& max) const;

    /// Joins the RenderWorld (it is drawn from the next frame on).
    void OnEnable() override;
    /// Leaves the RenderWorld.
    void OnDisable() override;

    /// Reflected fields: color, emissionColor, castShadows.
    static void Fields(Reflect<Renderer>& r);

  private:
    friend class RenderWorld;
    /// Carries authored field changes into the material (both calls above run it first).
    void ApplyAuthored() const;

    mutable std::shared_ptr<const Material> shared_;
    std::unique_ptr<Material> own_;
    mutable Color appliedColor_ = Color::white;
    mutable Color appliedEmission_ = Color::black;
    mutable bool applied_ = false;
    RenderWorldEntry renderEntry_;
};

}  // namespace pb
