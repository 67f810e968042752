// The aiming component types of this folder, registered by name for scenes and the console.
#include "platform/core/ComponentRegistry.h"
#include "weapons/AimMode.h"
#include "weapons/DesktopControls.h"
#include "weapons/FirstPersonController.h"
#include "weapons/GyroControl.h"
#include "weapons/Orientation.h"
#include "weapons/TouchField.h"
#include "weapons/calibrateButtonScript.h"
#include "weapons/touchControl.h"

namespace pb {

// Pairs each component type with the string beside it. The strings repeat the class names exactly,
// lower-case ones included, and the compiler does not check one against the other, so renaming a
// class leaves its string unchanged. Each type needs its own Add line here.
void RegisterAimComponents() {
    ComponentRegistry::Add<GyroControl>("GyroControl");
    ComponentRegistry::Add<Orientation>("Orientation");
    ComponentRegistry::Add<TouchField>("TouchField");
    ComponentRegistry::Add<touchControl>("touchControl");
    ComponentRegistry::Add<FirstPersonController>("FirstPersonController");
    ComponentRegistry::Add<calibrateButtonScript>("calibrateButtonScript");
    ComponentRegistry::Add<DesktopControls>("DesktopControls");
    ComponentRegistry::Add<AimMode>("AimMode");
}

}  // namespace pb
