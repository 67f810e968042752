#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace pb {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// A piece of behaviour or engine data attached to a GameObject; owned by that object.
/// The lifecycle hooks are called only by the engine, in this order: Awake (once, the first
/// time the object is active) → OnEnable → Start (once, before the first Update) → each fixed
/// step FixedUpdate, then physics callbacks → each frame Update, then resumed sequences, then
/// animators, then LateUpdate → OnDisable → OnDestroy. Plain components (not Behaviours) are
/// always enabled.
class Component : public Object {
  public:
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    /// The registered type name ("WaveSpawner"); empty for unregistered types.
    const std::string& TypeName() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    bool CompareTag(std::string_view tag) const;

    /// Whether the engine calls this component's FixedUpdate, Update and LateUpdate. Set from the
    /// component's type when it is made (false when the type overrides none of them), so the frame
    /// passes skip the many components that only hold data.
    bool hasFrameHooks = true;

    /// Whether the lifecycle currently counts this component as on (enabled on an active object).
    bool isLive() const { return live_; }

    // Lifecycle hooks (see the class comment). Public so the engine's systems can forward
    // callbacks, but only the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Physics callbacks: `other` is the collider met; delivered after each fixed step.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

  protected:
    /// Whether this component wants to be on when its object is active (Behaviour: `enabled`).
    virtual bool WantsEnabled() const { return true; }
    /// Re-evaluates the lifecycle state after `enabled` or the object's activation changed.
    void Refresh();

  private:
    friend class GameObject;
    friend class Engine;
    friend class Behaviour;
    GameObject* owner_ = nullptr;
    const std::string* typeName_ = nullptr;
    bool awoken_ = false;
    bool live_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool inUpdateList_ = false;
    std::size_t updateSlot_ = 0;
};

/// Whether T, or a class between it and Component, overrides FixedUpdate, Update or LateUpdate.
template <class T>
constexpr bool OverridesFrameHooks() {
    using Hook = void (Component::*)();
    return !std::is_same_v<decltype(&T::FixedUpdate), Hook> || !std::is_same_v<decltype(&T::Update), Hook> ||
           !std::is_same_v<decltype(&T::LateUpdate), Hook>;
}

}  // namespace pb
