#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"
#include "platform/math/Color.h"
#include "platform/render/FogMode.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorldEntry.h"

namespace pb {

/// The look of the whole scene: ambient light, fog and the gradient sky. Put one on any object
/// of the scene; when several are live the first enabled one counts. Owned by its GameObject.
///
/// The sky is a material (skybox()) with colours "_TopColor", "_HorizonColor", "_BottomColor",
/// "_GlowColor" and floats "_Rotation" (degrees about the vertical axis: where the glow sits,
/// measured from +z towards +x), "_Blend" (0..1: how far the horizon colour reaches up and
/// down; 0 a sharp band, 1 a soft gradient over the whole sky) and "_Exposure" (brightness
/// factor). The sky* fields below fill it; changing a field later sets that entry again.
class RenderSettings : public Behaviour {
  public:
    Color ambientColor = Color{0.55f, 0.6f, 0.7f, 1.0f};         ///< light from above on every surface
    Color ambientGroundColor = Color{0.35f, 0.32f, 0.3f, 1.0f};  ///< light from below
    bool fog = true;                                             ///< fog on or off
    Color fogColor = Color{0.75f, 0.85f, 0.95f, 1.0f};           ///< what far things fade to
    FogMode fogMode = FogMode::Linear;                           ///< how it thickens
    float fogStartDistance = 20.0f;                              ///< metres (linear fog)
    float fogEndDistance = 120.0f;                               ///< metres (linear fog)
    float fogDensity = 0.01f;                                    ///< per metre (exponential fogs)
    float groundHeight = 0.0f;                                   ///< world y where renderer blob shadows lie
    float shadowOpacity = 0.4f;                                  ///< darkness of renderer blob shadows, 0..1

    Color skyTopColor = Color{0.25f, 0.55f, 0.95f, 1.0f};     ///< "_TopColor": straight up
    Color skyHorizonColor = Color{0.75f, 0.88f, 1.0f, 1.0f};  ///< "_HorizonColor"
    Color skyBottomColor = Color{0.55f, 0.65f, 0.75f, 1.0f};  ///< "_BottomColor": straight down
    Color skyGlowColor = Color{1.0f, 0.95f, 0.8f, 0.0f};      ///< alpha = strength
    float skyRotation = 0.0f;                                 ///< "_Rotation", degrees
    float skyBlend = 0.5f;                                    ///< "_Blend", 0..1
    float skyExposure = 1.0f;                                 ///< "_Exposure"

    /// Leaves the RenderWorld if still listed.
    ~RenderSettings() override;

    /// The live settings of the current engine's scene; nullptr when the scene has none.
    static RenderSettings* Active();

    /// The sky material (see the class comment); game code may change it (day/night fades).
    Material& skybox();
    /// The sky material, read only.
    const Material& skybox() const;

    /// Joins the RenderWorld (the first one joined counts).
    void OnEnable() override;
    /// Leaves the RenderWorld.
    void OnDisable() override;

    /// Reflected fields: all the public ones above.
    static void Fields(Reflect<RenderSettings>& r);

  private:
    friend class RenderWorld;
    void ApplyAuthored() const;

    struct Authored {
        Color top, horizon, bottom, glow;
        float rotation = 0, blend = 0, exposure = 0;
    };
    mutable Material sky_;
    mutable Authored applied_{};
    mutable bool hasApplied_ = false;
    RenderWorldEntry renderEntry_;
};

}  // namespace pb
