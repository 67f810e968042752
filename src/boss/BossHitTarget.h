#pragma once
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "round/HitReceiver.h"

namespace pb {

class EnemyBossController;

/// The hit target on each of the boss's hit boxes ("BossHitBox", "BossEyeHitBoxL",
/// "BossEyeHitBoxR"): weapons and blasts reach the boss through it. The zone picks the eye
/// number of EnemyBossController::TakeDamageBoss: the body 0, the left eye 1, the right eye 2
/// (the boss doubles eye damage itself).
class BossHitTarget : public HitReceiver {
  public:
    Ref<EnemyBossController> boss;  ///< found above the hit box when left empty

    void TakeHit(float amount, HitZone zone, const std::optional<HitPlace>& place) override;
    /// The boss never reaches the player: nothing to remove.
    void QuickDie(bool count) override;

    /// The eye number a zone stands for.
    static int EyeOf(HitZone zone);

    static void Fields(Reflect<BossHitTarget>& r);
};

}  // namespace pb
