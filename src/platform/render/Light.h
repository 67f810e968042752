#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"
#include "platform/math/Color.h"
#include "platform/render/RenderWorldEntry.h"

namespace pb {

/// What kind of light.
enum class LightType : int {
    Directional = 0,  ///< the sun: parallel rays along the object's forward axis, no falloff
    Point = 1,        ///< shines all round from the object's position, fading out at `range`
};

/// A light. The renderer uses the brightest live directional light as the sun and the up to
/// four point lights that light the view most. Owned by its GameObject.
class Light : public Behaviour {
  public:
    /// Reflected as "lightType" ("type" names the component itself in scene files).
    LightType type = LightType::Directional;
    Color color = Color::white;  ///< the light's colour
    float intensity = 1.0f;      ///< multiplies the colour (values above 1 allowed)
    float range = 10.0f;         ///< point lights: metres to where the light has faded to nothing

    /// Leaves the RenderWorld if still listed.
    ~Light() override;
    /// Joins the RenderWorld (it lights the next frame).
    void OnEnable() override;
    /// Leaves the RenderWorld.
    void OnDisable() override;

    /// Reflected fields: lightType, color, intensity, range.
    static void Fields(Reflect<Light>& r);

  private:
    friend class RenderWorld;
    RenderWorldEntry renderEntry_;
};

}  // namespace pb
