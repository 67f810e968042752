/*
 * Turns queued pointer and scroll input into calls on UI handler components. The static functions
 * find the current engine's UI and queue there; ProcessQueued later passes each event to Handle,
 * which raycasts where needed, climbs from the hit object to the nearest object with a fitting
 * handler, and calls it through Send. State kept per pointer id ties the events together: a Down
 * records the press, click and drag objects, and later Moves and the Up read them. Data snapshots
 * that state for handlers, so where it is called relative to the state changes matters.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/IScrollHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace pb {

namespace {

/// The nearest object from `from` up its parents with a live component for which `has` holds.
GameObject* HandlerObject(GameObject* from, bool (*has)(Component&)) {
    // A hit on a label inside a button climbs to the button when only the button has a suitable
    // component. A null `from` gives nullptr.
    for (GameObject* g = from; g;
         g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
        for (auto& c : g->components())
            if (c->isLive() && has(*c)) return g;
    return nullptr;
}

template <class H>
bool Implements(Component& c) {
    return dynamic_cast<H*>(&c) != nullptr;
}

/// Calls `fn` on every live handler of type H on `go` itself (not its parents).
template <class H, class F>
void Send(GameObject* go, F fn) {
    if (!go || !go->activeInHierarchy()) return;
    // Targets are gathered as Refs before the first call, because a handler may change the
    // object's component list; each one is checked for being live just before its turn.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (auto& ref : targets)
        if (Component* c = ref.get(); c && c->isLive()) fn(*dynamic_cast<H*>(c));
}

UiSystem* Ui() {
    Engine* e = Engine::Current();
    return e ? &e->System<UiSystem>() : nullptr;
}

}  // namespace

bool PointerEventData::LocalPosition(const RectTransform& rect, Vector2& local) const {
    return rect.ScreenPointToLocal(position, local);
}

// Converts the old and the new position separately and subtracts, so the result is in the rect's
// local units. Zero when either point cannot be converted.
Vector2 PointerEventData::LocalDelta(const RectTransform& rect) const {
    Vector2 a, b;
    if (!rect.ScreenPointToLocal(position - delta, a) || !rect.ScreenPointToLocal(position, b)) return {};
    return b - a;
}

// --- Facade -------------------------------------------------------------------------------------

void EventSystem::PointerDown(int pointerId, Vector2 screen) {
    if (UiSystem* ui = Ui()) ui->events().QueueDown(pointerId, screen);
}
void EventSystem::PointerMove(int pointerId, Vector2 screen) {
    if (UiSystem* ui = Ui()) ui->events().QueueMove(pointerId, screen);
}
void EventSystem::PointerUp(int pointerId, Vector2 screen) {
    if (UiSystem* ui = Ui()) ui->events().QueueUp(pointerId, screen);
}
void EventSystem::Scroll(Vector2 screen, Vector2 notches) {
    if (UiSystem* ui = Ui()) ui->events().QueueScroll(screen, notches);
}
// Can be asked outside event handling, so it lays out first if the layout is stale. Events still
// in the queue have no influence on the answer.
bool EventSystem::IsPointerOverUi(Vector2 screen) {
    UiSystem* ui = Ui();
    if (!ui) return false;
    if (!ui->layoutFresh()) ui->RefreshLayout();
    return static_cast<bool>(ui->Raycast(screen));
}
// Needs a press object as well as a held pointer: it is false for a press that found no down or
// click handler, and after a drag has taken the pointer from another object.
bool EventSystem::IsPointerPressingUi(int pointerId) {
    UiSystem* ui = Ui();
    return ui && ui->events().IsDown(pointerId) && ui->events().PressTarget(pointerId);
}
EventSystem* EventSystem::Current() {
    UiSystem* ui = Ui();
    return ui ? &ui->events() : nullptr;
}

// --- Queue ---------------------------------------------------------------------------------------

void EventSystem::QueueDown(int pointerId, Vector2 screen) {
    queue_.push_back({Kind::Down, pointerId, screen, {}});
}
void EventSystem::QueueMove(int pointerId, Vector2 screen) {
    // Only the last queued event can absorb a move, so a Down or Up in between keeps its place.
    // Moves to x = 10 and x = 20 become one to x = 20, and no distance is lost because Handle
    // measures from the last handled position.
    if (!queue_.empty() && queue_.back().kind == Kind::Move && queue_.back().pointer == pointerId) {
        queue_.back().position = screen;
        return;
    }
    queue_.push_back({Kind::Move, pointerId, screen, {}});
}
void EventSystem::QueueUp(int pointerId, Vector2 screen) {
    queue_.push_back({Kind::Up, pointerId, screen, {}});
}
void EventSystem::QueueScroll(Vector2 screen, Vector2 notches) {
    queue_.push_back({Kind::Scroll, kMousePointer, screen, notches});
}

// Events queued by handlers are taken in the next round. After 8 rounds the remainder stays queued
// for the next call, so handlers that keep queuing cannot hold the loop forever.
void EventSystem::ProcessQueued() {
    // Handlers may queue more (or move things): take the queue, lay out again before each event.
    for (int round = 0; round < 8 && !queue_.empty(); ++round) {
        std::vector<Event> events = std::move(queue_);
        // A moved-from vector is valid but not guaranteed empty, and events queued by handlers
        // must start from an empty queue.
        queue_.clear();
        for (const Event& e : events) {
            // The hit tests lay the canvases out when they need it (a drag's moves do not).
            Handle(e);
            ui_.MarkLayoutStale();
        }
    }
}

void EventSystem::Reset() {
    queue_.clear();
    pointers_.clear();
}

bool EventSystem::IsDown(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.down;
}

GameObject* EventSystem::PressTarget(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.press.get();
}

Vector2 EventSystem::Position(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? Vector2{} : it->second.position;
}

// --- Routing -------------------------------------------------------------------------------------

PointerEventData EventSystem::Data(int id, const Pointer& p, Vector2 delta, GameObject* hit) const {
    PointerEventData d;
    d.pointerId = id;
    d.position = p.position;
    d.delta = delta;
    d.pressPosition = p.pressPosition;
    d.hit = hit;
    d.pressTarget = p.press.get();
    d.dragging = p.dragging;
    return d;
}

// Moving between two children of the same enter handler object sends nothing, since both climb to
// that object. `hovered` is updated before any call, then the old object hears its exit before the
// new one hears its enter.
void EventSystem::Hover(int, Pointer& p, GameObject* hit, const PointerEventData& data) {
    GameObject* now = HandlerObject(hit, &Implements<IPointerEnterHandler>);
    GameObject* before = p.hovered.get();
    if (now == before) return;
    p.hovered = now;
    Send<IPointerExitHandler>(before, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    Send<IPointerEnterHandler>(now, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::Handle(const Event& e) {
    // Scrolling makes no pointer entry and changes no hover or press; the event goes straight to
    // the nearest scroll handler.
    if (e.kind == Kind::Scroll) {
        const UiSystem::Hit hit = ui_.Raycast(e.position);
        GameObject* target = HandlerObject(hit.object, &Implements<IScrollHandler>);
        PointerEventData d;
        d.pointerId = e.pointer;
        d.position = e.position;
        d.scrollDelta = e.scroll;
        d.hit = hit.object;
        Send<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(d); });
        return;
    }
    Pointer& p = pointers_[e.pointer];
    if (e.kind == Kind::Down && p.down) {
        // A lost lift: end the old press where it is before starting the new one.
        Handle({Kind::Up, e.pointer, p.position, {}});
    }
    // Looked up again because handlers run by the lift above can clear the map through Reset.
    Pointer& ptr = pointers_[e.pointer];
    const Vector2 delta = e.position - ptr.position;
    ptr.position = e.position;
    if (e.kind == Kind::Move && ptr.down && (ptr.dragging || !ptr.drag)) {
        // A pressed pointer belongs to its press (or its drag) until it lifts: it hovers nothing
        // new, so the move needs no hit test (and no layout of the canvases).
        if (ptr.dragging) {
            // No raycast was made for this move, so `hit` carries the hovered object instead.
            const PointerEventData d = Data(e.pointer, ptr, delta, ptr.hovered.get());
            Send<IDragHandler>(ptr.drag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
        }
        return;
    }
    // Reached by Down, Up, hovering moves, and held moves whose drag handler is still waiting for
    // the threshold.
    const UiSystem::Hit hit = ui_.Raycast(e.position);

    switch (e.kind) {
        case Kind::Down: {
            ptr.down = true;
            ptr.pressPosition = e.position;
            ptr.dragging = false;
            Hover(e.pointer, ptr, hit.object, Data(e.pointer, ptr, {}, hit.object));
            GameObject* downObject = HandlerObject(hit.object, &Implements<IPointerDownHandler>);
            GameObject* clickObject = HandlerObject(hit.object, &Implements<IPointerClickHandler>);
            // With no down handler the click object holds the press, so it still counts as the
            // press target and gets the pointer-up if it handles one.
            ptr.press = downObject ? downObject : clickObject;
            ptr.clickTarget = clickObject;
            ptr.eligibleForClick = true;
            ptr.drag = HandlerObject(hit.object, [](Component& c) {
                return Implements<IDragHandler>(c) || Implements<IBeginDragHandler>(c);
            });
            const PointerEventData d = Data(e.pointer, ptr, {}, hit.object);
            Send<IPointerDownHandler>(downObject, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
            return;
        }
        case Kind::Move: {
            Hover(e.pointer, ptr, hit.object, Data(e.pointer, ptr, delta, hit.object));
            if (!ptr.down || !ptr.drag) return;
            // Distance is measured from the press point, not the last move. With the default 8
            // pixels, a press at (100, 100) moved to (105, 105) is 7.1 away and stays a press;
            // (106, 106) is 8.5 away and starts the drag.
            if (!ptr.dragging && Vector2::Distance(e.position, ptr.pressPosition) >= dragThreshold) {
                ptr.dragging = true;
                GameObject* drag = ptr.drag.get();
                const PointerEventData d = Data(e.pointer, ptr, delta, hit.object);
                Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
                // The drag takes the pointer over: a different pressed object is let go, unclicked.
                if (GameObject* press = ptr.press.get(); press && press != drag) {
                    Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                    ptr.press.reset();
                }
                // Applies even when the pressed object is also the drag object, so a press that
                // became a drag does not click.
                ptr.eligibleForClick = false;
            }
            // The move that starts the drag also delivers the first OnDrag, right after
            // OnBeginDrag.
            if (ptr.dragging) {
                const PointerEventData d = Data(e.pointer, ptr, delta, hit.object);
                Send<IDragHandler>(ptr.drag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
            }
            return;
        }
        case Kind::Up: {
            if (!ptr.down) return;
            // Taken before the press is cleared, so the up, click and end-drag handlers can still
            // read pressTarget and dragging. They run in that order.
            const PointerEventData d = Data(e.pointer, ptr, delta, hit.object);
            Send<IPointerUpHandler>(ptr.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            GameObject* clickNow = HandlerObject(hit.object, &Implements<IPointerClickHandler>);
            // The press and the lift must climb to the same click object; letting go outside the
            // button gives no click.
            if (ptr.eligibleForClick && clickNow && clickNow == ptr.clickTarget.get())
                Send<IPointerClickHandler>(clickNow, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
            if (ptr.dragging)
                Send<IEndDragHandler>(ptr.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
            ptr.down = false;
            ptr.dragging = false;
            ptr.eligibleForClick = false;
            ptr.press.reset();
            ptr.clickTarget.reset();
            ptr.drag.reset();
            // A lifted finger is over nothing, so a null hit sends the exit. The map entry stays,
            // and Position keeps answering with the lift point.
            if (e.pointer != kMousePointer) {
                const PointerEventData gone = Data(e.pointer, ptr, {}, nullptr);
                Hover(e.pointer, ptr, nullptr, gone);
            }
            return;
        }
        case Kind::Scroll:
            return;
    }
}

}  // namespace pb
