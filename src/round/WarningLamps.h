#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

/// Level scene 6's two side lamps as the round controller and the start menu see them: a lamp
/// switched on flashes with its alarm (after 2 s, or 0.2 to 0.9 s in fast mode) and then stays lit
/// until it is switched off. The lamps' own behaviour (src/enemies) implements it and hands itself
/// to the round controller (`WaveSpawner::warnLights`) at its first frame.
class WarningLamps : public Behaviour {
  public:
    /// The left lamp: on starts its sequence (a running one starts again), off puts it out.
    virtual void ShowLight1(bool onOff, bool fastMode) = 0;
    /// The right lamp, the same way.
    virtual void ShowLight2(bool onOff, bool fastMode) = 0;
};

}  // namespace pb
