/*
 * Lists a light with the current RenderWorld on enable and unlists it on disable or destruction,
 * through the world stored in its entry rather than whichever is current.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderWorld.h"

namespace pb {

Light::~Light() {
    if (renderEntry_.world) renderEntry_.world->Remove(this);
}

void Light::OnEnable() {
    if (RenderWorld* w = RenderWorld::Current()) w->Add(this);
}

void Light::OnDisable() {
    if (renderEntry_.world) renderEntry_.world->Remove(this);
}

void Light::Fields(Reflect<Light>& r) {
    r.Field("lightType", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range);
}

}  // namespace pb
