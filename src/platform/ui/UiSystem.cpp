/*
 * Lays out the registered root canvases, keeps the result as sorted batches of graphics, and
 * answers both drawing and pointer queries from it. Layout lets the controls move their parts,
 * walks each live root canvas with Visit and fills batches and clips; Build turns those into the
 * draw list and so has to follow a Layout. The flag fresh says the batches can be used for
 * queries, and listStale says the draw list must be rebuilt first. With a display, layout runs in
 * PreUpdate and again before building in PostLate, while headless frames set the flags and leave
 * the work to the first query. Objects are held through Ref and checked again before use, because
 * they can disappear between layout and build.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiGlyphCache.h"
#include "platform/ui/UiMeshBuilder.h"
#include "platform/ui/UiParts.h"
#include "platform/ui/UiSprites.h"

namespace pb {

namespace {

/// A graphic in draw order with the placement of this layout pass.
struct Item {
    Ref<Graphic> graphic;
    // Maps the graphic's own space to canvas units, where y points up.
    UiAffine toCanvas;
    Rect rect;
    // Index into clips, or -1 for unclipped. It is meaningful only for the pass that filled both
    // vectors.
    int clip = -1;
    float alpha = 1.0f;
    bool blocks = true;
};

/// Everything one canvas (or nested canvas with its own sorting) draws, back to front.
struct Batch {
    Ref<Canvas> screenCanvas;  ///< the root canvas that maps to the screen
    int order = 0;
    std::vector<int> key;  ///< hierarchy position, for ties
    bool world = false;
    // Compared only between two world batches; overlays ignore it.
    float depth = 0;
    // In visiting order, a parent before its children, so later items cover earlier ones.
    std::vector<Item> items;
};

/// A clipping rectangle (screen pixels, y down) and the object whose rectangle it is.
struct Clip {
    Rect screen;
    Ref<GameObject> owner;
};

// An object's rectangle in its own space and the map from there to the canvas. ChildFrame puts the
// pivot at the origin, while a screen canvas starts at its bottom left corner.
struct Frame {
    UiAffine toCanvas;
    Rect rect;
};

// What a parent hands down to its children. It is passed by value, so a clip or alpha set in one
// branch does not leak into its siblings.
struct State {
    int clip = -1;
    float alpha = 1.0f;
    bool blocks = true;
    // An index and not a pointer, because nested canvases append to batches during the walk and
    // may move its storage.
    std::size_t batch = 0;
};

// The path of sibling indices from the scene root down. The child at index 2 of the child at index
// 0 of root 4 gives {4, 0, 2}. Comparing such keys puts a parent {4, 0} before its descendants, so
// they are drawn over it.
std::vector<int> HierarchyKey(const GameObject& go) {
    std::vector<int> key;
    const Transform* t = &go.transform();
    for (; t->parent(); t = t->parent())
        key.push_back(t->GetSiblingIndex());
    key.push_back(t->gameObject().RootIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

// Rectangles that do not meet give an empty one instead of a negative size: spans 0 to 10 and 20
// to 30 become 20 to 20.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

template <class T>
void Prune(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r.get(); });
}

// Registering the same object twice leaves a single entry, so it is not laid out or updated twice
// per pass.
template <class T>
void AddUnique(std::vector<Ref<T>>& list, T* item) {
    Prune(list);
    for (auto& r : list)
        if (r.get() == item) return;
    list.push_back(Ref<T>(item));
}

template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r.get() || r.get() == item; });
}

}  // namespace

// The glyph cache, the sprites and the mesh builder are constructed from the members declared
// above them, so the order of these declarations matters.
struct UiSystem::Impl {
    explicit Impl(UiSystem& owner) : events(owner) {}

    UiDrawList list;
    UiAtlas atlas;
    UiGlyphCache glyphs{atlas};
    UiSprites sprites{atlas};
    UiMeshBuilder mesh{list, atlas, glyphs, sprites};
    WorldProjection projection;
    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<Selectable>> selectables;
    std::vector<Ref<ScrollRect>> scrollRects;
    std::vector<Batch> batches;
    std::vector<Clip> clips;
    // Objects that clip their children because a live ScrollRect uses them as its view, even
    // without a RectMask.
    std::vector<ObjectId> viewports;
    std::vector<UiParts> parts;  ///< scratch, one per hierarchy depth
    // Number of the current pass, handed to each RectTransform along with its placement.
    unsigned pass = 0;
    bool fresh = false;
    bool listStale = true;  ///< headless: the draw list is built only when something asks for it
    bool loggedFull = false;
    EventSystem events;

    void Layout();
    void LayoutCanvas(Canvas& canvas);
    void Visit(GameObject& go, const Frame& parentFrame, State st, Canvas& root, std::size_t depth);
    Frame ChildFrame(GameObject& child, const UiParts& p, const Frame& parent, Canvas& root);
    void ApplySafeArea(const SafeArea& sa, RectTransform& rt, const Frame& parent, Canvas& root);
    Rect ScreenBounds(const Frame& f, Canvas& root) const;
    void Build();
};

// Rebuilds the batches and clips from nothing. They are cleared together because items refer to
// clips by index.
void UiSystem::Impl::Layout() {
    ++pass;
    batches.clear();
    clips.clear();
    viewports.clear();
    Prune(canvases);
    Prune(selectables);
    Prune(scrollRects);
    // Controls move their parts first, so this pass shows them.
    for (auto& s : std::vector<Ref<Selectable>>(selectables))
        if (Selectable* sel = s.get(); sel && sel->isLive()) sel->PreLayout();
    // The loop walks a copy, so a control that registers or leaves during PreLayout cannot
    // invalidate the iteration. The viewports must be known before any canvas is visited, since
    // Visit looks them up there.
    for (auto& s : std::vector<Ref<ScrollRect>>(scrollRects))
        if (ScrollRect* sr = s.get(); sr && sr->isLive()) {
            sr->PreLayout();
            if (RectTransform* view = sr->viewRect()) viewports.push_back(view->gameObject()->id());
        }
    for (auto& ref : std::vector<Ref<Canvas>>(canvases))
        if (Canvas* c = ref.get(); c && c->isLive() && c->isRootCanvas()) LayoutCanvas(*c);
    // Sorting has to wait until all canvases are visited, because State::batch refers to positions
    // in the unsorted vector. A world canvas with order 5 still lies under an overlay with order
    // 0.
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
        if (a.world != b.world) return a.world;  // world canvases first, under the overlays
        if (a.order != b.order) return a.order < b.order;
        if (a.world && a.depth != b.depth) return a.depth > b.depth;  // farther first
        return a.key < b.key;
    });
    fresh = true;
}

void UiSystem::Impl::LayoutCanvas(Canvas& canvas) {
    Batch b;
    b.screenCanvas = &canvas;
    b.order = canvas.sortingOrder;
    b.key = HierarchyKey(*canvas.gameObject());
    b.world = canvas.renderMode == CanvasRenderMode::WorldSpace;
    b.depth = canvas.depth();
    Frame f;
    RectTransform* rt = canvas.GetComponent<RectTransform>();
    const Vector2 size = canvas.size();
    // A world canvas is placed by its transform, so its rectangle is laid around the pivot: 200 by
    // 100 with a centred pivot starts at (-100, -50). A screen canvas starts at (0, 0).
    if (b.world) {
        const Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
        f.rect = Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    } else {
        f.rect = Rect{0, 0, size.x, size.y};
    }
    // The root gets its placement here because Visit does not call ChildFrame for it.
    if (rt) rt->SetLayout(f.toCanvas, f.rect, size, &canvas, pass);
    batches.push_back(std::move(b));
    State st;
    st.batch = batches.size() - 1;
    Visit(*canvas.gameObject(), f, st, canvas, 0);
}

// The upright screen box around the four transformed corners; for a rotated rectangle it is larger
// than the rectangle itself. If any corner cannot be mapped the result is an empty Rect.
Rect UiSystem::Impl::ScreenBounds(const Frame& f, Canvas& root) const {
    const Vector2 local[4] = {{f.rect.xMin(), f.rect.yMin()},
                              {f.rect.xMin(), f.rect.yMax()},
                              {f.rect.xMax(), f.rect.yMax()},
                              {f.rect.xMax(), f.rect.yMin()}};
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vector2& p : local) {
        Vector2 s;
        if (!root.CanvasToScreen(f.toCanvas.Apply(p), s)) return {};
        lo = Vector2::Min(lo, s);
        hi = Vector2::Max(hi, s);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// Handles one object and then its active children. The order of steps decides what affects whom:
// sorting and groups apply to the object's own graphics as well, while a clip applies only to what
// lies below it.
void UiSystem::Impl::Visit(GameObject& go, const Frame& parentFrame, State st, Canvas& root,
                           std::size_t depth) {
    if (parts.size() <= depth) parts.resize(depth + 1);
    parts[depth].Scan(go);
    // This reference holds only until the child loop starts: a deeper visit may resize parts and
    // move its elements. That is why the loop uses just the copies in f and st.
    const UiParts& p = parts[depth];
    const bool isRoot = &go == root.gameObject();
    const Frame f = isRoot ? parentFrame : ChildFrame(go, p, parentFrame, root);
    // A nested canvas with its own sorting opens a new batch for itself and its descendants. It
    // keeps the root's screen mapping, world flag and depth, and the clip and alpha inherited so
    // far stay in force.
    if (!isRoot && p.canvas && p.canvas->overrideSorting) {
        Batch b;
        b.screenCanvas = &root;
        b.order = p.canvas->sortingOrder;
        b.key = HierarchyKey(go);
        b.world = batches[st.batch].world;
        b.depth = batches[st.batch].depth;
        batches.push_back(std::move(b));
        st.batch = batches.size() - 1;
    }
    // Alphas multiply down the tree: 0.5 under 0.5 gives 0.25. A group that ignores its parents
    // restarts from its own values, so the same pair gives 0.5 and blocking is decided afresh.
    for (const CanvasGroup* g : p.groups) {
        if (g->ignoreParentGroups) {
            st.alpha = g->alpha;
            st.blocks = g->blocksRaycasts;
        } else {
            st.alpha *= g->alpha;
            st.blocks = st.blocks && g->blocksRaycasts;
        }
    }
    // Added before the clip is changed, so a mask does not cut its own graphics, and before the
    // children, so they are drawn on top.
    for (Graphic* g : p.graphics)
        batches[st.batch].items.push_back(
            {Ref<Graphic>(g), f.toCanvas, f.rect, st.clip, st.alpha, st.blocks});
    // Clips are screen rectangles, so world batches do not create any.
    const bool clipsChildren =
        !batches[st.batch].world &&
        (p.mask || std::find(viewports.begin(), viewports.end(), go.id()) != viewports.end());
    if (clipsChildren) {
        Rect r = ScreenBounds(f, root);
        // Nested clips are narrowed to the surrounding one, so testing an item's single clip
        // covers all the clips above it.
        if (st.clip >= 0) r = Intersect(r, clips[static_cast<std::size_t>(st.clip)].screen);
        clips.push_back({r, Ref<GameObject>(&go)});
        st.clip = static_cast<int>(clips.size()) - 1;
    }
    // Runs before the children are visited, so that whatever it changes in their RectTransforms is
    // read by ChildFrame in the same pass.
    if (p.layout) p.layout->Arrange(f.rect);
    for (Transform* t : go.transform().children()) {
        GameObject& child = t->gameObject();
        if (child.activeInHierarchy()) Visit(child, f, st, root, depth + 1);
    }
}

// Expresses the screen's safe area as anchors within the parent. If the parent is empty or a
// conversion fails, the RectTransform keeps the values it had.
void UiSystem::Impl::ApplySafeArea(const SafeArea& sa, RectTransform& rt, const Frame& parent, Canvas& root) {
    const Rect safe = Screen::safeArea();
    Vector2 bl, tr;
    UiAffine inverse;
    // Screen y points down and canvas y up, so the bottom left corner takes yMax and the top right
    // takes yMin.
    if (!root.ScreenToCanvas({safe.xMin(), safe.yMax()}, bl) ||
        !root.ScreenToCanvas({safe.xMax(), safe.yMin()}, tr) || !parent.toCanvas.Inverse(inverse))
        return;
    bl = inverse.Apply(bl);
    tr = inverse.Apply(tr);
    const Rect& pr = parent.rect;
    if (pr.width == 0 || pr.height == 0) return;
    // For a parent 1000 wide starting at 0 and a safe area from 50 to 950, the anchors become 0.05
    // and 0.95. An axis that does not conform spans the whole parent, 0 to 1.
    rt.anchorMin = {sa.conformX ? (bl.x - pr.x) / pr.width : 0.0f,
                    sa.conformY ? (bl.y - pr.y) / pr.height : 0.0f};
    rt.anchorMax = {sa.conformX ? (tr.x - pr.x) / pr.width : 1.0f,
                    sa.conformY ? (tr.y - pr.y) / pr.height : 1.0f};
    // With no offset and no extra size, the rectangle is exactly the span between the anchors.
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = {0, 0};
}

// Works out a child's frame from its anchors, pivot and offsets. The safe area and FitSize steps
// come first because they may rewrite the values read afterwards.
Frame UiSystem::Impl::ChildFrame(GameObject& child, const UiParts& p, const Frame& parent, Canvas& root) {
    RectTransform* rt = p.rect;
    // An object without a RectTransform passes its parent's frame through, so its children anchor
    // to that parent.
    if (!rt) return parent;
    if (p.safeArea && root.renderMode == CanvasRenderMode::ScreenSpaceOverlay)
        ApplySafeArea(*p.safeArea, *rt, parent, root);
    const Rect& pr = parent.rect;
    if (p.layout) p.layout->FitSize(*rt, pr.size());
    const Vector2 amin{pr.x + rt->anchorMin.x * pr.width, pr.y + rt->anchorMin.y * pr.height};
    const Vector2 amax{pr.x + rt->anchorMax.x * pr.width, pr.y + rt->anchorMax.y * pr.height};
    const Vector2 span = amax - amin;
    // sizeDelta is added to the anchored span. In a parent 200 wide centred on 0, anchors 0.25 and
    // 0.75 span -50 to 50; a sizeDelta of -10 makes the width 90, and a pivot of 0.5 puts the
    // pivot at 0 plus anchoredPosition.
    const Vector2 size = span + rt->sizeDelta;
    const Vector2 pivotAt = amin + Vector2::Scale(span, rt->pivot) + rt->anchoredPosition;
    Frame f;
    f.rect = Rect{-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    const Transform& t = child.transform();
    UiAffine local = UiAffine::Translate(pivotAt);
    const Vector3& s = t.localScale();
    // Only rotation about z and the x and y scale take part in the layout; without them the
    // translation alone is enough.
    if (!(t.localRotation() == Quaternion::identity) || s.x != 1.0f || s.y != 1.0f)
        local = local * UiAffine::RotateScale(t.localEulerAngles().z, {s.x, s.y});
    // The local step is applied first and the parent's map after it; swapping the factors would
    // turn and scale children about the wrong point.
    f.toCanvas = parent.toCanvas * local;
    rt->SetLayout(f.toCanvas, f.rect, pr.size(), &root, pass);
    return f;
}

// Fills the draw list from the batches of the last Layout. If the atlas overflows on the first
// attempt, the second clears it and draws again, which drops sprites and glyphs no longer in use.
void UiSystem::Impl::Build() {
    listStale = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The three are cleared together, because cached glyphs and sprites point at regions of
        // the atlas. When even the second attempt overflows, the flags stay set and the next Build
        // starts by clearing.
        if (glyphs.full() || sprites.full()) {
            atlas.Clear();
            glyphs.Clear();
            sprites.Clear();
        }
        mesh.Begin();
        const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        for (const Batch& b : batches) {
            Canvas* canvas = b.screenCanvas.get();
            if (!canvas) continue;
            // World canvases need the camera's projection, so they are left out until one is set.
            if (b.world && !projection) continue;
            const float s = canvas->scale();
            // Scales canvas units to pixels and turns y downwards. With scale 2 and a screen 720
            // high, canvas point (10, 20) lands at (20, 680).
            const UiAffine canvasToScreen{s, 0, 0, -s, 0, screen.height};
            const Matrix4x4 toWorld = b.world ? canvas->transform().localToWorldMatrix() : Matrix4x4{};
            for (const Item& it : b.items) {
                Graphic* g = it.graphic.get();
                if (!g || !g->isLive()) continue;
                Color color = g->color * g->tint();
                // The group alpha joins the graphic's colour and tint here, so one fully faded
                // group removes all it covers from the list.
                color.a *= it.alpha;
                if (color.a <= 0.0f) continue;
                if (b.world) {
                    mesh.SetClip(false, {});
                    mesh.SetProjected(it.toCanvas, toWorld, &projection, s);
                } else {
                    // Used only for culling. A rectangle without width or height is still built,
                    // since the test below demands both to be positive before it skips anything.
                    const Rect bounds = ScreenBounds({it.toCanvas, it.rect}, *canvas);
                    Rect visible = screen;
                    if (it.clip >= 0) {
                        visible = clips[static_cast<std::size_t>(it.clip)].screen;
                        mesh.SetClip(true, visible);
                    } else {
                        mesh.SetClip(false, {});
                    }
                    // Text may spill over its rectangle: only cull what is clipped away.
                    if (it.clip >= 0 && !visible.Overlaps(bounds) && bounds.width > 0 && bounds.height > 0)
                        continue;
                    mesh.SetAffine(canvasToScreen * it.toCanvas);
                }
                g->Build(mesh, it.rect, color);
            }
        }
        mesh.Finish();
        if (!glyphs.full() && !sprites.full()) return;
        // Logged once in the lifetime of the system, however often the atlas fills up later.
        if (!loggedFull) {
            loggedFull = true;
            Log::Warning("ui: the UI atlas is full (" + std::to_string(atlas.width()) + "x" +
                         std::to_string(atlas.height()) + "); it was cleared and rebuilt");
        }
    }
}

UiSystem::UiSystem() : impl_(std::make_unique<Impl>(*this)) {}
UiSystem::~UiSystem() = default;

bool UiSystem::RunsIn(SystemPhase phase) const {
    return phase == SystemPhase::PreUpdate || phase == SystemPhase::PostLate;
}

// PreUpdate places the UI and then delivers queued events; PostLate updates tints and builds the
// draw list after the frame's other work.
void UiSystem::Run(SystemPhase phase, float) {
    if (phase == SystemPhase::PreUpdate) {
        Engine* e = Engine::Current();
        if (e && e->options().headless) {
            // Headless frames lay the canvases out only when an event, a query or a test needs it.
            impl_->fresh = false;
            impl_->listStale = true;
        } else {
            impl_->Layout();
        }
        // Comes after the layout, so events meet this frame's rectangles. In a headless frame the
        // first hit test triggers the layout itself.
        impl_->events.ProcessQueued();
        return;
    }
    if (phase == SystemPhase::PostLate) {
        Engine* e = Engine::Current();
        // Unscaled time keeps tint changes running when game time is slowed or stopped; without an
        // engine the step is 0.
        const float dt = e ? e->clock().unscaledDeltaTime : 0.0f;
        for (auto& s : std::vector<Ref<Selectable>>(impl_->selectables))
            if (Selectable* sel = s.get(); sel && sel->isLive()) sel->UpdateTint(dt);
        // Nothing draws a headless frame: its meshes are built when a query or a test asks.
        if (e && e->options().headless)
            impl_->listStale = true;
        else
            BuildDrawList();
    }
}

// Drops the placements of the old scene at once, so that the next query lays out again instead of
// reading them.
void UiSystem::OnSceneUnloaded() {
    impl_->events.Reset();
    impl_->batches.clear();
    impl_->clips.clear();
    impl_->fresh = false;
}

const UiDrawList& UiSystem::DrawList() {
    static const UiDrawList kEmpty;
    Engine* e = Engine::Current();
    return e ? e->System<UiSystem>().drawList() : kEmpty;
}

// Lays out again even if the layout is fresh, so the meshes show changes made since the last
// query.
void UiSystem::EnsureDrawList() const {
    if (impl_->listStale) {
        impl_->Layout();
        impl_->Build();
    }
}

void UiSystem::EnsureLayout() const {
    // Hit tests need the rectangles, not the meshes: a headless frame that only asks where a pointer
    // lands (touch aiming asks every frame) lays out without building every text and image.
    if (!impl_->fresh) impl_->Layout();
}

// The reference points at the system's own list, whose contents are replaced by the next build.
const UiDrawList& UiSystem::drawList() const {
    EnsureDrawList();
    return impl_->list;
}

void UiSystem::SetWorldProjection(WorldProjection projection) {
    impl_->projection = std::move(projection);
}

const UiSystem::WorldProjection& UiSystem::worldProjection() const {
    return impl_->projection;
}

// Runs a pass even when the layout counts as fresh. The draw list is neither rebuilt nor marked
// stale.
void UiSystem::RefreshLayout() {
    impl_->Layout();
}

void UiSystem::BuildDrawList() {
    impl_->Layout();
    impl_->Build();
}

// Finds the topmost graphic under a screen point by walking batches and items backwards, against
// the draw order. World batches are not tested, and a miss returns an empty Hit.
UiSystem::Hit UiSystem::Raycast(Vector2 screen) const {
    EnsureLayout();
    for (auto b = impl_->batches.rbegin(); b != impl_->batches.rend(); ++b) {
        Canvas* canvas = b->screenCanvas.get();
        Vector2 p;
        if (b->world || !canvas || !canvas->ScreenToCanvas(screen, p)) continue;
        for (auto it = b->items.rbegin(); it != b->items.rend(); ++it) {
            Graphic* g = it->graphic.get();
            // A graphic that is not a raycast target, or whose group does not block, is passed
            // over, so what lies beneath it can be hit.
            if (!g || !g->isLive() || !g->raycastTarget || !it->blocks) continue;
            // Clips are kept in screen pixels, so this compares the original point and not the
            // canvas point p.
            if (it->clip >= 0 && !impl_->clips[static_cast<std::size_t>(it->clip)].screen.Contains(screen))
                continue;
            UiAffine inverse;
            // A graphic scaled to zero has no inverse map and cannot be hit.
            if (!it->toCanvas.Inverse(inverse)) continue;
            if (g->HitTest(inverse.Apply(p), it->rect)) return {g, g->gameObject()};
        }
    }
    return {};
}

// Returns the object whose clip hides `object` at the screen point, or null when no clip does.
// World canvases have no clips and so never hide anything here.
GameObject* UiSystem::ClipperHiding(GameObject& object, Vector2 screen) const {
    EnsureLayout();
    for (const Batch& b : impl_->batches)
        for (const Item& it : b.items) {
            Graphic* g = it.graphic.get();
            // The first clipped graphic settles the answer, because Visit gives all graphics of
            // one object the same clip.
            if (!g || g->gameObject() != &object || it.clip < 0) continue;
            const Clip& c = impl_->clips[static_cast<std::size_t>(it.clip)];
            // The owner is that of the innermost clip, even when an outer clip, already folded
            // into the rectangle, cuts the point away.
            if (!c.screen.Contains(screen)) return c.owner.get();
            return nullptr;
        }
    // No graphic of its own: the nearest clipping ancestor decides.
    for (const Clip& c : impl_->clips) {
        GameObject* owner = c.owner.get();
        // An object's own clip affects its children and not itself, so it is left out.
        if (owner && object.transform().IsChildOf(owner->transform()) && owner != &object &&
            !c.screen.Contains(screen))
            return owner;
    }
    return nullptr;
}

EventSystem& UiSystem::events() {
    return impl_->events;
}

unsigned UiSystem::layoutPass() const {
    return impl_->pass;
}

bool UiSystem::layoutFresh() const {
    return impl_->fresh;
}

// Only sets the flag; the pass happens when the next query needs rectangles. The draw list is not
// marked.
void UiSystem::MarkLayoutStale() {
    impl_->fresh = false;
}

// The canvas takes part from the next pass on; batches already laid out are left as they are.
void UiSystem::AddCanvas(Canvas* canvas) {
    AddUnique(impl_->canvases, canvas);
}
void UiSystem::RemoveCanvas(Canvas* canvas) {
    RemoveItem(impl_->canvases, canvas);
}
void UiSystem::AddSelectable(Selectable* s) {
    AddUnique(impl_->selectables, s);
}
void UiSystem::RemoveSelectable(Selectable* s) {
    RemoveItem(impl_->selectables, s);
}
void UiSystem::AddScrollRect(ScrollRect* s) {
    AddUnique(impl_->scrollRects, s);
}
void UiSystem::RemoveScrollRect(ScrollRect* s) {
    RemoveItem(impl_->scrollRects, s);
}

// Brings the draw list up to date first, because text and images enter the atlas only while meshes
// are built.
int UiSystem::atlasWidth() const {
    EnsureDrawList();
    return impl_->atlas.width();
}
int UiSystem::atlasHeight() const {
    EnsureDrawList();
    return impl_->atlas.height();
}
// Counts glyphs from earlier builds too, since the cache is emptied only after the atlas or sprite
// set has filled up.
std::size_t UiSystem::cachedGlyphs() const {
    EnsureDrawList();
    return impl_->glyphs.size();
}

}  // namespace pb
