/*
 * Creates an effect from its template at the given position and, when an engine is running,
 * schedules its destruction after kLifetime seconds.
 */
#include "enemies/OneOffEffect.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"

namespace pb {

void OneOffEffect::Spawn(const AssetRef<Template>& effect, const Vector3& position) {
    if (!effect) return;
    GameObject* made = SceneLoader::Instantiate(*effect.get(), position, Quaternion::identity);
    if (Engine* e = Engine::Current(); made && e) e->Destroy(made, kLifetime);
}

}  // namespace pb
