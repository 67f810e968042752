#pragma once
// Small builders shared by the physics tests.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace pb::test {

/// Runs `n` frames of one fixed physics step each. (A frame of exactly 0.02f seconds is a hair
/// shorter than the step, so every few frames would run none; a frame 0.1 µs longer never does.)
inline void Steps(Engine& engine, int n) {
    constexpr float kFrame = static_cast<float>(0.02 + 1e-7);
    for (int i = 0; i < n; ++i)
        engine.Step(kFrame);
}

inline GameObject* Object(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    if (parent)
        go->transform().SetLocalPosition(position);
    else
        go->transform().SetPosition(position);
    return go;
}

inline BoxCollider* AddBox(GameObject* go, const Vector3& size, bool trigger = false) {
    auto* c = go->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
}

inline SphereCollider* AddSphere(GameObject* go, float radius, bool trigger = false) {
    auto* c = go->AddComponent<SphereCollider>();
    c->radius = radius;
    c->isTrigger = trigger;
    return c;
}

inline Rigidbody* AddBody(GameObject* go, bool kinematic, float mass = 1.0f) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    rb->mass = mass;
    return rb;
}

/// A static ground slab whose top face is at y = 0.
inline GameObject* Ground(const std::string& name = "Ground", float half = 20.0f) {
    GameObject* go = Object(name, {0, -0.5f, 0});
    AddBox(go, {half * 2, 1, half * 2});
    return go;
}

/// Writes every physics callback it receives as "self:Enter:other", "self:Exit:other" or
/// "self:Hit:other" into a shared list; an optional action runs inside each callback.
class ContactLog : public Behaviour {
  public:
    std::vector<std::string>* out = nullptr;
    std::function<void(ContactLog&, Collider&)> onEnter;
    Collision lastCollision;

    void OnTriggerEnter(Collider& other) override {
        Note("Enter", other);
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        lastCollision = c;
        Note("Hit", *c.collider);
    }

  private:
    void Note(const char* what, Collider& other) {
        if (out) out->push_back(gameObject()->name + ":" + what + ":" + other.gameObject()->name);
    }
};

inline ContactLog* Record(GameObject* go, std::vector<std::string>& out) {
    auto* log = go->AddComponent<ContactLog>();
    log->out = &out;
    return log;
}

}  // namespace pb::test
