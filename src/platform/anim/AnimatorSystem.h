#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace pb {

class Animator;

/// Advances every enabled Animator on an active object once a frame, in the Animate phase
/// (after Update and the sequences, before LateUpdate), in the order they were enabled. Each
/// animator applies its pose and then calls its events before the next animator runs. Animators
/// enabled during the pass join the next frame. Owned by the engine (Engine::System).
class AnimatorSystem : public EngineSystem {
  public:
    /// Animate only.
    bool RunsIn(SystemPhase phase) const override { return phase == SystemPhase::Animate; }
    /// `dt` is the scaled frame time; animators in unscaled mode use the real frame time.
    void Run(SystemPhase phase, float dt) override;

    /// Animators enter in OnEnable and leave in OnDisable; nothing else calls these.
    void Add(Animator& animator);
    /// See Add.
    void Remove(Animator& animator);
    /// How many animators are registered now.
    std::size_t count() const { return animators_.size() - holes_; }

  private:
    std::vector<Animator*> animators_;
    std::size_t holes_ = 0;
    bool running_ = false;
};

}  // namespace pb
