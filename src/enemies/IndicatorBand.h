#pragma once
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace pb {

class RectTransform;

/// Keeps the off-screen arrows of the chickens' indicators apart. Arrows of chickens that lie in
/// the same direction would all be clamped onto one spot of the band; each frame the indicators
/// hand in where their arrow sits on the band, and after every LateUpdate (before the UI lays out)
/// this system fans the arrows that crowd together out along the band's edge, so every arrow stays
/// readable. One per engine (made on first use); forgets its arrows with the scene.
class IndicatorBand : public EngineSystem {
  public:
    /// The running engine's band, made on first use (so make it while a scene is set up, not
    /// from inside another engine system's pass); nullptr without an engine.
    static IndicatorBand* Current();

    /// An arrow for this frame: `icon` sits at `at` (canvas units, on the edge of `band`) and
    /// wants `spacing` units to its neighbours along the edge. A second call for the same icon in
    /// one frame replaces the first.
    void Add(RectTransform& icon, const Rect& band, Vector2 at, float spacing);

    /// Spreads points lying on the edge of `band` so that neighbours (measured along the edge,
    /// around the corners) are at least `spacing` apart, each crowd centred on where its points
    /// wanted to be; points with room keep their place. When the whole edge is too short the
    /// points share it evenly. Returns the new points in the order given.
    static std::vector<Vector2> FanOut(const Rect& band, const std::vector<Vector2>& points, float spacing);

    /// After LateUpdate only.
    bool RunsIn(SystemPhase phase) const override { return phase == SystemPhase::PostLate; }
    /// Before the UI system (-100) lays the canvases out.
    int Order() const override { return -200; }
    /// Fans out this frame's arrows and moves their icons; then forgets them.
    void Run(SystemPhase phase, float dt) override;
    /// Forgets the arrows.
    void OnSceneUnloaded() override { arrows_.clear(); }

  private:
    struct Arrow {
        Ref<RectTransform> icon;
        Rect band;
        Vector2 at;
        float spacing = 0;
    };
    std::vector<Arrow> arrows_;
};

}  // namespace pb
