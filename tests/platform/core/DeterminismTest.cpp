// Same seed, same frames → the same state, and a stored hash catches any change to the core's
// frame order, timing or random numbers.
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "support/StateHash.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

/// Walks about at random, spawns and retires helpers on timed sequences.
class Wanderer : public Behaviour {
  public:
    float speed = 1;
    int spawned = 0;
    Vector3 heading;
    void Start() override {
        StartSequence(SpawnLoop());
        InvokeRepeating([this] { heading = Random::onUnitSphere(); }, 0.1f, 0.37f);
    }
    void Update() override {
        transform().Translate(heading * speed * Time::deltaTime(), Space::World);
        transform().Rotate(Vector3{0, Random::Range(-5.0f, 5.0f), 0});
    }
    Sequence SpawnLoop() {
        while (true) {
            co_await Wait(Random::Range(0.2f, 0.6f));
            GameObject* kid = GameObject::Create("kid" + std::to_string(spawned++), &transform());
            kid->transform().SetLocalPosition(Vector3{static_cast<float>(Random::Range(-3, 3)), 0, 1});
            Engine::Current()->Destroy(kid, Random::Range(0.5f, 1.5f));
        }
    }
    static void Fields(Reflect<Wanderer>& r) {
        r.Field("speed", &Wanderer::speed)
            .Field("spawned", &Wanderer::spawned)
            .Field("heading", &Wanderer::heading);
    }
};

std::uint64_t RunWorld(std::uint64_t seed) {
    ComponentRegistry::Add<Wanderer>("Wanderer");
    test::TestWorld world(seed);
    for (int i = 0; i < 5; ++i) {
        auto* w = GameObject::Create("w" + std::to_string(i))->AddComponent<Wanderer>();
        w->speed = 1.0f + static_cast<float>(i);
    }
    world.Frames(600);
    return test::StateHash(world.engine());
}

TEST(DeterminismTest, SameSeedSameFramesSameState) {
    const std::uint64_t a = RunWorld(7);
    EXPECT_EQ(a, RunWorld(7));
    EXPECT_NE(a, RunWorld(8));
    // The stored value: if this changes, the core's frame order, timing or random stream changed.
    EXPECT_EQ(a, 1904184839393204885ull) << "stored hash; update it only for a deliberate change";
}

}  // namespace
}  // namespace pb
