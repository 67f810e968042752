/*
 * Lets the automation console press UI elements by object path, using the same event queue for
 * click, press and release. Run asks Locate for the element's centre on screen, queues pointer
 * events there under the console's own pointer id, processes them at once and returns Answer's
 * JSON. Locate refreshes the layout and then throws an Error with the reason at the first check
 * that fails. A press leaves the pointer down in the EventSystem, and release depends on that
 * state.
 */
#include "platform/ui/UiConsoleCommands.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/automation/AutomationConsole.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace pb {

namespace {

using nlohmann::json;

// A type of its own, so that release can catch refusals from Locate without catching other
// exceptions.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Any object by path, active or not ("/Canvas/Menu/Play", "/Pool/Enemy[2]"); a bare name finds an active
/// one.
GameObject* ObjectAt(const std::string& path) {
    return path.empty() || path[0] != '/' ? GameObject::Find(path) : GameObject::AtPath(path);
}

// Lets a hit on a child or ancestor count as a hit on the element: a label inside a button may be
// the object that takes the pointer.
bool Related(GameObject& a, GameObject& b) {
    return &a == &b || a.transform().IsChildOf(b.transform()) || b.transform().IsChildOf(a.transform());
}

// Rounds to one decimal for messages: 12.34 becomes 123.4, then 123, then 12.3.
std::string Number(float v) {
    return FieldJson::FloatText(std::round(v * 10.0f) / 10.0f);
}

/// The centre of the element at `path` on screen, after every check that it can be pressed there.
Vector2 Locate(UiSystem& ui, const std::string& verb, const std::string& path, bool wantHit, GameObject*& out,
               GameObject*& hitObject) {
    // Must come first, since the layout state and rectangle read below would otherwise be from
    // before the latest changes.
    ui.RefreshLayout();
    GameObject* go = ObjectAt(path);
    const std::string what = verb + ": " + path;
    if (!go)
        throw Error(verb + ": no " + (path.empty() || path[0] != '/' ? "active " : "") + "object at \"" +
                    path + "\"");
    if (!go->activeInHierarchy()) {
        // Climbs past objects that are active themselves to the nearest one that is switched off,
        // so the message names the cause and not just the element asked for.
        const Transform* t = &go->transform();
        while (t->gameObject().activeSelf() && t->parent())
            t = t->parent();
        throw Error(what + " is hidden: " + t->gameObject().IndexedPath() + " is inactive");
    }
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (!rt) throw Error(what + " has no rectangle (no RectTransform: not a UI element)");
    if (!rt->hasLayout()) throw Error(what + " is hidden: it is not under an enabled Canvas");
    if (rt->canvas()->renderMode == CanvasRenderMode::WorldSpace)
        throw Error(what + " is on a world-space canvas, which takes no pointers");
    // Looks at the element and all its ancestors, skipping groups that are not live. Alpha 0
    // refuses every verb, but blocksRaycasts matters only when a hit is wanted, so release ignores
    // it.
    for (const Transform* t = &go->transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->isLive()) {
                if (g->alpha <= 0.0f)
                    throw Error(what + " is hidden: the CanvasGroup on " + t->gameObject().IndexedPath() +
                                " has alpha 0");
                if (!g->blocksRaycasts && wantHit)
                    throw Error(what + " takes no pointers: the CanvasGroup on " +
                                t->gameObject().IndexedPath() + " has blocksRaycasts off");
            }
    // Compared by absolute value, so a rectangle with a negative size is not taken for an empty
    // one.
    const Rect& local = rt->rect();
    if (std::fabs(local.width) < 1e-4f || std::fabs(local.height) < 1e-4f)
        throw Error(what + " is hidden: its rectangle is empty");
    const Vector2 centre = rt->LocalToScreen(local.center());
    // The far edges are outside: on a screen 800 wide, x = 799.9 passes and x = 800 does not.
    if (centre.x < 0 || centre.y < 0 || centre.x >= static_cast<float>(Screen::width()) ||
        centre.y >= static_cast<float>(Screen::height()))
        throw Error(what + " is off screen (its centre is at " + Number(centre.x) + ", " + Number(centre.y) +
                    " on a " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) +
                    " screen)");
    if (GameObject* clipper = ui.ClipperHiding(*go, centre))
        throw Error(what + " is hidden: clipped by " + clipper->IndexedPath());
    out = go;
    hitObject = nullptr;
    if (!wantHit) return centre;
    const UiSystem::Hit hit = ui.Raycast(centre);
    if (!hit) throw Error(what + ": nothing at its centre takes pointers (no raycast target there)");
    if (!Related(*hit.object, *go)) throw Error(what + " is covered by " + hit.object->IndexedPath());
    // Only the nearest live Selectable at or above the hit object decides. Finding none is no
    // error, as a plain graphic can be hit too.
    for (GameObject* g = hit.object; g;
         g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
        if (const Selectable* s = g->GetComponent<Selectable>(); s && s->isLive()) {
            if (!s->IsInteractable()) throw Error(what + " is not interactable");
            break;
        }
    hitObject = hit.object;
    return centre;
}

std::string Answer(GameObject& go, Vector2 at, GameObject* hit) {
    json j = {{"ok", true},
              {"path", go.IndexedPath()},
              {"at", json::array({FieldJson::FloatAsDouble(at.x), FieldJson::FloatAsDouble(at.y)})}};
    j["hit"] = hit ? json(hit->IndexedPath()) : json(nullptr);
    return j.dump();
}

std::string Run(const std::string& verb, const std::vector<std::string>& args) {
    if (args.size() != 1) throw Error(verb + ": expected one object path");
    Engine* engine = Engine::Current();
    if (!engine) throw Error(verb + ": no engine is running");
    UiSystem& ui = engine->System<UiSystem>();
    EventSystem& events = ui.events();
    const int id = EventSystem::kConsolePointer;
    GameObject* go = nullptr;
    GameObject* hit = nullptr;
    if (verb == "release") {
        // Release needs an earlier press, since only then is the console's pointer down.
        if (!events.IsDown(id)) throw Error("release: nothing is pressed (use press first)");
        Vector2 at;
        try {
            // No hit is asked for, so the pointer may go up over an element that is covered or not
            // interactable, as at the end of a drag.
            at = Locate(ui, verb, args[0], false, go, hit);
        } catch (const Error& e) {
            // Never leave the console's pointer stuck down.
            events.QueueUp(id, events.Position(id));
            events.ProcessQueued();
            throw Error(std::string(e.what()) + " (the press was released where it was)");
        }
        events.QueueUp(id, at);
        events.ProcessQueued();
        // This raycast runs after the release was handled, so "hit" names what is at the point
        // now, or is null.
        return Answer(*go, at, ui.Raycast(at).object);
    }
    const Vector2 at = Locate(ui, verb, args[0], true, go, hit);
    // Handlers run inside ProcessQueued and may destroy these objects, so the raw pointers are
    // swapped for Refs that can be tested afterwards.
    const Ref<GameObject> target(go), hitRef(hit);
    events.QueueDown(id, at);
    // A click queues down and up before one ProcessQueued call handles both; a press leaves out
    // the up, so the pointer stays down.
    if (verb == "click") events.QueueUp(id, at);
    events.ProcessQueued();
    GameObject* still = target.get();
    // The events have already been delivered here, so this error does not mean that nothing
    // happened.
    if (!still) throw Error(verb + ": " + args[0] + " was destroyed by its own handler");
    return Answer(*still, at, hitRef.get());
}

}  // namespace

void AddUiConsoleCommands(AutomationConsole& console) {
    for (const char* verb : {"click", "press", "release"}) {
        // A string copy that the lambda captures by value, because the command runs long after
        // this loop.
        const std::string name = verb;
        console.AddCommand(
            name, [name](const std::vector<std::string>& args) { return Run(name, args); },
            name + " <object-path>");
    }
}

}  // namespace pb
