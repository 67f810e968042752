/*
 * Shakes a camera with small random steps that add up, then puts it back. Shake takes the first
 * step, schedules the repeating ones and starts StopAfter, which waits and then calls StopShake to
 * cancel them.
 */
#include "weapons/CameraShakeBase.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"

namespace pb {

void CameraShakeBase::Fields(Reflect<CameraShakeBase>& r) {
    r.Field("cameraInitialPosition", &CameraShakeBase::cameraInitialPosition)
        .Field("shakeMagnitude", &CameraShakeBase::shakeMagnitude)
        .Field("shakeTime", &CameraShakeBase::shakeTime)
        .Field("mainCamera", &CameraShakeBase::mainCamera)
        .Method("ShakeIt", &CameraShakeBase::ShakeIt);
}

void CameraShakeBase::Awake() {
    if (mainCamera) return;
    if (auto* cam = GetComponentInParent<Camera>()) mainCamera = cam->gameObject();
}

void CameraShakeBase::ShakeIt() {
    Shake(shakeMagnitude, shakeTime);
}

void CameraShakeBase::Shake(float magnitude, float seconds) {
    GameObject* cam = mainCamera.get();
    if (!cam) {
        Log::Warning(gameObject()->Path() + ": " + TypeName() + " has no camera to shake");
        return;
    }
    cam->transform().SetLocalPosition(Vector3::zero);
    // Replaces any position set in the scene, so StopShake returns the camera to local zero.
    cameraInitialPosition = Vector3::zero;
    if (!gameObject()->activeInHierarchy()) return;  // no steps without a stop to end them
    Step(magnitude);
    InvokeRepeating([this, magnitude] { Step(magnitude); }, kStepSeconds, kStepSeconds);
    StartSequence(StopAfter(seconds));
}

void CameraShakeBase::Step(float magnitude) {
    GameObject* cam = mainCamera.get();
    if (!cam) return;
    const float m = magnitude;
    const float u = Random::value();
    const float v = Random::value();
    Transform& t = cam->transform();
    // Maps a random value from 0..1 to -m..m: with m 0.003, a u of 0.75 moves x by 0.0015. Adding
    // to the current position makes the steps accumulate.
    t.SetPosition(t.position() + Vector3{u * 2 * m - m, v * 2 * m - m, 0});
}

void CameraShakeBase::StopShake() {
    CancelInvoke();
    if (GameObject* cam = mainCamera.get()) cam->transform().SetLocalPosition(cameraInitialPosition);
}

Sequence CameraShakeBase::StopAfter(float seconds) {
    co_await Wait(seconds);
    StopShake();
}

}  // namespace pb
