#pragma once
#include <optional>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

class AudioSource;
class CameraShakeBase;

/// The chicken bomb's blast: it goes off where the falling barrel lands (chiBombScript moves it
/// there, switches it on and calls LoadStart). A boom, a big shake of the camera, damage by the
/// tag of every collider within `radius` (DamageFor: running and jumping chickens 600, a saucer
/// 600 or 280 in the boss level, a big chicken 250, the boss's body 18; barrel chickens, TNT,
/// army chickens and hat boxes are spared) and a push for every loose ragdoll part ("EnemyRig").
/// Each hit target is hurt once per blast, however many of its colliders the sphere reaches. The
/// object switches itself off 1 s after the blast.
class chiBombExplodeScript : public Behaviour {
  public:
    /// Seconds from the blast until the object switches itself off.
    static constexpr float kLifetime = 1.0f;
    /// The damage table.
    static constexpr float kChickenDamage = 600.0f;     ///< running and jumping chickens
    static constexpr float kSaucerDamage = 600.0f;      ///< a story level's saucer
    static constexpr float kBossSaucerDamage = 280.0f;  ///< one of the boss's saucers
    static constexpr float kBigDamage = 250.0f;         ///< a big chicken
    static constexpr float kBossDamage = 18.0f;         ///< the boss's body

    float power = 20;               ///< push of the ragdoll parts (an impulse, fading to the edge)
    float radius = 40;              ///< metres
    float upforce = 5;              ///< upward modifier of the push
    Ref<AudioSource> exploSource;   ///< plays the boom (looked up on this object when empty)
    AssetRef<AudioClip> exploClip;  ///< the boom (empty: the source's own clip)
    Ref<CameraShakeBase> shaker;    ///< shakes the view at the blast (optional)
    float shakeMagnitude = 0.025f;  ///< the blast shake's largest step (metres)
    float shakeTime = 0.5f;         ///< the blast shake's length (seconds of game time)
    int targetsHit = 0;             ///< hit targets the last blast hurt (for testers)

    /// How much the blast deals to a collider tagged `tag`; `bossSaucer` when its saucer is one of
    /// the boss's. nullopt for what it spares.
    static std::optional<float> DamageFor(std::string_view tag, bool bossSaucer);

    /// Finds the sound source when none is linked.
    void Awake() override;
    /// The blast (see the class comment).
    void LoadStart();

    static void Fields(Reflect<chiBombExplodeScript>& r);

  private:
    void Boom();
    void HurtAround();
};

}  // namespace pb
