#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

/// A trigger volume of frost (the freeze bomb's ground frost): a running chicken whose freeze
/// detector ("fd") enters it freezes.
class freezeZoneScript : public Behaviour {
  public:
    /// A running chicken's detector entered: it freezes.
    void OnTriggerEnter(Collider& other) override;

    static void Fields(Reflect<freezeZoneScript>&) {}
};

}  // namespace pb
