#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace pb {

class Animator;
class Renderer;

/// A blast's scorch mark on the floor (pooled under "ExploMark"): it lies for 50 s, fades for
/// 2.5 s and goes back to the pool. The fade is its animator's trigger "f" when it has one, else
/// its renderers fade out by themselves.
class ExploMark : public Behaviour {
  public:
    static constexpr float kLies = 50.0f;  ///< seconds before the fade
    static constexpr float kFades = 2.5f;  ///< seconds of the fade

    Ref<Animator> anim;  ///< fades the mark on "f" (optional)

    /// Puts the mark flat at `at`, turned by `yaw` and a random spin, at its own size (times
    /// `scale`), and switches it on.
    void Place(const Vector3& at, float yaw, float scale);

    /// Creation: its own size and the renderers' colours.
    void Awake() override;
    /// Each activation: its colours back, then the lie-fade-return sequence.
    void OnEnable() override;

    /// Reflected fields (scene files, the console).
    static void Fields(Reflect<ExploMark>& r);

  private:
    Sequence LieAndFade();
    void SetFade(float alphaFactor);

    Vector3 baseScale_ = Vector3::one;
    std::vector<Ref<Renderer>> renderers_;
    std::vector<float> alphas_;
};

}  // namespace pb
