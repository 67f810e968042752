#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/UiDrawList.h"

namespace pb {

class Canvas;
class EventSystem;
class GameObject;
class Graphic;
class ScrollRect;
class Selectable;

/// The UI of one engine: lays out every canvas, routes pointers, and builds the draw list.
/// Made on first use (Engine::Current()->System<UiSystem>()), also in headless mode. Each frame:
/// PreUpdate lays out and handles the queued pointer events; PostLate lays out again, fades
/// button tints and builds the draw list (order -100, so a renderer system running later in
/// PostLate, or the window loop after the frame, finds it ready).
///
/// For the renderer: UiSystem::DrawList() (static, the current engine's) or drawList() is the list
/// to draw over the 3D view; world-space canvases need SetWorldProjection, or they are left out.
class UiSystem : public EngineSystem {
  public:
    /// Maps a world point to the screen: x, y in pixels (origin top-left, y down) and z the camera
    /// depth (larger = farther). Returns false when the point is behind the camera.
    using WorldProjection = std::function<bool(const Vector3& world, Vector3& screen)>;

    /// A pointer hit: the topmost raycast target under a screen point.
    struct Hit {
        Graphic* graphic = nullptr;
        GameObject* object = nullptr;
        explicit operator bool() const { return graphic != nullptr; }
    };

    /// Made by the engine on first use; owns the atlas, the draw list and the event system.
    UiSystem();
    /// Destroyed with the engine, after every object.
    ~UiSystem() override;

    /// PreUpdate and PostLate.
    bool RunsIn(SystemPhase phase) const override;
    /// Before other PostLate systems (a renderer).
    int Order() const override { return -100; }
    /// See the class comment.
    void Run(SystemPhase phase, float dt) override;
    /// Forgets pointers and the last layout.
    void OnSceneUnloaded() override;

    /// The current engine's draw list as of its last PostLate (an empty list without an engine).
    static const UiDrawList& DrawList();
    /// This engine's draw list (owned by the system; rebuilt every PostLate).
    const UiDrawList& drawList() const;

    /// Sets how world-space canvases reach the screen (the renderer sets it from its camera).
    void SetWorldProjection(WorldProjection projection);
    /// The projection set (empty when none).
    const WorldProjection& worldProjection() const;

    /// Lays out every canvas now (RectTransform results, draw order, clip rectangles).
    void RefreshLayout();
    /// Lays out and builds the draw list now.
    void BuildDrawList();
    /// The topmost raycast target under a screen point on an overlay canvas (uses the last layout).
    Hit Raycast(Vector2 screen) const;
    /// The clip rectangle (screen pixels) that hides `object` at `screen`, if any: the object of
    /// the RectMask or scroll viewport whose rectangle leaves the point out; nullptr when none does.
    GameObject* ClipperHiding(GameObject& object, Vector2 screen) const;
    /// The pointer router.
    EventSystem& events();
    /// Number of layout passes so far (RectTransform::hasLayout compares against it).
    unsigned layoutPass() const;
    /// Whether nothing can have moved since the last layout (no handler ran since).
    bool layoutFresh() const;
    /// Says a handler ran (the next event lays out again).
    void MarkLayoutStale();

    /// Registration (called by the components themselves in OnEnable / OnDisable).
    void AddCanvas(Canvas* canvas);
    /// See AddCanvas.
    void RemoveCanvas(Canvas* canvas);
    /// See AddCanvas.
    void AddSelectable(Selectable* s);
    /// See AddCanvas.
    void RemoveSelectable(Selectable* s);
    /// See AddCanvas.
    void AddScrollRect(ScrollRect* s);
    /// See AddCanvas.
    void RemoveScrollRect(ScrollRect* s);

    /// Statistics of the last build: atlas size and cached glyphs (for tests and benchmarks).
    int atlasWidth() const;
    /// See atlasWidth.
    int atlasHeight() const;
    /// See atlasWidth.
    std::size_t cachedGlyphs() const;

  private:
    /// Builds the draw list now if a headless frame left it unbuilt.
    void EnsureDrawList() const;
    /// Lays out now if nothing has since the frame began (hit tests need no meshes).
    void EnsureLayout() const;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pb
