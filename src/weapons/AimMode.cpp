/*
 * Switches a level between touch and gyroscope aiming. Awake passes the saved choice to Apply,
 * which fills empty references and then turns one side on and the other off.
 */
#include "weapons/AimMode.h"

#include "persist/sm.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneSearch.h"
#include "weapons/FirstPersonController.h"
#include "weapons/GyroControl.h"

namespace pb {

void AimMode::Awake() {
    // Only 1 selects touch; a saved value of 2 would give gyroscope aiming, just as 0 does.
    Apply(sm::Load().Joy == 1);
}

void AimMode::Apply(bool touch) {
    // The scene may still be switching its objects on: look at inactive ones too.
    if (!gyro) gyro = SceneSearch::First<GyroControl>();
    if (!look) look = SceneSearch::First<FirstPersonController>();
    if (!gyro && !look)
        Log::Warning("AimMode on " + gameObject()->Path() + ": no aiming components in the scene");
    // Each reference is tested separately, so a scene with just one aiming component still has
    // that one switched.
    if (GyroControl* g = gyro.get()) g->SetEnabled(!touch);
    if (FirstPersonController* l = look.get()) l->SetEnabled(touch);
    if (GameObject* area = touchArea.get()) area->SetActive(touch);
    if (GameObject* button = calibrateButton.get()) button->SetActive(!touch);
}

void AimMode::Fields(Reflect<AimMode>& r) {
    r.Field("gyro", &AimMode::gyro)
        .Field("look", &AimMode::look)
        .Field("touchArea", &AimMode::touchArea)
        .Field("calibrateButton", &AimMode::calibrateButton)
        .Method("Apply", &AimMode::Apply);
}

}  // namespace pb
