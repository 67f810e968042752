/*
 * Implements scene objects: their active state, their components, and the ways to find them by
 * name, tag or path. An object's effective state combines its own flag with its parent's, and
 * UpdateActiveState carries each change down the tree and refreshes the components on the way.
 * SetActive and OnParentChanged both lead into it. Find and the tag searches return only active
 * objects, while IndexedPath and AtPath ignore the active state and work as a pair, one writing
 * the path and the other following it. Most of this relies on the current Engine, which holds the
 * list of roots.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"

namespace pb {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {}

GameObject::~GameObject() {
    // All components are marked before the first one is deleted, so a destructor that looks for a
    // sibling through GetComponentByName gets null and not a component that is about to go.
    for (auto& c : components_)
        c->destroyed_ = true;
    components_.clear();
}

// Needs a current engine, which is not checked here. The engine creates the object; parenting
// comes second.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    GameObject* go = Engine::Current()->NewGameObject(std::move(name));
    if (parent) go->transform().SetParent(parent, false);
    return go;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_.parent();
    // A root counts as having an active parent. Under an inactive parent only `activeSelf_`
    // changes, and the effective state follows later, when the parent is switched on.
    UpdateActiveState(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::UpdateActiveState(bool parentActive) {
    // An object being destroyed is forced to inactive, whatever its flags say.
    const bool now = activeSelf_ && parentActive && !IsDestroying();
    // Stopping here also spares the subtree, since descendants depend only on the effective state,
    // and that has not changed.
    if (now == activeInHierarchy_) return;
    // Stored before any hook runs, so a nested call compares against the new state, and the loops
    // below can notice when it was flipped again.
    activeInHierarchy_ = now;
    // Hooks may add components, re-parent children or flip this object again; snapshots keep
    // the walk safe, and a nested change that already handled the rest ends this one.
    std::vector<Ref<Component>> comps;
    comps.reserve(components_.size());
    for (auto& c : components_)
        comps.emplace_back(c.get());
    for (auto& ref : comps) {
        if (activeInHierarchy_ != now) return;
        // The Ref gives null if an earlier hook destroyed this component.
        if (Component* c = ref.get()) c->Refresh();
    }
    std::vector<Ref<GameObject>> kids;
    kids.reserve(static_cast<std::size_t>(transform_.childCount()));
    for (Transform* t : transform_.children())
        kids.emplace_back(&t->gameObject());
    for (auto& ref : kids) {
        if (activeInHierarchy_ != now) return;
        GameObject* child = ref.get();
        // A child that a hook moved elsewhere is left out, because its state now follows its new
        // parent.
        if (child && child->transform_.parent() == &transform_) child->UpdateActiveState(now);
    }
}

// Keeps the engine's root list in step with the hierarchy, then works out the active state again.
// The list comes first, so hooks run by the state change already see the right roots.
void GameObject::OnParentChanged() {
    Engine* e = Engine::Current();
    Transform* p = transform_.parent();
    if (!p && !isRoot_) {
        e->AddRoot(this);
    } else if (p && isRoot_) {
        e->RemoveRoot(this);
        // Only a root carries this flag, so an object placed under a parent loses it and does not
        // get it back when detached.
        dontDestroyOnLoad_ = false;
    }
    UpdateActiveState(p ? p->gameObject().activeInHierarchy_ : true);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, const std::string* typeName) {
    Component* raw = component.get();
    Attach(std::move(component), typeName);
    return raw;
}

// The component gets its owner and type name and joins the list before Refresh, so code run from
// there can already use and find it. `typeName` is kept as a pointer, so the string must outlive
// the component.
void GameObject::Attach(std::unique_ptr<Component> component, const std::string* typeName) {
    Component* raw = component.get();
    raw->owner_ = this;
    raw->typeName_ = typeName ? typeName : ComponentRegistry::NameOf(typeid(*raw));
    components_.push_back(std::move(component));
    raw->Refresh();
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
    // The first pass wants the exact type name, and only then does the second accept whatever the
    // registered type recognises. An exact match therefore wins even when a merely compatible
    // component was added earlier.
    for (auto& c : components_)
        if (!c->destroyed_ && c->TypeName() == typeName) return c.get();
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) return nullptr;
    for (auto& c : components_)
        if (!c->destroyed_ && type->isInstance(*c)) return c.get();
    return nullptr;
}

namespace {
GameObject* FindIn(GameObject& go, const std::function<bool(GameObject&)>& match) {
    // Leaving at an inactive object skips its whole subtree, which cannot contain an active one.
    // The search goes depth first, with a parent tested before its children.
    if (!go.activeInHierarchy()) return nullptr;
    if (match(go)) return &go;
    for (Transform* c : go.transform().children())
        if (GameObject* hit = FindIn(c->gameObject(), match)) return hit;
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    if (!nameOrPath.empty() && nameOrPath[0] == '/') {
        std::string_view rest = nameOrPath.substr(1);
        std::size_t slash = rest.find('/');
        std::string_view first = rest.substr(0, slash);
        std::string_view tail = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        // Several roots may share a name, so the search moves on when the rest of the path is
        // missing or inactive under one of them. "/Canvas/Hud" looks for "Hud" below each root
        // called "Canvas".
        for (GameObject* root : e->roots()) {
            if (root->name != first) continue;
            Transform* t = root->transform().Find(tail);
            if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
        return nullptr;
    }
    for (GameObject* root : e->roots())
        if (GameObject* hit = FindIn(*root, [&](GameObject& g) { return g.name == nameOrPath; })) return hit;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (GameObject* root : e->roots())
        if (GameObject* hit = FindIn(*root, [&](GameObject& g) { return g.tag == tag; })) return hit;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    e->ForEachObject([&](GameObject& g) {
        if (g.activeInHierarchy() && g.tag == tag) out.push_back(&g);
        return true;
    });
    return out;
}

void GameObject::DontDestroyOnLoad() {
    // Detached first, because the flag is kept on roots; OnParentChanged clears it if the object
    // later gets a parent.
    if (transform_.parent()) transform_.SetParent(nullptr, true);
    dontDestroyOnLoad_ = true;
}

// Built from the object upwards, each name going in front: "/Hud", then "/Canvas/Hud". Siblings of
// the same name share a path; IndexedPath tells them apart.
std::string GameObject::Path() const {
    std::string path;
    for (const Transform* t = &transform_; t; t = t->parent())
        path = "/" + t->gameObject().name + path;
    return path;
}

namespace {

/// The objects beside `go`: its parent's children, or the scene's roots.
std::vector<GameObject*> Siblings(const GameObject& go) {
    // The list includes `go` itself, which IndexedPath needs to find its place.
    std::vector<GameObject*> out;
    if (const Transform* p = go.transform().parent()) {
        for (Transform* c : p->children())
            out.push_back(&c->gameObject());
    } else if (Engine* e = Engine::Current()) {
        out = e->roots();
    }
    return out;
}

/// Splits "Enemy[3]" into "Enemy" and 3; false when the part ends in no place number.
bool SplitPlace(std::string_view part, std::string_view& name, std::size_t& place) {
    if (part.size() < 4 || part.back() != ']') return false;
    const std::size_t open = part.rfind('[');
    // Refuses a missing name, empty brackets and more than six digits, so the number stays at or
    // below 999999. In "Enemy[3]" the bracket is at 5 and the size is 8, which leaves 8 - 5 - 2 =
    // 1 digit.
    if (open == std::string_view::npos || open == 0 || open + 2 >= part.size() || part.size() - open - 2 > 6)
        return false;
    std::size_t n = 0;
    for (char ch : part.substr(open + 1, part.size() - open - 2)) {
        if (ch < '0' || ch > '9') return false;
        n = n * 10 + static_cast<std::size_t>(ch - '0');
    }
    name = part.substr(0, open);
    place = n;
    return true;
}

/// Follows `parts[i..]` down from the objects in `level` (children of `at`, or roots when `at` is null).
GameObject* Follow(GameObject* at, const std::vector<GameObject*>& level,
                   const std::vector<std::string_view>& parts, std::size_t i) {
    if (i == parts.size()) return at;
    const std::string_view part = parts[i];
    auto below = [](GameObject* g) {
        std::vector<GameObject*> kids;
        for (Transform* c : g->transform().children())
            kids.push_back(&c->gameObject());
        return kids;
    };
    // Empty parts from doubled or trailing slashes stay at the same level, just like ".".
    if (part.empty() || part == ".") return Follow(at, level, parts, i + 1);
    if (part == "..") {
        if (!at) return nullptr;
        GameObject* up = at->transform().parent() ? &at->transform().parent()->gameObject() : nullptr;
        // Going up from a root leaves no object but keeps the roots as the level, so
        // "/Canvas/../Menu" finds the root "Menu". A second ".." there fails.
        return Follow(up, up ? below(up) : Siblings(*at), parts, i + 1);
    }
    std::string_view name;
    std::size_t place = 0;
    if (SplitPlace(part, name, place)) {
        std::size_t seen = 0;
        // Places count from zero among the objects of that name only, so "Enemy[1]" is the second
        // "Enemy". Once it is found, the result is final, even if the rest of the path fails below
        // it.
        for (GameObject* g : level)
            if (g->name == name && seen++ == place) return Follow(g, below(g), parts, i + 1);
        // Not a place after all: a name that ends in brackets.
    }
    // Without a place, each object of that name is tried in turn until one of them leads to the
    // end of the path.
    for (GameObject* g : level)
        if (g->name == part)
            if (GameObject* hit = Follow(g, below(g), parts, i + 1)) return hit;
    return nullptr;
}

}  // namespace

std::string GameObject::IndexedPath() const {
    std::string path;
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        std::size_t same = 0, place = 0;
        for (GameObject* s : Siblings(g))
            if (s->name == g.name) {
                // `same` still holds the number of namesakes seen before this one, which is its
                // zero-based place. The second of three "Enemy" objects under "Wave" gives
                // "/Wave/Enemy[1]", while a unique name gets no brackets.
                if (s == &g) place = same;
                ++same;
            }
        path = "/" + g.name + (same > 1 ? "[" + std::to_string(place) + "]" : "") + path;
    }
    return path;
}

GameObject* GameObject::AtPath(std::string_view path) {
    Engine* e = Engine::Current();
    if (!e || path.empty() || path[0] != '/') return nullptr;
    std::vector<std::string_view> parts;
    for (std::string_view rest = path.substr(1);;) {
        const std::size_t slash = rest.find('/');
        // The parts are views into `path`, so no text is copied and they are good only during this
        // call.
        parts.push_back(rest.substr(0, slash));
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    // "/" alone names nothing; the first named part picks a root.
    std::size_t first = 0;
    while (first < parts.size() && (parts[first].empty() || parts[first] == "."))
        ++first;
    if (first == parts.size()) return nullptr;
    return Follow(nullptr, e->roots(), parts, first);
}

// An object that is not in the root list gets the list's size, one past the last valid index;
// without an engine the result is 0.
int GameObject::RootIndex() const {
    Engine* e = Engine::Current();
    if (!e) return 0;
    auto& r = e->roots();
    return static_cast<int>(std::find(r.begin(), r.end(), this) - r.begin());
}

}  // namespace pb
