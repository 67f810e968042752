#include "weapons/FirstPersonController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace pb {

void FirstPersonController::Start() {
    if (Camera* main = Camera::main()) m_Camera = main;
    if (!m_Camera)
        Log::Warning("FirstPersonController on " + gameObject()->Path() + ": no main camera to turn");
    started_ = true;
    InitLook();
}

void FirstPersonController::OnEnable() {
    if (started_) InitLook();
}

void FirstPersonController::InitLook() {
    Camera* cam = m_Camera.get();
    if (!cam) return;
    Transform& camera = cam->transform();
    Transform& character = transform();
    if (&camera != &character && camera.IsChildOf(character)) {
        // Gyroscope aiming may have left yaw and roll on the camera itself; the look keeps the yaw on the
        // character and only the pitch on the camera (both measured against the character's parent).
        const Quaternion base = character.parent() ? character.parent()->rotation() : Quaternion::identity;
        const Vector3 view = (Quaternion::Inverse(base) * camera.rotation()).eulerAngles();
        character.SetLocalRotation(Quaternion::Euler(0, view.y, 0));
        camera.SetRotation(base * Quaternion::Euler(view.x, view.y, 0));
    }
    m_MouseLook.Init(character, camera);
}

void FirstPersonController::LateUpdate() {
    if (Camera* cam = m_Camera.get())
        m_MouseLook.LookRotation(transform(), cam->transform(), Time::deltaTime());
}

void FirstPersonController::Fields(Reflect<FirstPersonController>& r) {
    r.Field("m_MouseLook", &FirstPersonController::m_MouseLook)
        .Field("m_Camera", &FirstPersonController::m_Camera)
        .Field("m_YRotation", &FirstPersonController::m_YRotation);
}

}  // namespace pb
