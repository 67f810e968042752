#pragma once
// The stand-in running chicken the benchmarks build: a kinematic body capsule tagged "Enemy" with a
// head sphere tagged "E1Head", both on `layer`.
#include "platform/core/GameObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace pb::bench {

inline GameObject* ChickenBody(const Vector3& at, int layer = 0) {
    GameObject* root = GameObject::Create("Chicken");
    root->tag = "Enemy";
    root->layer = layer;
    root->transform().SetPosition(at);
    root->AddComponent<Rigidbody>()->isKinematic = true;
    auto* body = root->AddComponent<CapsuleCollider>();
    body->center = {0, 0.5f, 0};
    body->radius = 0.35f;
    body->height = 1.0f;
    GameObject* head = GameObject::Create("Head", &root->transform());
    head->tag = "E1Head";
    head->layer = layer;
    head->transform().SetLocalPosition({0, 1.25f, 0.2f});
    head->AddComponent<SphereCollider>()->radius = 0.25f;
    return root;
}

}  // namespace pb::bench
