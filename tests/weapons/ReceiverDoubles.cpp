#include "ReceiverDoubles.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace pb::test {

std::vector<HitCall>& HitCalls() {
    // Created on first use, so there is no start-up order to mind.
    static std::vector<HitCall> calls;
    return calls;
}

FakeReceiver* AddReceiver(GameObject& go, const std::string& receiver) {
    auto* fake = go.AddComponent<FakeReceiver>();
    fake->kind = receiver;
    return fake;
}

GameObject* AddBoxTarget(const std::string& name, const std::string& tag, const std::string& receiver,
                         const Vector3& at, const Vector3& size) {
    GameObject* go = GameObject::Create(name);
    go->tag = tag;
    go->transform().SetPosition(at);
    go->AddComponent<Rigidbody>()->isKinematic = true;
    go->AddComponent<BoxCollider>()->size = size;
    AddReceiver(*go, receiver);
    // Lets a ray cast right away meet the box at its new position.
    Physics::SyncTransforms();
    return go;
}

}  // namespace pb::test
