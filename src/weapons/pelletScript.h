#pragma once
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Template.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "round/PooledBullet.h"

namespace pb {

class Collider;

/// A bullet impact from the pool's bullet list. The pool marks each copy for the weapon in hand
/// (`isMG`, `isSN`, `isSG`) and calls AssignBullets once when it makes the copy; the weapons
/// place copies at their hit points (up axis along the surface normal) and activate them.
///
/// Life of an activated copy, in real time (it goes on in slow motion):
/// - machine gun and sniper rifle: plays its effect at once and switches itself off 1.1 s later;
/// - shotgun: its trigger sphere switches on (radius 0.15, 0.2 when `powered`); 0.1 s later it
///   plays its effect (the big one when `powered`) unless another shotgun impact already
///   overlaps it (`notAllowed`), 0.1 s later the trigger goes off, and 0.8 s later the copy
///   switches itself off. Of two overlapping shotgun impacts only one shows its effect.
/// Effects are made once per copy, in AssignBullets, and reused; an effect plays every particle
/// system of its object tree. Shotgun copies also get a kinematic body there, which the physics
/// world needs before two triggers report each other.
class pelletScript : public PooledBullet {
  public:
    /// Seconds a machine-gun or sniper impact lives.
    static constexpr float kLifeSeconds = 1.1f;
    /// The shotgun impact's trigger radius (metres, before scale).
    static constexpr float kShotgunRadius = 0.15f;
    /// The trigger radius of a double-shot (`powered`) shotgun impact.
    static constexpr float kShotgunPoweredRadius = 0.2f;

    Ref<SphereCollider> col;  ///< trigger sphere; used by shotgun impacts only
    bool powered = false;     ///< set by the shotgun's double shot before activation; cleared on deactivation
    bool notAllowed = false;  ///< another shotgun impact overlaps this one: no effect from this one
    AssetRef<Template> partSysBulletTypeWeakAmmo;       ///< plain machine-gun / shotgun impact effect
    AssetRef<Template> partSysBulletTypeExploAmmo;      ///< upgraded machine-gun / shotgun impact effect
    AssetRef<Template> partSysBulletTypeBigExploAmmo;   ///< the shotgun's double-shot impact effect
    AssetRef<Template> partSysBulletTypeWeakAmmoSN;     ///< sniper impact effect, upgraded
    AssetRef<Template> partSysBulletTypeExploAmmoSN;    ///< sniper impact effect, plain
    Ref<ParticleSystem> partSysBulletTypeNormAmmoPlay;  ///< this copy's normal effect (made by AssignBullets)
    Ref<ParticleSystem> partSysBulletTypeSpecAmmoPlay;  ///< this copy's double-shot effect (shotgun)
    bool isMG = false;                                  ///< belongs to the machine gun's list
    bool isSN = false;                                  ///< belongs to the sniper rifle's list
    bool isSG = false;                                  ///< belongs to the shotgun's list
    bool firstStart = false;                            ///< AssignBullets has run
    bool upgraded = false;                              ///< the effects were made for the upgraded weapon

    /// Called once when the pool makes this copy for the equipped weapon: makes the copy's
    /// effects from the templates (as children, emitting along world up, which becomes the
    /// surface normal once the copy is placed).
    void AssignBullets(bool isUpgraded);

    /// The pool's hand-over: the weapon flags (`isMG`, `isSN`, `isSG`), then AssignBullets.
    void BelongTo(int weapon, bool isUpgraded) override;
    /// Starts the copy's life (see the class comment), once AssignBullets has run.
    void OnEnable() override;
    /// Clears `powered`.
    void OnDisable() override;
    /// Shotgun overlap rule: another free shotgun impact ("pelletType1") already here.
    void OnTriggerEnter(Collider& other) override;

    /// Reflected fields (scene files, console) and AssignBullets.
    static void Fields(Reflect<pelletScript>& r);

  private:
    ParticleSystem* MakeEffect(const AssetRef<Template>& effect);
    static void PlayEffect(ParticleSystem* effect);
    Sequence ShortLife();
    Sequence ShotgunLife();
};

}  // namespace pb
