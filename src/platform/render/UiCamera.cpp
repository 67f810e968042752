/*
 * Gives the UI system a callback that looks up the main camera on each call, so a camera switch
 * needs no second Connect.
 */
#include "platform/render/UiCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"

namespace pb {

void UiCamera::Connect(Engine& engine) {
    engine.System<UiSystem>().SetWorldProjection([](const Vector3& world, Vector3& screen) {
        Camera* camera = Camera::main();
        if (!camera) return false;
        const Vector3 p = camera->WorldToScreenPoint(world);
        // Written as a negated test so that a NaN depth is rejected too.
        if (!(p.z >= camera->nearClipPlane)) return false;
        screen = {p.x, static_cast<float>(Screen::height()) - p.y, p.z};
        return true;
    });
}

}  // namespace pb
