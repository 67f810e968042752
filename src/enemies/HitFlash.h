#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/math/Color.h"
#include "platform/render/Renderer.h"

namespace pb {

/// The white glow pulse every hit target shows when struck: its materials' emission fades up to
/// white x 5 and back down to nothing. The pulse is counted in frames, not seconds: a step of 0.1 a
/// frame through `fadeIn` then through `fadeOut`, so 0.4 and 0.8 give 4 frames up and 8 frames down
/// whatever the frame rate. Shared by every enemy kind; it knows nothing about the target itself.
class HitFlash {
  public:
    /// Emission at the top of the pulse (each of the four channels).
    static constexpr float kPeak = 5.0f;
    /// How far the pulse moves each frame, in the units of the fade lengths.
    static constexpr float kStepPerFrame = 0.1f;

    /// The pulse as a sequence, to be started by the hit target that owns the renderers. Each
    /// renderer's own material (Renderer::material()) flashes; empty refs are skipped. `running`
    /// (optional) is the owner's "a flash is running" flag: true from the first step, false once
    /// the pulse has ended; it must be a member of the behaviour that starts the sequence, since
    /// the sequence lives no longer than its owner. If the sequence is stopped early (the object
    /// is deactivated) the flag stays set and the emission stays on; Reset clears both.
    static Sequence Run(std::vector<Ref<Renderer>> renderers, float fadeIn, float fadeOut,
                        bool* running = nullptr);

    /// Emission off and base colour `base` on each renderer's own material (at every activation).
    static void Reset(const std::vector<Ref<Renderer>>& renderers, const Color& base);

    /// Frames the pulse takes for the given fade lengths (up, then down).
    static int FramesFor(float fade);
};

}  // namespace pb
