/*
 * Passes weapon hits on a hit box to the boss, turning the zone into the eye number that decides
 * how the damage counts; the hit place is ignored.
 */
#include "boss/BossHitTarget.h"

#include "boss/EnemyBossController.h"
#include "platform/core/GameObject.h"

namespace pb {

void BossHitTarget::Fields(Reflect<BossHitTarget>& r) {
    r.Field("boss", &BossHitTarget::boss);
}

int BossHitTarget::EyeOf(HitZone zone) {
    switch (zone) {
        case HitZone::LeftEye:
            return 1;
        case HitZone::RightEye:
            return 2;
        default:
            return 0;
    }
}

void BossHitTarget::TakeHit(float amount, HitZone zone, const std::optional<HitPlace>&) {
    // Looked up on the first hit and kept once found.
    if (!boss) boss = gameObject()->GetComponentInParent<EnemyBossController>();
    if (EnemyBossController* b = boss.get()) b->TakeDamageBoss(amount, EyeOf(zone));
}

void BossHitTarget::QuickDie(bool) {}

}  // namespace pb
