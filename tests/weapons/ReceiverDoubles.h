#pragma once
// A stand-in hit target for the weapons' tests: it implements the hit-receiver interface and only
// writes down the hits it gets, so a test can put one wherever a kind's hit target would sit.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"
#include "round/HitReceiver.h"

namespace pb::test {

/// One hit a stand-in received.
struct HitCall {
    std::string receiver;  ///< the kind the stand-in stands for ("Target", "BossHitTarget" …)
    std::string object;    ///< path of the object the stand-in sits on
    float amount = 0;
    HitZone zone = HitZone::Body;
};

/// Every hit since the last clear, in order.
std::vector<HitCall>& HitCalls();

/// Records every hit; QuickDie is counted apart.
class FakeReceiver : public HitReceiver {
  public:
    std::string kind;
    int quickDeaths = 0;
    void TakeHit(float amount, HitZone zone, const std::optional<HitPlace>&) override {
        HitCalls().push_back({kind, gameObject()->Path(), amount, zone});
    }
    void QuickDie(bool) override { ++quickDeaths; }
};

/// Adds a stand-in for the kind `receiver` to `go`.
FakeReceiver* AddReceiver(GameObject& go, const std::string& receiver);

/// A kinematic box body `name` tagged `tag` at `at` (world) with a stand-in for the kind `receiver`.
GameObject* AddBoxTarget(const std::string& name, const std::string& tag, const std::string& receiver,
                         const Vector3& at, const Vector3& size);

}  // namespace pb::test
