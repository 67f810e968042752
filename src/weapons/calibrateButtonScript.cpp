/*
 * Passes a button press on to the GyroControl of the main camera, looking the camera up by tag
 * when none is linked.
 */
#include "weapons/calibrateButtonScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "round/GameNames.h"
#include "weapons/GyroControl.h"

namespace pb {

void calibrateButtonScript::Start() {
    if (!cali) cali = GameObject::FindWithTag(names::tag::kMainCamera);
}

void calibrateButtonScript::Cali() {
    // Tried again at each press, for a camera that did not exist yet when Start ran.
    if (!cali) cali = GameObject::FindWithTag(names::tag::kMainCamera);
    GameObject* camera = cali.get();
    GyroControl* gyro = camera ? camera->GetComponent<GyroControl>() : nullptr;
    if (!gyro) {
        // Logged once per button, however often it is pressed in vain.
        if (!warned_)
            Log::Warning("calibrateButtonScript on " + gameObject()->Path() +
                         ": no GyroControl on the main camera; nothing to calibrate");
        warned_ = true;
        return;
    }
    gyro->EnableAndCalibrate(true);
}

void calibrateButtonScript::Fields(Reflect<calibrateButtonScript>& r) {
    r.Field("cali", &calibrateButtonScript::cali).Method("Cali", &calibrateButtonScript::Cali);
}

}  // namespace pb
