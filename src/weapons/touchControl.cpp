/*
 * Each frame, writes the touch field's drag, scaled when its sensitive switch is on, into the look
 * axis of the controller beside it; while either is missing the axis is left as it was.
 */
#include "weapons/touchControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "weapons/FirstPersonController.h"
#include "weapons/TouchField.h"

namespace pb {

namespace {
constexpr float kSensitiveScale = 1.6f;
}  // namespace

void touchControl::Start() {
    if (!tf)
        Log::Warning("touchControl on " + gameObject()->Path() +
                     ": no touch field (tf); touch aiming is off");
    if (!GetComponent<FirstPersonController>())
        Log::Warning("touchControl on " + gameObject()->Path() +
                     ": no FirstPersonController on the same object");
}

void touchControl::Update() {
    TouchField* field = tf.get();
    FirstPersonController* look = look_.get();
    // Looked up again while the reference is empty, so a controller added after Start is still
    // found.
    if (!look) look_ = look = GetComponent<FirstPersonController>();
    if (!field || !look) return;
    look->m_MouseLook.LookAxis = field->TouchDist * (field->sensitiveJoy ? kSensitiveScale : 1.0f);
}

void touchControl::Fields(Reflect<touchControl>& r) {
    r.Field("tf", &touchControl::tf);
}

}  // namespace pb
