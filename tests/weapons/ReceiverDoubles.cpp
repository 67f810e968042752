#include "ReceiverDoubles.h"

#include "platform/core/ComponentRegistry.h"

namespace pb::test {

std::vector<HitCall>& HitCalls() {
    static std::vector<HitCall> calls;
    return calls;
}

namespace {
// The stand-ins override the receivers' names, whether the game registers its own types before
// or after this.
[[maybe_unused]] const bool kRegistered = [] {
    ComponentRegistry::Override<FakeTarget>(kTarget);
    ComponentRegistry::Override<FakeTargetE2>(kTargetE2);
    ComponentRegistry::Override<FakeEnemy3>(kEnemy3);
    ComponentRegistry::Override<FakeTargetE4>(kTargetE4);
    ComponentRegistry::Override<FakeBoss>("EnemyBossController");
    ComponentRegistry::Override<FakeTnt>(kTnt);
    ComponentRegistry::Override<FakeTargetB>(kTargetB);
    ComponentRegistry::Override<FakeArmy>(kArmy);
    ComponentRegistry::Override<FakeTargetHat>(kTargetHat);
    return true;
}();
}  // namespace

bool AddReceiver(GameObject& go, const std::string& receiver) {
    const ComponentType* type = ComponentRegistry::Find(receiver);
    if (!type) return false;
    go.AddComponent(type->create(), &type->name);
    return true;
}

}  // namespace pb::test
