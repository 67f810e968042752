#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"

namespace pb {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {}

GameObject::~GameObject() {
    for (auto& c : components_)
        c->destroyed_ = true;
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    GameObject* go = Engine::Current()->NewGameObject(std::move(name));
    if (parent) go->transform().SetParent(parent, false);
    return go;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_.parent();
    UpdateActiveState(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::UpdateActiveState(bool parentActive) {
    const bool now = activeSelf_ && parentActive && !IsDestroying();
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Hooks may add components, re-parent children or flip this object again; snapshots keep
    // the walk safe, and a nested change that already handled the rest ends this one.
    std::vector<Ref<Component>> comps;
    comps.reserve(components_.size());
    for (auto& c : components_)
        comps.emplace_back(c.get());
    for (auto& ref : comps) {
        if (activeInHierarchy_ != now) return;
        if (Component* c = ref.get()) c->Refresh();
    }
    std::vector<Ref<GameObject>> kids;
    kids.reserve(static_cast<std::size_t>(transform_.childCount()));
    for (Transform* t : transform_.children())
        kids.emplace_back(&t->gameObject());
    for (auto& ref : kids) {
        if (activeInHierarchy_ != now) return;
        GameObject* child = ref.get();
        if (child && child->transform_.parent() == &transform_) child->UpdateActiveState(now);
    }
}

void GameObject::OnParentChanged() {
    Engine* e = Engine::Current();
    Transform* p = transform_.parent();
    if (!p && !isRoot_) {
        e->AddRoot(this);
    } else if (p && isRoot_) {
        e->RemoveRoot(this);
        dontDestroyOnLoad_ = false;
    }
    UpdateActiveState(p ? p->gameObject().activeInHierarchy_ : true);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, const std::string* typeName) {
    Component* raw = component.get();
    Attach(std::move(component), typeName);
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component, const std::string* typeName) {
    Component* raw = component.get();
    raw->owner_ = this;
    raw->typeName_ = typeName ? typeName : ComponentRegistry::NameOf(typeid(*raw));
    components_.push_back(std::move(component));
    raw->Refresh();
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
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
    if (transform_.parent()) transform_.SetParent(nullptr, true);
    dontDestroyOnLoad_ = true;
}

std::string GameObject::Path() const {
    std::string path;
    for (const Transform* t = &transform_; t; t = t->parent())
        path = "/" + t->gameObject().name + path;
    return path;
}

int GameObject::RootIndex() const {
    Engine* e = Engine::Current();
    if (!e) return 0;
    auto& r = e->roots();
    return static_cast<int>(std::find(r.begin(), r.end(), this) - r.begin());
}

}  // namespace pb
