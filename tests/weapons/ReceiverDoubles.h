#pragma once
// Stand-ins for the hit targets the weapons' hit routing reaches by name. They override the
// receivers' names (Target, TargetE2, …), so in this test program each name means the stand-in,
// which only writes down the calls it gets.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pb::test {

/// One damage call a stand-in received.
struct HitCall {
    std::string receiver;   ///< registered name of the stand-in
    std::string operation;  ///< the method called
    std::string object;     ///< path of the object the stand-in sits on
    float amount = 0;
    int eye = -1;  ///< the boss's second argument; -1 for one-argument operations
};

/// Every call since the last Clear, in order.
std::vector<HitCall>& HitCalls();

/// A receiver stand-in with a one-argument damage operation.
template <const char* kName, const char* kOperation>
class FakeReceiver : public Behaviour {
  public:
    void Take(float amount) { HitCalls().push_back({kName, kOperation, gameObject()->Path(), amount, -1}); }
    static void Fields(Reflect<FakeReceiver>& r) { r.Method(kOperation, &FakeReceiver::Take); }
};

/// The boss stand-in: damage with the eye number.
class FakeBoss : public Behaviour {
  public:
    void TakeDamageBoss(float amount, int eye) {
        HitCalls().push_back({"EnemyBossController", "TakeDamageBoss", gameObject()->Path(), amount, eye});
    }
    static void Fields(Reflect<FakeBoss>& r) { r.Method("TakeDamageBoss", &FakeBoss::TakeDamageBoss); }
};

inline constexpr char kTarget[] = "Target";
inline constexpr char kTakeDamage[] = "TakeDamage";
inline constexpr char kTargetE2[] = "TargetE2";
inline constexpr char kTakeDamage2[] = "TakeDamage2";
inline constexpr char kEnemy3[] = "Enemy3Controller";
inline constexpr char kTakeDamage3[] = "TakeDamage3";
inline constexpr char kTargetE4[] = "TargetE4";
inline constexpr char kTakeDamage4[] = "TakeDamage4";
inline constexpr char kTnt[] = "tntScript";
inline constexpr char kTakeDamageTnt[] = "TakeDamageTnt";
inline constexpr char kTargetB[] = "TargetB";
inline constexpr char kTakeDamageB[] = "TakeDamageB";
inline constexpr char kArmy[] = "armyBarrelChick";
inline constexpr char kTakeDamageArmy[] = "TakeDamageArmy";
inline constexpr char kTargetHat[] = "TargetHat";
inline constexpr char kTakeDamageHat[] = "TakeDamageHat";

using FakeTarget = FakeReceiver<kTarget, kTakeDamage>;
using FakeTargetE2 = FakeReceiver<kTargetE2, kTakeDamage2>;
using FakeEnemy3 = FakeReceiver<kEnemy3, kTakeDamage3>;
using FakeTargetE4 = FakeReceiver<kTargetE4, kTakeDamage4>;
using FakeTnt = FakeReceiver<kTnt, kTakeDamageTnt>;
using FakeTargetB = FakeReceiver<kTargetB, kTakeDamageB>;
using FakeArmy = FakeReceiver<kArmy, kTakeDamageArmy>;
using FakeTargetHat = FakeReceiver<kTargetHat, kTakeDamageHat>;

/// Adds the stand-in registered under `receiver` to `go`; false for an unknown name.
bool AddReceiver(GameObject& go, const std::string& receiver);

}  // namespace pb::test
