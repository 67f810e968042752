#pragma once
// The firing range the ray weapons' benchmarks shoot in: ground, a far wall and 150 running
// chickens at random (seed 7) in a play-sized arena, one more chicken 6 m straight ahead, and the
// player's camera on its holder 1.7 m up, aimed at that chicken's body.
#include <optional>

#include "BenchChicken.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rng.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "round/HitReceiver.h"

namespace pb::bench {

/// Takes the hits in place of the running chicken's real target, so the figure is the weapon's
/// own cost (the chickens never die).
class BenchTarget : public HitReceiver {
  public:
    float taken = 0;
    void TakeHit(float amount, HitZone, const std::optional<HitPlace>&) override { taken += amount; }
    void QuickDie(bool) override {}
};

inline GameObject* RangeBox(const char* name, const Vector3& at, const Vector3& size) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

/// A running chicken: the body capsule tagged "Enemy" with a head sphere tagged "E1Head", and
/// the stand-in target.
inline GameObject* RangeChicken(const Vector3& at) {
    GameObject* root = ChickenBody(at);
    root->AddComponent<BenchTarget>();
    return root;
}

/// Builds the range (see the file comment) and returns the camera object.
inline GameObject* BuildRange(int chickens = 150) {
    RangeBox("Ground", {0, -0.5f, 0}, {60, 1, 60});
    RangeBox("WallN", {0, 2, 30}, {60, 4, 1});
    Rng rng(7);
    for (int i = 0; i < chickens; ++i)
        RangeChicken({rng.Range(-25.0f, 25.0f), 0, rng.Range(8.0f, 28.0f)});
    RangeChicken({0, 0, 6});
    GameObject* holder = GameObject::Create("Holder");
    holder->transform().SetPosition({0, 1.7f, 0});
    GameObject* cam = GameObject::Create("Camera", &holder->transform());
    cam->AddComponent<Camera>();
    cam->transform().LookAt({0, 0.5f, 6});
    return cam;
}

}  // namespace pb::bench
