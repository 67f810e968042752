#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

class GyroControl;

/// Watches the screen orientation and switches gyroscope aiming to its portrait mapping while the screen
/// reports "Portrait": a check 0.1 s (real time) after start, then one every 3 s for the object's life, and
/// one 0.1 s after each regain of the application's focus. Only a handheld device's attitude is rolled by
/// a portrait screen (Gyroscope::handheld); a tall desktop window driven by the virtual gyroscope keeps
/// the landscape mapping, so its horizon stays level.
class Orientation : public Behaviour {
  public:
    Ref<GyroControl> gyro;  ///< the camera's gyroscope aiming (this object's when left empty)

    /// Listens for focus changes.
    void Awake() override;
    /// Starts the first check and the 3 s round.
    void Start() override;
    /// Stops listening.
    void OnDestroy() override;
    /// One check: `gyro.fixPortraitBug` = whether the screen orientation is "Portrait" and the attitude
    /// comes from a handheld device.
    void Check();

    static void Fields(Reflect<Orientation>& r);

  private:
    Sequence CheckAfter(float seconds);
    Sequence CheckEvery(float seconds);
    int focusListener_ = 0;
};

}  // namespace pb
