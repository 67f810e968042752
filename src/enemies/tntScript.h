#pragma once
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "round/HitReceiver.h"
#include "round/SpotBarrel.h"

namespace pb {

class Animator;
class GameObject;
class WaveSpawner;

/// A TNT barrel (its collider tagged "tnt"): shot like an enemy, and when its health runs out it
/// goes off with the large blast (a copy of `ExplosionMED`), tells the round controller that its
/// spot is free after a cool-down, and is removed. A barrel blows up once, however many hits in
/// the same frame find its health at 0 (several pellets, a ray and a grenade).
class tntScript : public HitReceiver, public SpotBarrel {
  public:
    /// Uniform scale of a barrel standing on a spot of a wave level.
    static constexpr float kStandingScale = 0.54f;
    /// The large blast goes off this far above the barrel's foot.
    static constexpr float kBlastHeight = 1.0f;

    AssetRef<Template> ExplosionMED;  ///< the large blast
    Ref<Animator> tntAnim;            ///< "upTrig" when the barrel appears
    Ref<GameObject> targetPoint;      ///< the zone a boss-level barrel floats to
    Ref<GameObject> parachute;        ///< shown only while a boss-level barrel floats down
    Ref<GameObject> player;           ///< the object tagged "MainCamera"
    Ref<WaveSpawner> ws;              ///< the round controller
    float tntCurrentHealth = 10;      ///< set by the template
    bool goLeft = false;              ///< boss level: heads for the left zone
    bool inLeftZone = false;
    bool inRightZone = false;
    bool parachtueOff = false;
    bool bossOn = false;
    int tntNo = 0;           ///< the spot it stands on, 1 to 3 (0: none)
    bool Halloween = false;  ///< shows the pumpkin look
    Ref<GameObject> norm;    ///< the plain look
    Ref<GameObject> pumpk;   ///< the pumpkin look

    /// First frame: finds the player and the round controller, stands at its size and pops up.
    void Start() override;

    /// Damage; at 0 or below the barrel blows up.
    void TakeDamageTnt(float amount);
    /// The large blast, the spot's cool-down and the barrel's removal; only the first call does
    /// anything.
    void DestroyTnt();
    /// Hit routing: TakeDamageTnt.
    void TakeHit(float amount, HitZone zone, const std::optional<HitPlace>& place) override;
    /// A barrel never reaches the player: nothing.
    void QuickDie(bool count) override;
    /// The round controller put it on spot `tntNo`.
    void StandOnSpot(int spot) override { tntNo = spot; }

    /// True once the barrel has gone off.
    bool exploded() const { return exploded_; }

    /// Reflected fields and methods (scene files, the console, calls by name).
    static void Fields(Reflect<tntScript>& r);

  private:
    bool exploded_ = false;
};

}  // namespace pb
