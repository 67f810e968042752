// Engine systems run in their phases in order; a system made in the middle of a pass (first used
// inside another system's Run) joins from the next pass and no system runs twice in one pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

std::vector<std::string>& Runs() {
    static std::vector<std::string> runs;
    return runs;
}

template <int kOrder>
class Probe : public EngineSystem {
  public:
    bool RunsIn(SystemPhase phase) const override { return phase == SystemPhase::PostLate; }
    int Order() const override { return kOrder; }
    void Run(SystemPhase, float) override { Runs().push_back("order " + std::to_string(kOrder)); }
};

// Makes a system that sorts before it, the first time it runs.
class Maker : public EngineSystem {
  public:
    bool RunsIn(SystemPhase phase) const override { return phase == SystemPhase::PostLate; }
    int Order() const override { return 5; }
    void Run(SystemPhase, float) override {
        Runs().push_back("maker");
        Engine::Current()->System<Probe<1>>();
    }
};

TEST(EngineSystemTest, ASystemMadeDuringAPassRunsFromTheNextPassInItsOrder) {
    test::TestWorld world;
    world.engine().System<Probe<9>>();
    world.engine().System<Maker>();
    Runs().clear();
    world.Frames(1);
    EXPECT_EQ(Runs(), (std::vector<std::string>{"maker", "order 9"})) << "each once, the new one not yet";
    Runs().clear();
    world.Frames(1);
    EXPECT_EQ(Runs(), (std::vector<std::string>{"order 1", "maker", "order 9"}));
}

}  // namespace
}  // namespace pb
