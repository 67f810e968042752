#pragma once
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "round/HitReceiver.h"
#include "round/SpotBarrel.h"

namespace pb {

class Animator;
class BossLink;
class Collider;
class GameObject;
class WaveSpawner;

/// A TNT barrel (its collider tagged "tnt"): shot like an enemy, and when its health runs out it
/// goes off with the large blast (a copy of `ExplosionMED`), tells the round controller that its
/// spot is free after a cool-down, and is removed. A barrel blows up once, however many hits in
/// the same frame find its health at 0 (several pellets, a ray and a grenade).
///
/// In the boss level (map level 4) the boss drops barrels instead: one comes down under its
/// parachute, which keeps turning to the player, floats to its pillar zone ("LeftTntZone" when
/// `goLeft`, else "RightTntZone") and lands there. Going off inside a zone, it drops that side's
/// pillar onto the boss (`BossLink::PillarFaller`).
class tntScript : public HitReceiver, public SpotBarrel {
  public:
    /// Uniform scale of a barrel standing on a spot of a wave level.
    static constexpr float kStandingScale = 0.54f;
    /// Units a second a boss-level barrel floats towards its zone.
    static constexpr float kFloatSpeed = 5.0f;
    /// The map level of the boss arena (`SelectLevel`).
    static constexpr int kBossLevel = 4;
    /// The large blast goes off this far above the barrel's foot.
    static constexpr float kBlastHeight = 1.0f;

    AssetRef<Template> ExplosionMED;  ///< the large blast
    Ref<Animator> tntAnim;            ///< "upTrig" when the barrel appears
    Ref<GameObject> targetPoint;      ///< the zone a boss-level barrel floats to
    Ref<GameObject> parachute;        ///< shown only while a boss-level barrel floats down
    Ref<GameObject> player;           ///< the object tagged "MainCamera"
    Ref<BossLink> eb;                 ///< the boss (boss level only)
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

    /// First frame: finds the player; in the boss level the boss and its zone, with the parachute
    /// open; elsewhere the round controller, and it stands at its size and pops up.
    void Start() override;
    /// Boss level: floats to its zone, the parachute turned to the player until it lands.
    void Update() override;
    /// Boss level: a pillar zone's trigger marks the barrel as in that zone.
    void OnTriggerEnter(Collider& other) override;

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
    void StartInBossLevel();
    void TurnParachuteToPlayer();

    bool exploded_ = false;
};

}  // namespace pb
