// The same scene stepped twice gives the same poses, step for step.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "PhysicsTestScene.h"
#include "support/StateHash.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

using test::AddBody;
using test::AddBox;
using test::AddSphere;
using test::Object;

// Runs one busy physics scene twice, in a fresh world for each run, and compares a hash of the
// poses and the number of trigger events. Mix folds in the raw bits of a float, so a difference in
// the last bit, or between 0.0 and -0.0, changes the result. The hash also depends on order, so
// bodies and pose components must be visited in the same sequence in both runs.
void Mix(std::uint64_t& h, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
}

/// Boxes and balls tumbling onto a slope, pushed by a sweeping kinematic paddle and a blast, with
/// a trigger that counts who passes. Returns a hash of every body's pose after every step.
std::uint64_t RunScene(int* triggerEvents = nullptr) {
    test::TestWorld world;
    std::vector<std::string> events;
    GameObject* ground = test::Ground();
    ground->transform().SetRotation(Quaternion::Euler(0, 0, 8));
    GameObject* gate = Object("Gate", {0, 1, 0});
    AddBox(gate, {1, 2, 6}, true);
    test::Record(gate, events);
    GameObject* paddle = Object("Paddle", {-6, 0.6f, 0});
    AddBody(paddle, true);
    AddBox(paddle, {0.3f, 1, 5});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 24; ++i) {
        // Six columns in four layers: i = 13 gives x -2, y 3, z -0.5. The integer division i / 6
        // picks the layer.
        GameObject* go =
            Object("Piece" + std::to_string(i),
                   {-3.0f + static_cast<float>(i % 6), 1.0f + static_cast<float>(i / 6), -1.5f + (i % 3)});
        go->transform().SetRotation(
            Quaternion::Euler(static_cast<float>(i) * 17, static_cast<float>(i) * 31, 0));
        bodies.push_back(AddBody(go, false, 1.0f + static_cast<float>(i % 4)));
        if (i % 2)
            AddBox(go, {0.5f, 0.4f, 0.6f});
        else
            AddSphere(go, 0.3f);
    }
    std::uint64_t h = 1469598103934665603ull;
    for (int step = 0; step < 300; ++step) {
        // Moved before the step, so the solver sees the new place: x runs from -6 to 2.97 at step
        // 299, sweeping across the columns of pieces.
        paddle->transform().SetPosition({-6 + 0.03f * static_cast<float>(step), 0.6f, 0});
        if (step == 120)
            for (Rigidbody* rb : bodies)
                rb->AddExplosionForce(40, {0, 0, 0}, 8, 1, ForceMode::Impulse);
        // The second run can match only if its new world starts with the same gravity as the
        // first, not with this value.
        if (step == 200) Physics::SetGravity({0, -14, 0});
        test::Steps(world.engine(), 1);
        for (Rigidbody* rb : bodies) {
            const Vector3 p = rb->transform().position();
            const Quaternion q = rb->transform().rotation();
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
                Mix(h, f);
        }
    }
    if (triggerEvents) *triggerEvents = static_cast<int>(events.size());
    // Masked to 24 bits because a float holds integers of that size exactly; a wider value could
    // be rounded and hide a difference.
    Mix(h, static_cast<float>(test::StateHash(world.engine()) & 0xFFFFFF));
    return h;
}

TEST(PhysicsDeterminismTest, SameSceneSameStepsSamePoses) {
    int eventsA = 0, eventsB = 0;
    const std::uint64_t a = RunScene(&eventsA);
    const std::uint64_t b = RunScene(&eventsB);
    EXPECT_EQ(a, b);
    EXPECT_EQ(eventsA, eventsB);
    // Without this, two runs that both recorded no events would still pass the comparison above.
    EXPECT_GT(eventsA, 0) << "the scene should exercise the trigger";
}

}  // namespace
}  // namespace pb
