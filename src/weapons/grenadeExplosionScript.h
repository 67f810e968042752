#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Light.h"
#include "round/HitReceiver.h"

namespace pb {

/// A grenade's blast, made where the grenade struck and removed after its scorch mark: a flash of
/// light, a boom, the launcher's heat check, damage by tag to everything within 2.5 units (with
/// the hit marker), a ragdoll push 0.1 s later and the scorch mark, laid on the struck surface
/// (`decalRot`) unless an enemy was struck, that fades 2.4 s after the blast.
class grenadeExplosionScript : public Behaviour {
  public:
    /// Damage radius, and the radius of the delayed ragdoll push and its sphere.
    static constexpr float kRadius = 2.5f;
    static constexpr float kPushReach = 3.0f;
    static constexpr float kPushStrength = 2.0f;
    static constexpr float kPushRadius = 6.0f;
    static constexpr float kPushUp = 2.0f;
    static constexpr float kBoomVolume = 0.8f;

    /// What a blast deals to a collider tagged `tag`: the amount and where it lands (the boss's
    /// eyes); nullopt for what it leaves alone (army chickens, hat boxes, scenery).
    struct Damage {
        float amount;
        HitZone zone;
        bool onlyAlive;  ///< only a live target is hurt and marked
    };
    static std::optional<Damage> DamageFor(std::string_view tag);

    std::vector<AssetRef<AudioClip>> explosions;  ///< one is picked per blast
    AssetRef<AudioClip> exploClip;                ///< the clip picked
    Ref<AudioSource> exploSource;                 ///< plays it (empty: the one on the blast)
    Ref<GameObject> exploDecal;                   ///< the scorch mark
    Quaternion decalRot;                          ///< the scorch mark's rotation
    Ref<Light> light;                             ///< flashes at the blast
    Ref<Animator> anim;                           ///< the scorch mark's fade: trigger "f"
    bool yesDecal = false;                        ///< leave a scorch mark
    bool doOnce = false;                          ///< the blast's damage has been dealt

    /// Light, boom, heat check, the scorch-mark sequence and the damage, at its first frame (the
    /// grenade sets `yesDecal` and `decalRot` right after making it).
    void Start() override;
    /// Hides the mark and forgets it.
    void OnDisable() override;

    /// The scorch mark's fade has ended: the mark hides and the blast removes itself.
    void EventLink();

    static void Fields(Reflect<grenadeExplosionScript>& r);

  private:
    void Hurt();
    void Remove();
    Sequence ScorchMark();
    Sequence RagdollPush(Vector3 centre);
};

}  // namespace pb
