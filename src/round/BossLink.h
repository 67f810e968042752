#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

class Transform;

/// The boss as the folders below it see it: the flying saucers that heal it, the TNT barrels that
/// drop its pillars and the player whose death ends its attacks. The boss (`EnemyBossController`,
/// src/boss) implements it; the object tagged "Boss" carries it (`Find()`). Damage does not go
/// through here: the boss's hit boxes reach it as a `HitReceiver` like every other target.
class BossLink : public Behaviour {
  public:
    /// Saucer `ufoNum` (1, 2 or 3) starts (`state` true) or stops beaming health into the boss.
    virtual void ufoOnOff(bool state, int ufoNum) = 0;
    /// Whether saucer `ufoNum` (1, 2 or 3) is beaming health into the boss now.
    virtual bool Beamed(int ufoNum) const = 0;
    /// The boss's healing spot `index` (0..2; null when the scene has fewer), where saucer
    /// `index` + 1 starts.
    virtual Transform* HealthSpot(int index) const = 0;
    /// Where boss saucer 2 says hello before it heals (null when the scene has none).
    virtual Transform* HiTarget() const = 0;
    /// Where the saucers' healing particles fly (null when the scene has none).
    virtual Transform* UfoEffectTarget() const = 0;
    /// A TNT barrel went off in the left (`isLeft`) or right pillar zone.
    virtual void PillarFaller(bool isLeft) = 0;
    /// The player died: the boss finishes what it does and starts no new attack.
    virtual void PlayerDied() = 0;

    /// The live boss of the scene (the object tagged "Boss"), or null outside the boss level.
    static BossLink* Find();
};

}  // namespace pb
