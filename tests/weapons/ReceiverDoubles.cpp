#include "ReceiverDoubles.h"

#include "platform/core/ComponentRegistry.h"

namespace pb::test {

std::vector<HitCall>& HitCalls() {
    static std::vector<HitCall> calls;
    return calls;
}

namespace {
// Static initialisation runs before main, so these names are taken before the game registers
// its own types (registering a name again changes nothing).
[[maybe_unused]] const bool kRegistered = [] {
    ComponentRegistry::Add<FakeTarget>(kTarget);
    ComponentRegistry::Add<FakeTargetE2>(kTargetE2);
    ComponentRegistry::Add<FakeEnemy3>(kEnemy3);
    ComponentRegistry::Add<FakeTargetE4>(kTargetE4);
    ComponentRegistry::Add<FakeBoss>("EnemyBossController");
    ComponentRegistry::Add<FakeTnt>(kTnt);
    ComponentRegistry::Add<FakeTargetB>(kTargetB);
    ComponentRegistry::Add<FakeArmy>(kArmy);
    ComponentRegistry::Add<FakeTargetHat>(kTargetHat);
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
