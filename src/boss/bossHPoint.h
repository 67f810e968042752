#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"

namespace pb {

/// A marker on each of the boss's healing spots: whether a saucer may pick it.
class bossHPoint : public Behaviour {
  public:
    bool ufoTargetReady = true;

    static void Fields(Reflect<bossHPoint>& r);
};

}  // namespace pb
