#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/math/Vector3.h"

namespace pb {

class GlRenderer;
class RenderQueue;
struct UiDrawList;

/// The renderer of the window build: after everything else in a frame (PostLate, last) it
/// draws every live camera's view of the RenderWorld (lower Camera::depth first), then the
/// optional debug overlay, then the user interface, into the window's back buffer. The window
/// loop presents the picture afterwards. Made by the window build only, with its OpenGL
/// context current (Engine::System<RenderSystem>()); headless runs never make one. Owned by
/// the engine; the GL context must outlive it.
class RenderSystem : public EngineSystem {
  public:
    /// Runs after every other PostLate system (the UI builds its draw list before).
    static constexpr int kOrder = 1 << 30;

    /// Per-frame figures of the last Render().
    struct Stats {
        double buildMs = 0;   ///< CPU: gathering and batching (RenderQueue)
        double submitMs = 0;  ///< CPU: issuing the GL commands (the driver may work on)
        int drawCalls = 0;
        int triangles = 0;
        int instances = 0;
        int renderers = 0;
        int culled = 0;
    };

    /// Sets up the GL side on the current context (see ready()).
    RenderSystem();
    /// Frees its GL objects (if a context is still current).
    ~RenderSystem() override;

    /// PostLate only.
    bool RunsIn(SystemPhase phase) const override { return phase == SystemPhase::PostLate; }
    /// kOrder: last.
    int Order() const override { return kOrder; }
    /// Renders the frame.
    void Run(SystemPhase phase, float dt) override;

    /// Whether the GL side came up (false without a current context, or when a shader failed;
    /// error() says why). Without it Render() draws nothing.
    bool ready() const;
    /// Why the GL side did not come up ("" when it did).
    const std::string& error() const { return error_; }

    /// Draws the current state of the world into the back buffer (Run does this every frame).
    void Render();
    /// Draws the current state again and reads it back: RGBA8, top row first. This is exactly
    /// the last presented frame as long as nothing has been stepped since.
    bool Capture(std::vector<std::uint8_t>& rgba, int& width, int& height);
    /// Capture() written as a PNG file; false with `error`.
    bool SaveScreenshot(const std::string& path, std::string& error);
    /// Blocks until the GPU has drawn everything submitted (benchmarks).
    void Finish();

    /// Where the user interface comes from each frame; nullptr from the source = no UI.
    void SetUiSource(std::function<const UiDrawList*()> source) { uiSource_ = std::move(source); }
    /// Where the debug overlay's triangles (world space, three corners each) come from; the list
    /// is read while drawing only. nullptr from the source = nothing to show.
    void SetDebugTriangleSource(std::function<const std::vector<Vector3>*()> source) {
        debugSource_ = std::move(source);
    }
    /// Shows or hides the debug overlay (F3 in the window build).
    void SetDebugViewShown(bool shown) { debugShown_ = shown; }
    /// Whether the debug overlay is shown.
    bool debugViewShown() const { return debugShown_; }

    /// Figures of the last Render().
    const Stats& stats() const { return stats_; }

  private:
    std::unique_ptr<GlRenderer> gl_;
    std::unique_ptr<RenderQueue> queue_;
    std::function<const UiDrawList*()> uiSource_;
    std::function<const std::vector<Vector3>*()> debugSource_;
    bool debugShown_ = false;
    std::string error_;
    Stats stats_;
};

}  // namespace pb
