/*
 * Registers the rendering components under their text names, then gives MaterialAccess a way to
 * get from a renderer component to its material. The names in the second step repeat those of the
 * first, so a renamed renderer has to change in both places.
 */
#include "platform/render/RenderComponents.h"

#include "platform/render/MaterialAccess.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {

void RegisterRenderComponents() {
    ComponentRegistry::Add<Renderer>("Renderer");
    ComponentRegistry::Add<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Add<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Add<Camera>("Camera");
    ComponentRegistry::Add<Light>("Light");
    ComponentRegistry::Add<RenderSettings>("RenderSettings");
    ComponentRegistry::Add<BlobShadow>("BlobShadow");
    ComponentRegistry::Add<ParticleSystem>("ParticleSystem");
    // Clips and videos reach renderer colours through this, by the renderers' registered names.
    auto own = [](Component& c) -> Material* { return &static_cast<Renderer&>(c).material(); };
    // The lambda casts without a check, so only types derived from Renderer may be listed here.
    for (const char* type : {"Renderer", "MeshRenderer", "SpriteRenderer"})
        MaterialAccess::Register(type, own);
}

}  // namespace pb
