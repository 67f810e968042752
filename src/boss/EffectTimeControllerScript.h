#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/core/Sequence.h"
#include "platform/math/Vector3.h"

namespace pb {

class AudioSource;
class GameObject;
class ParticleSystem;

/// The boss's eye laser: a charge effect on the eye facing the camera, the charge sound, then a
/// beam ("Cube", tagged "BossLaser") that flies at `dummyLaserTarget` and grows. The player takes
/// a strike on touching it (the player's own trigger), a saucer in its way 9999. When the eye is
/// below the camera the shot is a dummy: the same timing, no sound and no beam.
class EffectTimeControllerScript : public Behaviour {
  public:
    /// Seconds the beam lives after the shot.
    static constexpr float kBeamSeconds = 0.5f;
    /// The beam flies this fast along its forward axis, units per second.
    static constexpr float kBeamSpeed = 110.0f;
    /// Its growth per second is `scaleChange` times this.
    static constexpr float kGrowthFactor = 6.0f;
    /// It stops growing at this depth.
    static constexpr float kMaxDepth = 100.0f;
    /// Its scale on all axes while parked.
    static constexpr float kParkedScale = 0.8f;

    Ref<AudioSource> laserSource;
    AssetRef<AudioClip> laserShot, laserCharge;
    Ref<GameObject> EyeL, EyeR;              ///< the eye objects
    Ref<GameObject> Effect;                  ///< the charge effect
    Ref<GameObject> Cube;                    ///< the beam (tag "BossLaser")
    Ref<GameObject> MainCamera;              ///< found by tag "MainCamera"
    Vector3 scaleChange{0.5f, 0.5f, 30.0f};  ///< the beam's growth per second before the factor
    Ref<ParticleSystem> effectSys;           ///< the particle effect inside Effect
    Ref<GameObject> dummyLaserTarget;        ///< what the beam flies at
    bool laserShooting = false, laserShootingStart = false, dummyLaser = false;

    /// The charge effect and the camera found; the effect parked.
    void Start() override;
    /// The beam's flight and growth.
    void Update() override;

    /// Charges on the left / right eye for `time` seconds, then shoots.
    void MoveEffectToEyeL(int time);
    void MoveEffectToEyeR(int time);
    /// Everything off: the sequence, the beam (parked at 0.8), the effect; the charge sound stops.
    void TurnOffLaserStuff();

    static void Fields(Reflect<EffectTimeControllerScript>& r);

  private:
    void MoveEffectToEye(GameObject* eye, int time);
    void Park();
    Sequence Charge(int time);

    SequenceHandle ChargeHandle;
};

}  // namespace pb
