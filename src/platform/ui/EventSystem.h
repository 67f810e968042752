#pragma once
#include <map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEventData.h"

namespace pb {

class GameObject;
class UiSystem;

/// Routes pointers (fingers, the mouse, the automation console) to the UI. Positions are screen
/// pixels, origin top-left, y down. The static functions queue an event for the current engine's
/// UI; the queue is handled in the next PreUpdate phase (before Update), each event against a
/// fresh layout. A press goes to the topmost raycast target under it (canvases by sorting order,
/// then hierarchy order; children over parents; Covers and CanvasGroups taken into account), and
/// from that object up its parents to the first live handler of each kind (IPointerDownHandler,
/// IPointerClickHandler, IDragHandler …). A raycast target with no handler above it swallows the
/// press. A press that moves more than `dragThreshold` pixels becomes a drag of the nearest drag
/// handler; when that is not the pressed object, the press ends (pointer-up, no click). While it
/// is held (and once it drags), a pointer keeps the hover it had — nothing it passes over lights
/// up — so its moves need no hit test; a drag's moves go to the drag handler.
/// Pointer id kMousePointer keeps its hover between presses; other ids lose it when lifted.
class EventSystem {
  public:
    static constexpr int kMousePointer = -1;      ///< the desktop mouse
    static constexpr int kConsolePointer = 9000;  ///< the automation console's click/press/release

    // --- The current engine's UI ------------------------------------------------------------------
    /// A pointer went down at `screen`.
    static void PointerDown(int pointerId, Vector2 screen);
    /// A pointer moved (down or not: hover).
    static void PointerMove(int pointerId, Vector2 screen);
    /// A pointer was lifted at `screen`.
    static void PointerUp(int pointerId, Vector2 screen);
    /// The mouse wheel turned by `notches` (+y away from the user) with the pointer at `screen`.
    static void Scroll(Vector2 screen, Vector2 notches);
    /// Whether a UI raycast target lies under `screen` (game input should ignore such touches).
    static bool IsPointerOverUi(Vector2 screen);
    /// Whether this pointer went down on the UI and is still down.
    static bool IsPointerPressingUi(int pointerId);
    /// The current engine's event system (made with its UI system); nullptr without an engine.
    static EventSystem* Current();

    /// Made and owned by `ui`, which it asks for layouts and raycasts.
    explicit EventSystem(UiSystem& ui) : ui_(ui) {}

    /// Pixels a pressed pointer must move before it starts a drag.
    float dragThreshold = 8.0f;

    /// Queues one event (Down, Move, Up, Scroll); moves of one pointer in a row are merged.
    void QueueDown(int pointerId, Vector2 screen);
    /// See QueueDown.
    void QueueMove(int pointerId, Vector2 screen);
    /// See QueueDown.
    void QueueUp(int pointerId, Vector2 screen);
    /// See QueueDown.
    void QueueScroll(Vector2 screen, Vector2 notches);
    /// Handles every queued event now (the UI system calls it in PreUpdate; the console calls it
    /// between frames).
    void ProcessQueued();
    /// Forgets every pointer (scene change); no handler is called.
    void Reset();
    /// Number of events waiting.
    std::size_t queued() const { return queue_.size(); }

    /// Whether this pointer is down, and the object that took its press (nullptr if none).
    bool IsDown(int pointerId) const;
    /// See IsDown.
    GameObject* PressTarget(int pointerId) const;
    /// Where the pointer was last seen.
    Vector2 Position(int pointerId) const;

  private:
    enum class Kind { Down, Move, Up, Scroll };
    struct Event {
        Kind kind;
        int pointer;
        Vector2 position;
        Vector2 scroll;
    };
    struct Pointer {
        bool down = false;
        Vector2 position;
        Vector2 pressPosition;
        Ref<GameObject> hovered;      ///< enter/exit handler object under it
        Ref<GameObject> press;        ///< down (or click) handler object of the press
        Ref<GameObject> clickTarget;  ///< click handler object at the press
        Ref<GameObject> drag;         ///< drag handler object of the press
        bool dragging = false;
        bool eligibleForClick = false;
    };
    void Handle(const Event& e);
    void Hover(int id, Pointer& p, GameObject* hit, const PointerEventData& data);
    PointerEventData Data(int id, const Pointer& p, Vector2 delta, GameObject* hit) const;

    UiSystem& ui_;
    std::vector<Event> queue_;
    std::map<int, Pointer> pointers_;
};

}  // namespace pb
