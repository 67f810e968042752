/*
 * Keeps registered animators in one list, each remembering its own slot so that removal needs no
 * search. Remove only blanks the slot. Run closes the gaps after its loop, so indices hold still
 * during a pass.
 */
#include "platform/anim/AnimatorSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"

namespace pb {

namespace {
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
}

void AnimatorSystem::Add(Animator& animator) {
    if (animator.systemSlot_ != kNoSlot) return;
    animator.systemSlot_ = animators_.size();
    animators_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    const std::size_t slot = animator.systemSlot_;
    if (slot == kNoSlot || slot >= animators_.size() || animators_[slot] != &animator) return;
    animators_[slot] = nullptr;
    animator.systemSlot_ = kNoSlot;
    ++holes_;
}

void AnimatorSystem::Run(SystemPhase phase, float dt) {
    if (phase != SystemPhase::Animate || running_) return;
    running_ = true;
    const float unscaled = Time::unscaledDeltaTime();
    // Animators added during the pass land past n and wait.
    const std::size_t n = animators_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (!a || !a->isLive()) continue;
        a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : dt);
    }
    running_ = false;
    if (holes_ > 0) {
        std::erase(animators_, nullptr);
        // Erasing shifts slots: from [A, null, C], C moves from 2 to 1.
        for (std::size_t i = 0; i < animators_.size(); ++i)
            animators_[i]->systemSlot_ = i;
        holes_ = 0;
    }
}

}  // namespace pb
