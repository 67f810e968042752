/*
 * Mixes the sun, the ambient light and the top of the sky from two animated levels. Start()
 * records the calm values, and each later blend begins from those records instead of the current
 * light, so repeated blends do not drift. LateUpdate() calls Apply() only when a level has
 * changed, and Apply() also passes the flash level to ShowBolt().
 */
#include "boss/StormSunLight.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

namespace pb {

void StormSunLight::Fields(Reflect<StormSunLight>& r) {
    r.Field("sun", &StormSunLight::sun)
        .Field("look", &StormSunLight::look)
        .Field("duskLevel", &StormSunLight::duskLevel)
        .Field("flashLevel", &StormSunLight::flashLevel)
        .Field("duskColor", &StormSunLight::duskColor)
        .Field("duskIntensity", &StormSunLight::duskIntensity)
        .Field("duskAmbient", &StormSunLight::duskAmbient)
        .Field("duskGroundAmbient", &StormSunLight::duskGroundAmbient)
        .Field("duskSkyTop", &StormSunLight::duskSkyTop)
        .Field("flashColor", &StormSunLight::flashColor)
        .Field("flashIntensity", &StormSunLight::flashIntensity)
        .Field("flashAmbient", &StormSunLight::flashAmbient)
        .Field("flashGroundAmbient", &StormSunLight::flashGroundAmbient)
        .Field("flashSkyTop", &StormSunLight::flashSkyTop)
        .Field("bolts", &StormSunLight::bolts);
}

void StormSunLight::Start() {
    if (!sun) sun = GetComponent<Light>();
    if (!look) look = RenderSettings::Active();
    if (Light* light = sun.get()) {
        calmColor_ = light->color;
        calmIntensity_ = light->intensity;
    }
    if (RenderSettings* settings = look.get()) {
        calmAmbient_ = settings->ambientColor;
        calmGroundAmbient_ = settings->ambientGroundColor;
        calmSkyTop_ = settings->skyTopColor;
    }
    // Until this is set LateUpdate() blends nothing, because the calm values would still be the
    // members' defaults.
    calmTaken_ = true;
    for (auto& bolt : bolts)
        if (GameObject* b = bolt.get()) b->SetActive(false);
    Apply();
}

void StormSunLight::LateUpdate() {
    if (calmTaken_ && (duskLevel != appliedDusk_ || flashLevel != appliedFlash_)) Apply();
}

void StormSunLight::Apply() {
    const float dusk = std::clamp(duskLevel, 0.0f, 1.0f);
    const float flash = std::clamp(flashLevel, 0.0f, 1.0f);
    // The levels are remembered unclamped: a level held at 1.2 would differ from a stored 1 and
    // cause a new blend every frame.
    appliedDusk_ = duskLevel;
    appliedFlash_ = flashLevel;
    auto blend = [&](const Color& calm, const Color& dusky, const Color& flashed) {
        return Color::Lerp(Color::Lerp(calm, dusky, dusk), flashed, flash);
    };
    if (Light* light = sun.get()) {
        light->color = blend(calmColor_, duskColor, flashColor);
        // With calm 0.5, dusk 1 and flash 2, a duskLevel of 0.5 gives lit 0.75, and a flashLevel
        // of 0.5 then gives 1.375.
        const float lit = calmIntensity_ + (duskIntensity - calmIntensity_) * dusk;
        light->intensity = lit + (flashIntensity - lit) * flash;
    }
    if (RenderSettings* settings = look.get()) {
        settings->ambientColor = blend(calmAmbient_, duskAmbient, flashAmbient);
        settings->ambientGroundColor = blend(calmGroundAmbient_, duskGroundAmbient, flashGroundAmbient);
        settings->skyTopColor = blend(calmSkyTop_, duskSkyTop, flashSkyTop);
    }
    ShowBolt(flash >= kBoltLevel);
}

void StormSunLight::ShowBolt(bool show) {
    if (show == boltShown_ || bolts.empty()) return;
    boltShown_ = show;
    // nextBolt_ moves on only when a bolt is hidden, so showing and hiding reach the same one.
    // Three bolts light up as 0, 1, 2, 0.
    const std::size_t index = static_cast<std::size_t>(nextBolt_) % bolts.size();
    if (GameObject* bolt = bolts[index].get()) bolt->SetActive(show);
    // The next flash lights another part of the sky.
    if (!show) ++nextBolt_;
}

}  // namespace pb
