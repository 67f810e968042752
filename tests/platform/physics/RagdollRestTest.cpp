// A corpse-like ragdoll watched for rest: a heavy torso dropped on the floor with a light arm on a
// hinge that keeps turning (no drag, no gravity), the way a dangling limb keeps a ragdoll awake.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/HingeJoint.h"
#include "platform/physics/RagdollRest.h"
#include "PhysicsTestScene.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

using test::AddBody;
using test::AddBox;
using test::Object;
using test::Steps;

constexpr float kStep = 0.02f;

struct RestingDoll : ::testing::Test {
    test::TestWorld world;
    GameObject* torso = nullptr;
    GameObject* arm = nullptr;
    std::vector<Ref<Rigidbody>> bodies;
    RagdollRest rest;

    void SetUp() override {
        test::Ground();
        torso = Object("Torso", {0, 0.6f, 0});
        AddBox(torso, {0.6f, 0.3f, 0.4f});
        Rigidbody* t = AddBody(torso, false, 18.0f);
        arm = Object("Arm", {0.5f, 0, 0}, &torso->transform());
        AddBox(arm, {0.3f, 0.06f, 0.06f});
        Rigidbody* a = AddBody(arm, false, 1.0f);
        a->useGravity = false;
        a->angularDrag = 0;
        auto* hinge = arm->AddComponent<HingeJoint>();
        hinge->connectedBody = t;
        hinge->anchor = {-0.2f, 0, 0};
        hinge->axis = Vector3::right;  // turns about the arm's own length: never touches the floor
        bodies = {Ref<Rigidbody>(t), Ref<Rigidbody>(a)};
    }

    /// Steps `n` physics steps, watching once a step; the step at which it put the doll to sleep
    /// (-1: none).
    int Watch(int n) {
        int slept = -1;
        for (int i = 0; i < n; ++i) {
            Steps(world.engine(), 1);
            if (rest.Watch(bodies, kStep) && slept < 0) slept = i;
        }
        return slept;
    }
    bool AllAsleep() const {
        for (const auto& b : bodies)
            if (!b->IsSleeping()) return false;
        return true;
    }
};

TEST_F(RestingDoll, SleepsAsAWholeOnceTheTorsoLiesStillAndWakesWhenPushed) {
    Steps(world.engine(), 1);
    bodies[1]->angularVelocity = Vector3::right * 3.0f;  // the arm turns and keeps turning

    // The torso falls and lands within about 0.3 s; then half a second of lying still.
    const int slept = Watch(100);
    ASSERT_GE(slept, 0) << "never put to rest";
    EXPECT_GT(slept, 30) << "put to sleep before it had landed and lain still";
    EXPECT_LT(slept, 60);
    EXPECT_TRUE(AllAsleep());
    EXPECT_LT(torso->transform().position().y, 0.2f) << "lies on the floor";

    // Asleep it stays exactly where it lay, the turning arm included.
    const Vector3 torsoAt = torso->transform().position();
    const Quaternion armTurn = arm->transform().rotation();
    EXPECT_EQ(Watch(100), -1);
    EXPECT_TRUE(AllAsleep());
    EXPECT_EQ(torso->transform().position(), torsoAt);
    EXPECT_EQ(arm->transform().rotation(), armTurn);

    // A push wakes it; it slides, stops, and is put to rest again.
    bodies[0]->AddForce(Vector3::right * 18.0f * 300.0f);
    Steps(world.engine(), 1);
    EXPECT_FALSE(AllAsleep());
    EXPECT_GE(Watch(200), 0);
    EXPECT_TRUE(AllAsleep());
    EXPECT_GT(torso->transform().position().x, torsoAt.x + 0.1f) << "the push moved it";
}

TEST_F(RestingDoll, LeavesAnAnimatedDollAlone) {
    for (const auto& b : bodies)
        b->isKinematic = true;
    EXPECT_EQ(Watch(100), -1);
    EXPECT_FALSE(bodies[0]->IsSleeping());
}

// A corpse put to rest on top of another that later sinks away (its bodies stop colliding and are
// moved down by code) falls to the floor instead of staying in the air.
TEST_F(RestingDoll, RestingOnACorpseThatSinksAwayItFalls) {
    GameObject* under = Object("Under", {0, 0.25f, 0});
    AddBox(under, {1.2f, 0.5f, 1.2f});
    Ref<Rigidbody> below(AddBody(under, false, 30.0f));
    torso->transform().SetPosition({0, 0.9f, 0});
    bodies.push_back(below);
    ASSERT_GE(Watch(150), 0);
    ASSERT_TRUE(AllAsleep());
    ASSERT_GT(torso->transform().position().y, 0.5f) << "lies on the one below";

    below->detectCollisions = false;
    below->isKinematic = true;
    bodies.pop_back();
    for (int i = 0; i < 50; ++i) {
        under->transform().Translate(Vector3::down * 0.02f, Space::World);
        Steps(world.engine(), 1);
        rest.Watch(bodies, kStep);
    }
    EXPECT_LT(torso->transform().position().y, 0.25f) << "left in the air";
}

}  // namespace
}  // namespace pb
