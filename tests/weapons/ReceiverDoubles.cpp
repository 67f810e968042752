#include "ReceiverDoubles.h"

namespace pb::test {

std::vector<HitCall>& HitCalls() {
    static std::vector<HitCall> calls;
    return calls;
}

FakeReceiver* AddReceiver(GameObject& go, const std::string& receiver) {
    auto* fake = go.AddComponent<FakeReceiver>();
    fake->kind = receiver;
    return fake;
}

}  // namespace pb::test
