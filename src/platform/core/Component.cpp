/*
 * Turns a component's on/off state into its lifecycle hooks. Refresh compares what the object's
 * activation and WantsEnabled ask for with live_, then runs Awake, OnEnable or OnDisable and
 * enters or leaves the engine's update list. The destructor drops a list entry that is still left.
 */
#include "platform/core/Component.h"

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace pb {

Component::~Component() {
    if (inUpdateList_)
        if (Engine* e = Engine::Current()) e->LeaveUpdateList(this);
}

Transform& Component::transform() const {
    return owner_->transform();
}

const std::string& Component::TypeName() const {
    static const std::string kNone;
    return typeName_ ? *typeName_ : kNone;
}

bool Component::CompareTag(std::string_view tag) const {
    return owner_->tag == tag;
}

void Component::Refresh() {
    if (destroyed_ || !owner_) return;
    Engine* engine = Engine::Current();
    GameObject* go = owner_;
    if (go->activeInHierarchy() && !awoken_) {
        awoken_ = true;
        Awake();
        if (destroyed_) return;
    }
    const bool want = go->activeInHierarchy() && awoken_ && WantsEnabled();
    if (want && !live_) {
        // Set before OnEnable, so a Refresh made inside that hook does not enable it twice.
        live_ = true;
        engine->EnterUpdateList(this);
        if (!started_) engine->QueueStart(this);
        OnEnable();
    } else if (!want && live_) {
        live_ = false;
        engine->LeaveUpdateList(this);
        OnDisable();
    }
    // Disabling the component alone leaves its sequences and invokes running; an inactive object
    // stops them.
    if (!go->activeInHierarchy())
        if (auto* b = dynamic_cast<Behaviour*>(this)) {
            b->StopAllSequences();
            b->CancelInvoke();
        }
}

}  // namespace pb
