#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"

namespace pb {

/// One short camera shake, shared by CameraShaker (every machine-gun and sniper shot, grenade
/// impacts) and CameraShaker2 (the big chickens' death shakes); the two differ only in their
/// defaults.
///
/// ShakeIt puts the camera at local (0, 0, 0), takes one step at once and then one every
/// `kStepSeconds` of game time, and after `shakeTime` stops every running step and puts the
/// camera back at `cameraInitialPosition`. A step moves the camera's world position by a random
/// amount in [-shakeMagnitude, shakeMagnitude] along x and along y, so the offsets add up while
/// the shake lasts. The steps are shorter than a frame: they run through the engine's
/// InvokeRepeating, which calls every step that has come due by the frame's sequence pass in
/// that frame (about three steps per frame at 60 frames per second), so the path is the same at
/// any frame rate. A second ShakeIt during a shake starts again from (0, 0, 0) and adds its own
/// steps; the first stop ends them all.
///
/// The camera object must rest at local (0, 0, 0) under its holder, since the shake starts and
/// ends there.
class CameraShakeBase : public Behaviour {
  public:
    /// Seconds between two steps of a shake.
    static constexpr float kStepSeconds = 0.005f;

    Vector3 cameraInitialPosition;  ///< local position the camera returns to (metres)
    float shakeMagnitude = 0.003f;  ///< largest move per step along x and y (metres)
    float shakeTime = 0.05f;        ///< length of a shake (seconds of game time)
    Ref<GameObject> mainCamera;     ///< the camera object that shakes (empty: the nearest camera above)

    /// Finds the camera when none is set.
    void Awake() override;
    /// One short shake of the camera (see the class comment).
    void ShakeIt();
    /// The same shake with its own step size (metres) and length (seconds of game time).
    void Shake(float magnitude, float seconds);

    /// Reflected fields (scene files, console) and ShakeIt.
    static void Fields(Reflect<CameraShakeBase>& r);

  private:
    void Step(float magnitude);
    void StopShake();
    Sequence StopAfter(float seconds);
};

}  // namespace pb
