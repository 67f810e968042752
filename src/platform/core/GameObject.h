#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace pb {

class Scene;

/// A scene object: name, tag, layer, activation, a Transform and its components.
/// Owned by the engine; it lives in a scene until destroyed or until its scene is left
/// (unless it is marked to survive scene loads). Hold it through Ref<GameObject>.
class GameObject : public Object {
  public:
    /// Makes an active, empty object at the root of the active scene (or under `parent`).
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  ///< 0..31, see Layers

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates this object; the change cascades through its children before
    /// this call returns (Awake/OnEnable or OnDisable run inside it).
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    /// Adds a component; if the object is active, its Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        raw->hasFrameHooks = OverridesFrameHooks<T>();
        Attach(std::move(component), nullptr);
        return raw;
    }
    /// Adds a component made elsewhere (the scene loader, by registered type name).
    Component* AddComponent(std::unique_ptr<Component> component, const std::string* typeName);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    /// The first component whose registered type name is `typeName`, or whose type derives
    /// from a registered type of that name.
    Component* GetComponentByName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Finds an active object by name ("Player") or by absolute path ("/Canvas/Hud/WaveText").
    static GameObject* Find(std::string_view nameOrPath);
    /// The first active object with this tag, in hierarchy order; nullptr if none.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    /// Keeps this (root) object alive when another scene is loaded.
    void DontDestroyOnLoad();
    bool survivesSceneLoad() const { return dontDestroyOnLoad_; }

    /// Slash-separated path from the scene root, starting with "/".
    std::string Path() const;
    /// Path() with a place number after each name that siblings share, counted from 0 in sibling order
    /// ("/Pool/Enemy[0]", "/Pool/Enemy[1]"); a name no sibling shares stays bare. AtPath reads it back.
    std::string IndexedPath() const;
    /// Any object, active or not, at a path from the scene root ("/Canvas/Hud/WaveText"). A part may
    /// pick one of same-named siblings by place ("Enemy[2]", counted from 0); a part without a place
    /// names the first object of that name under which the rest of the path exists. nullptr if none.
    static GameObject* AtPath(std::string_view path);
    /// Position among the scene's root objects (roots only).
    int RootIndex() const;

    ~GameObject() override;

  private:
    friend class Engine;
    friend class Transform;
    friend class SceneBuilder;
    explicit GameObject(std::string n);

    void Attach(std::unique_ptr<Component> component, const std::string* typeName);
    void UpdateActiveState(bool parentActive);
    void OnParentChanged();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* c : transform_.children())
            c->gameObject().CollectInChildren(out, includeInactive);
    }

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dontDestroyOnLoad_ = false;
    bool isRoot_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

}  // namespace pb
