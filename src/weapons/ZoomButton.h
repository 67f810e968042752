#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

/// Marks the rifle's scope button; it has no behaviour of its own (the button's bindings call the
/// player's zoom operations).
class ZoomButton : public Behaviour {
  public:
    static void Fields(Reflect<ZoomButton>&) {}
};

}  // namespace pb
