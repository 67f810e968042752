#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "round/HitReceiver.h"

namespace pb {

class AudioSource;
class GameObject;
class Money;
class ParticleSystem;
class WaveSpawner;

/// The hat box of the giant chick that peeks over the arena (tag "BigHitbox"). Shooting it down
/// turns on the hat bonus for the rest of the scene: every chicken spawned afterwards wears a hat and
/// is worth double. Its health is never refilled, so damage from earlier peeks counts. The round
/// controller shows the box during each peek; the box hides itself shortly after it is created.
class TargetHat : public HitReceiver {
  public:
    /// Real-time seconds after creation at which the box switches itself off.
    static constexpr float kHideAfterCreation = 0.12f;

    float health = 50;                  ///< never refilled
    bool alive = true;                  ///< false once shot down
    Ref<Money> mon;                     ///< the coin counter (the round context's)
    Ref<GameObject> BigHat;             ///< the hat model on the giant chick
    Ref<GameObject> SantaHat;           ///< the object tagged "SantaHat" (looked up only)
    Ref<GameObject> BigChickHitbox;     ///< the hit-box object hidden at the kill
    Ref<GameObject> bigChick;           ///< the giant chick
    Ref<GameObject> LightningLight;     ///< light shown at the kill
    Ref<ParticleSystem> santaHatExplo;  ///< burst played at the kill
    Ref<AudioSource> sourceOnGC;        ///< audio source on the round controller's object
    Ref<WaveSpawner> wavesSpawner;      ///< the round controller

    /// Creation: finds the counter, the round controller's source and the "SantaHat"; hides itself
    /// 0.12 s of real time later.
    void Awake() override;

    /// Ray damage; at 0 or below the hat is shot down (once).
    void TakeDamageHat(float amount);
    /// Hit routing: TakeDamageHat.
    void TakeHit(float amount, HitZone zone, const std::optional<HitPlace>& place) override;
    /// The hat box never reaches the player: nothing.
    void QuickDie(bool count) override;
    /// The hat shot down: the bonus turns on, the counter switches to the hat coin, sound, light
    /// and burst, and the box goes away.
    void Die();

    /// Reflected fields and methods (scene files, the console, calls by name).
    static void Fields(Reflect<TargetHat>& r);

  private:
    Sequence HideSoon();
};

}  // namespace pb
