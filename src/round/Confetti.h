#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace pb {

/// The win's confetti (its bursts are the particle systems below it, which play whenever it is
/// shown). It hides itself when a new scene has been loaded, so a confetti object that outlives
/// its scene never shows in the next one.
class Confetti : public Behaviour {
  public:
    void OnEnable() override;
    void Update() override;

    static void Fields(Reflect<Confetti>&) {}

  private:
    std::string shownIn_;  ///< the scene it was shown in
};

}  // namespace pb
