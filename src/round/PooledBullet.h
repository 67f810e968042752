#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

/// A copy in the pool's bullet list (the impact a shot leaves), told once which weapon it belongs
/// to when the pool makes it. The weapons implement it.
class PooledBullet : public Behaviour {
  public:
    /// `weapon`: 0 machine gun, 1 sniper rifle, 2 shotgun; `upgraded`: the upgraded look.
    virtual void BelongTo(int weapon, bool upgraded) = 0;
};

}  // namespace pb
