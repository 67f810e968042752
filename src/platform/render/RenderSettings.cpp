/*
 * Keeps the sky material in step with the sky fields and lists the component in the RenderWorld
 * while it is enabled. Both skybox() overloads go through ApplyAuthored(), which compares the
 * fields with the copy kept from the last call and writes just the entries that differ. Listing
 * and unlisting share renderEntry_, which the RenderWorld fills and clears.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/RenderWorld.h"

namespace pb {

RenderSettings::~RenderSettings() {
    if (renderEntry_.world) renderEntry_.world->Remove(this);
}

RenderSettings* RenderSettings::Active() {
    RenderWorld* w = RenderWorld::Current();
    return w ? w->settings() : nullptr;
}

void RenderSettings::ApplyAuthored() const {
    auto color = [&](const char* name, const Color& now, const Color& before) {
        // Direct edits of the material last until their field changes: with "_TopColor" set to
        // black by game code and skyTopColor untouched, now equals before and black stays. The
        // first call writes everything, whatever applied_ holds.
        if (!hasApplied_ || now != before) sky_.SetColor(name, now);
    };
    auto number = [&](const char* name, float now, float before) {
        if (!hasApplied_ || now != before) sky_.SetFloat(name, now);
    };
    color("_TopColor", skyTopColor, applied_.top);
    color("_HorizonColor", skyHorizonColor, applied_.horizon);
    color("_BottomColor", skyBottomColor, applied_.bottom);
    color("_GlowColor", skyGlowColor, applied_.glow);
    number("_Rotation", skyRotation, applied_.rotation);
    number("_Blend", skyBlend, applied_.blend);
    number("_Exposure", skyExposure, applied_.exposure);
    // The values must follow the member order of Authored; swapped floats would still compile.
    applied_ = {skyTopColor, skyHorizonColor, skyBottomColor, skyGlowColor,
                skyRotation, skyBlend,        skyExposure};
    hasApplied_ = true;
}

Material& RenderSettings::skybox() {
    ApplyAuthored();
    return sky_;
}

const Material& RenderSettings::skybox() const {
    // Reading can refresh too, hence the mutable sky_, applied_ and hasApplied_.
    ApplyAuthored();
    return sky_;
}

void RenderSettings::OnEnable() {
    // Without an engine the component stays unlisted and its entry's world stays null.
    if (RenderWorld* w = RenderWorld::Current()) w->Add(this);
}

void RenderSettings::OnDisable() {
    if (renderEntry_.world) renderEntry_.world->Remove(this);
}

void RenderSettings::Fields(Reflect<RenderSettings>& r) {
    r.Field("ambientColor", &RenderSettings::ambientColor)
        .Field("ambientGroundColor", &RenderSettings::ambientGroundColor)
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogMode", &RenderSettings::fogMode)
        .Field("fogStartDistance", &RenderSettings::fogStartDistance)
        .Field("fogEndDistance", &RenderSettings::fogEndDistance)
        .Field("fogDensity", &RenderSettings::fogDensity)
        .Field("groundHeight", &RenderSettings::groundHeight)
        .Field("shadowOpacity", &RenderSettings::shadowOpacity)
        .Field("skyTopColor", &RenderSettings::skyTopColor)
        .Field("skyHorizonColor", &RenderSettings::skyHorizonColor)
        .Field("skyBottomColor", &RenderSettings::skyBottomColor)
        .Field("skyGlowColor", &RenderSettings::skyGlowColor)
        .Field("skyRotation", &RenderSettings::skyRotation)
        .Field("skyBlend", &RenderSettings::skyBlend)
        .Field("skyExposure", &RenderSettings::skyExposure);
}

}  // namespace pb
