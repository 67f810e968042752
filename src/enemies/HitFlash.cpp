/*
 * Drives a glow pulse through the emission colour and the _EMISSION keyword of each renderer's
 * material. Run switches the keyword on, writes one level per frame, then switches it off; Reset
 * restores the resting look.
 */
#include "enemies/HitFlash.h"

#include "platform/render/Material.h"

namespace pb {

namespace {

void SetEmission(const std::vector<Ref<Renderer>>& renderers, float level) {
    const Color c{level, level, level, level};
    for (const auto& r : renderers)
        if (Renderer* renderer = r.get()) renderer->material().SetColor("_EmissionColor", c);
}

void SetKeyword(const std::vector<Ref<Renderer>>& renderers, bool on) {
    for (const auto& r : renderers) {
        Renderer* renderer = r.get();
        if (!renderer) continue;
        // Our materials have no baked-lighting flags to clear; the keyword is all the glow needs.
        if (on)
            renderer->material().EnableKeyword("_EMISSION");
        else
            renderer->material().DisableKeyword("_EMISSION");
    }
}

}  // namespace

// Repeats Run's float loop instead of dividing, so both round alike.
int HitFlash::FramesFor(float fade) {
    int frames = 0;
    for (float t = 0.01f; t < fade; t += kStepPerFrame)
        ++frames;
    return frames;
}

// The list is taken by value because the coroutine goes on reading it in later frames, after the
// call has returned.
Sequence HitFlash::Run(std::vector<Ref<Renderer>> renderers, float fadeIn, float fadeOut, bool* running) {
    if (running) *running = true;
    SetKeyword(renderers, true);
    for (float t = 0.01f; t < fadeIn; t += kStepPerFrame) {
        SetEmission(renderers, kPeak * (t / fadeIn));
        co_await NextFrame{};
    }
    // With fadeOut 0.8 the last level written is 5 x (1 - 0.71 / 0.8), about 0.56, so it is the
    // keyword that ends the glow.
    for (float t = 0.01f; t < fadeOut; t += kStepPerFrame) {
        SetEmission(renderers, kPeak * (1.0f - t / fadeOut));
        co_await NextFrame{};
    }
    SetKeyword(renderers, false);
    if (running) *running = false;
}

// The owner's running flag is out of reach here; Target::BeginLife clears its own.
void HitFlash::Reset(const std::vector<Ref<Renderer>>& renderers, const Color& base) {
    for (const auto& r : renderers) {
        Renderer* renderer = r.get();
        if (!renderer) continue;
        renderer->material().DisableKeyword("_EMISSION");
        renderer->material().SetColor("_Color", base);
    }
}

}  // namespace pb
