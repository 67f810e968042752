// The running chicken's animation: every state drives parts that exist, the run keeps the feet on
// the ground and steps, the explosion raises its two events at the blow-up and leaves no puffed-up
// pose for the next life, and the short effects switch themselves off.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "ChickenRig.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace pb::test {
namespace {

/// Stands beside the real event receiver on the model and writes down when each event arrives.
class ChickenEventProbe : public Behaviour {
  public:
    // Times are engine clock seconds, so a test can subtract a start time it read from the same
    // clock.
    struct Call {
        std::string method;
        double time;
    };
    // One list shared by all probes. It outlives the component and the test world, so a test has
    // to clear it before counting.
    static std::vector<Call>& Calls() {
        static std::vector<Call> calls;
        return calls;
    }
    void TriggerExploEvent() { Calls().push_back({"TriggerExploEvent", Now()}); }
    void TriggerExploEvent2() { Calls().push_back({"TriggerExploEvent2", Now()}); }
    // Publishes both handlers by name. No test calls them directly; the animation's events reach
    // them through these names.
    static void Fields(Reflect<ChickenEventProbe>& r) {
        r.Method("TriggerExploEvent", &ChickenEventProbe::TriggerExploEvent)
            .Method("TriggerExploEvent2", &ChickenEventProbe::TriggerExploEvent2);
    }

  private:
    static double Now() { return Engine::Current()->clock().time; }
};

/// The lowest world height of everything `root` draws (active parts only).
float LowestPoint(GameObject& root) {
    // Stays at the largest float when nothing is drawn, so an empty part can never pass for one
    // that touches the ground.
    float lowest = std::numeric_limits<float>::max();
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        Vector3 mn, mx;
        if (!r->LocalBounds(mn, mx)) continue;
        // The three bits of i pick a corner of the box: i = 5 (binary 101) gives max x, min y, max
        // z. All eight are needed because a rotated part may have any corner lowest.
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner{i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z};
            lowest = std::min(lowest, r->transform().TransformPoint(corner).y);
        }
    }
    return lowest;
}

class ChickenAnimation : public ChickenRig {
  protected:
    void SetUp() override {
        ChickenRig::SetUp();
        // A fatal failure in the base set-up only leaves that function, so it has to be checked
        // before the chicken is used.
        if (HasFatalFailure()) return;
        Activate();
        animator = chicken->GetComponentInChildren<Animator>();
        ASSERT_NE(animator, nullptr);
    }

    /// The leg bones: ragdoll bones (after the body) that reach the ground.
    std::vector<GameObject*> Legs() {
        std::vector<GameObject*> legs;
        const std::vector<GameObject*> bones = ObjectListField(*target, "bones");
        // Starts at 1 to skip the body. The test uses the pose of the moment, so call this while
        // the chicken is standing or running on the ground.
        for (std::size_t i = 1; i < bones.size(); ++i)
            if (LowestPoint(*bones[i]) < 0.1f) legs.push_back(bones[i]);
        return legs;
    }

    Animator* animator = nullptr;
};

TEST_F(ChickenAnimation, EveryStateDrivesOnlyPartsThatExist) {
    auto controller = Assets::Get<AnimatorController>("Chicken");
    ASSERT_NE(controller, nullptr);
    ASSERT_GE(controller->states().size(), 3u);
    for (const auto& state : controller->states()) {
        animator->Play(state.name);
        // Time has to pass in each state for its curves to be applied and any complaint to reach
        // the log.
        world.Seconds(0.3f);
        for (const std::string& line : world.TakeLog())
            EXPECT_EQ(line.find("Animator on"), std::string::npos) << state.name << ": " << line;
    }
}

TEST_F(ChickenAnimation, RunningKeepsAFootOnTheGroundAndLiftsTheOther) {
    const std::vector<GameObject*> legs = Legs();
    // Guards the two fixed indexes below.
    ASSERT_EQ(legs.size(), 2u);
    for (const char* state : {"Run", "RunSmoke"}) {
        SCOPED_TRACE(state);
        animator->Play(state);
        float lowestEver = 1, highestStep = 0;
        for (int frame = 0; frame < 60; ++frame) {
            world.Frames(1);
            const float a = LowestPoint(*legs[0]), b = LowestPoint(*legs[1]);
            lowestEver = std::min(lowestEver, std::min(a, b));
            // Only the lower foot must be down. With feet at 0.02 and 0.09 this passes on 0.02,
            // and the 0.09 counts as a step.
            EXPECT_LT(std::min(a, b), 0.06f) << "both feet in the air at frame " << frame;
            highestStep = std::max(highestStep, std::max(a, b));
        }
        EXPECT_GT(lowestEver, -0.06f) << "a foot sinks into the ground";
        EXPECT_GT(highestStep, 0.04f) << "the feet never leave the ground";
    }
}

TEST_F(ChickenAnimation, TheExplosionRaisesItsEventsAtTheBlowUpAndLeavesNoPuffedUpPose) {
    // The type is registered before it is added, and it goes on the animator's own object, where
    // the events are delivered.
    ComponentRegistry::Add<ChickenEventProbe>("ChickenEventProbe");
    ChickenEventProbe::Calls().clear();
    animator->gameObject()->AddComponent<ChickenEventProbe>();
    auto* body = dynamic_cast<MeshRenderer*>(ComponentListField(*target, "rend").at(0));
    ASSERT_NE(body, nullptr);

    world.Seconds(0.2f);
    const double start = world.engine().clock().time;
    animator->SetTrigger("exploTrig");
    float biggest = 0;
    // Stops at the first event, so the size is measured only up to the blow-up; the 1.6 s limit
    // keeps a missing event from looping forever.
    while (world.engine().clock().time < start + 1.6 && ChickenEventProbe::Calls().empty()) {
        world.Frames(1);
        biggest = std::max(biggest, body->transform().lossyScale().x);
    }
    EXPECT_GT(biggest, 1.5f) << "the chicken puffs up before it blows";
    // Leaves room for the second event, and for a repeated one, which would break the exact count
    // below.
    world.Seconds(0.3f);

    const auto& calls = ChickenEventProbe::Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "TriggerExploEvent");
    EXPECT_EQ(calls[1].method, "TriggerExploEvent2");
    EXPECT_GT(calls[0].time - start, 0.5) << "too quick to see the charge";
    EXPECT_LT(calls[0].time - start, 1.0) << "a dying runner must not keep running about";
    EXPECT_GE(calls[1].time, calls[0].time);

    // The state ends by itself and the next run wipes the swelling and the red face.
    world.Seconds(1.0f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Run");
    EXPECT_NEAR(body->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(body->transform().localScale().y, 1.0f, 1e-4f);
    // A red face shows as lowered green and blue, so those two channels must be back at full.
    const Color c = body->sharedMaterial().color();
    EXPECT_NEAR(c.g, 1.0f, 1e-3f);
    EXPECT_NEAR(c.b, 1.0f, 1e-3f);
}

struct EffectCase {
    const char* name;
    float life;  ///< seconds until it switches itself off
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << c.name;
}

class ChickenEffects : public ::testing::TestWithParam<EffectCase> {
  protected:
    TestWorld world;
};

TEST_P(ChickenEffects, BurstsThenSwitchesItselfOff) {
    const EffectCase& c = GetParam();
    std::string error;
    auto tpl = Assets::Get<Template>(c.name, &error);
    ASSERT_NE(tpl, nullptr) << error;
    GameObject* fx = SceneLoader::Instantiate(*tpl, Vector3{2, 0, 1}, Quaternion::identity);
    ASSERT_NE(fx, nullptr);
    // Goes null if the effect is destroyed, which tells that apart from being switched off.
    Ref<GameObject> ref(fx);
    world.Seconds(0.25f);
    int particles = 0;
    for (ParticleSystem* ps : fx->GetComponentsInChildren<ParticleSystem>())
        particles += ps->particleCount();
    EXPECT_GT(particles, 10) << "the burst shows";
    // Together with the 0.25 s above this stops 0.15 s before the end of the effect's life; the
    // next wait ends 0.15 s after it. For a life of 1.8 s the checks fall at 1.65 s and 1.95 s.
    world.Seconds(c.life - 0.4f);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(fx->activeSelf()) << "still playing";
    world.Seconds(0.3f);
    EXPECT_FALSE(fx->activeSelf()) << "left over effects must not pile up in view";
    for (const std::string& line : world.TakeLog())
        EXPECT_EQ(line.find("Animator on"), std::string::npos) << line;
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique.
INSTANTIATE_TEST_SUITE_P(ShortLived, ChickenEffects,
                         ::testing::Values(EffectCase{"KeyEffect", 1.8f},
                                           EffectCase{"ChickenIceShards", 1.4f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pb::test
