#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

/// Clears away a one-off effect: at its first frame the object switches itself off, or, with
/// `delay` set, is destroyed 2 s later.
class destroyObjectScript : public Behaviour {
  public:
    /// Seconds a delayed object stays before it is destroyed.
    static constexpr float kDelay = 2.0f;

    bool delay = false;  ///< destroyed after kDelay rather than switched off at once

    /// First frame: DestroyObjct.
    void Start() override;
    /// Switches the object off now, or destroys it kDelay seconds from now.
    void DestroyObjct();

    /// Reflected fields and methods (scene files, the console, calls by name).
    static void Fields(Reflect<destroyObjectScript>& r);
};

}  // namespace pb
