// Bodies: kinematic ones following their transforms, forces and blasts, gravity, sleeping.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "PhysicsTestScene.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

using test::AddBody;
using test::AddBox;
using test::AddSphere;
using test::Object;
using test::Steps;

constexpr float kDt = 0.02f;

class RigidbodyTest : public ::testing::Test {
  protected:
    void Step(int n = 1) { Steps(world.engine(), n); }
    /// A free-floating dynamic ball (no gravity unless asked).
    Rigidbody* Ball(const std::string& name, const Vector3& at, bool gravity = false, float mass = 1.0f) {
        GameObject* go = Object(name, at);
        Rigidbody* rb = AddBody(go, false, mass);
        rb->useGravity = gravity;
        AddSphere(go, 0.25f);
        return rb;
    }
    test::TestWorld world;
};

TEST_F(RigidbodyTest, KinematicBodyFollowsAMovingParentAndCarriesWhatRestsOnIt) {
    test::Ground();
    GameObject* train = Object("Train", {0, 0, 0});
    GameObject* car = Object("Car", {0, 1, 0}, &train->transform());
    Rigidbody* carBody = AddBody(car, true);
    AddBox(car, {4, 0.5f, 2});
    GameObject* crate = Object("Crate", {0, 1.75f, 0});
    AddBody(crate, false);
    AddBox(crate, {1, 1, 1});
    Step(25);  // the crate settles on the car
    ASSERT_NEAR(crate->transform().position().y, 1.75f, 0.03f);
    // The parent (no body of its own) moves at 1 m/s; the car follows and takes the crate along.
    for (int i = 0; i < 100; ++i) {
        train->transform().Translate({kDt, 0, 0}, Space::World);
        Step();
    }
    EXPECT_NEAR(car->transform().position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(carBody->kinematicVelocity().x, 1.0f, 0.01f)
        << "a kinematic body reports the speed it moved at";
    EXPECT_EQ(carBody->velocity, Vector3::zero);
    // Friction needs a moment to bring the crate up to speed, so it slips back a little first.
    EXPECT_GT(crate->transform().position().x, 1.7f);
    EXPECT_LT(crate->transform().position().x, 2.05f);
    EXPECT_NEAR(crate->GetComponent<Rigidbody>()->velocity.x, 1.0f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3.8f, 5, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.rigidbody, carBody);
    EXPECT_NEAR(hit.distance, 3.75f, 2e-3f);
}

TEST_F(RigidbodyTest, MovePositionAndRotationTakeEffectAtTheNextStep) {
    GameObject* lift = Object("Lift", {0, 0, 0});
    Rigidbody* rb = AddBody(lift, true);
    AddBox(lift, {2, 0.2f, 2});
    Step();
    rb->MovePosition({0, 0.5f, 0});
    rb->MoveRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(lift->transform().position(), Vector3::zero) << "nothing moves before the step";
    Step();
    EXPECT_NEAR(lift->transform().position().y, 0.5f, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(lift->transform().rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(rb->kinematicVelocity().y, 0.5f / kDt, 1e-3f);
}

TEST_F(RigidbodyTest, ExplosionPushesAwayAndFadesWithDistance) {
    // Impulse mode changes velocity at once: force × fade ÷ mass along the push line.
    struct Case {
        const char* what;
        Vector3 body;
        float upwards;
        Vector3 expected;  // velocity after an impulse of 10 at the origin, radius 5, mass 2
    };
    const Case cases[] = {
        {"right beside the blast", {1, 0, 0}, 0, {10 * 0.8f / 2, 0, 0}},
        {"further away, weaker", {0, 0, 4}, 0, {0, 0, 10 * 0.2f / 2}},
        {"diagonal", {0, 3, 0}, 0, {0, 10 * 0.4f / 2, 0}},
        {"beyond the radius", {6, 0, 0}, 0, {0, 0, 0}},
        {"lifted by the upwards modifier",
         {1, 0, 0},
         1,
         Vector3(0.70710677f, 0.70710677f, 0) * (10 * 0.8f / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rigidbody* rb = Ball(c.what, c.body, false, 2.0f);
        rb->AddExplosionForce(10, Vector3::zero, 5, c.upwards, ForceMode::Impulse);
        EXPECT_NEAR(Vector3::Distance(rb->velocity, c.expected), 0.0f, 1e-4f);
    }
    // Force mode acts over the next step: F × step ÷ m.
    Rigidbody* pushed = Ball("Pushed", {20, 0, 0}, false, 2.0f);
    pushed->AddExplosionForce(1000, {19, 0, 0}, 10, 0);
    EXPECT_EQ(pushed->velocity, Vector3::zero);
    Step();
    EXPECT_NEAR(pushed->velocity.x, 1000 * 0.9f * kDt / 2, 1e-3f);
    EXPECT_NEAR(pushed->velocity.y, 0.0f, 1e-5f);
    // Kinematic bodies are not pushed.
    GameObject* post = Object("Post", {21, 0, 0});
    Rigidbody* fixed = AddBody(post, true);
    fixed->AddExplosionForce(1000, {19, 0, 0}, 10, 0, ForceMode::VelocityChange);
    EXPECT_EQ(fixed->velocity, Vector3::zero);
}

TEST_F(RigidbodyTest, ForceModesScaleByMassOrNot) {
    struct Case {
        ForceMode mode;
        float expectedVx;  // after one step, push of 4 on mass 2
    };
    const Case cases[] = {
        {ForceMode::Force, 4 * kDt / 2},
        {ForceMode::Acceleration, 4 * kDt},
        {ForceMode::Impulse, 4.0f / 2},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* rb = Ball("Ball", {static_cast<float>(c.mode) * 3, 0, 0}, false, 2.0f);
        rb->AddForce({4, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(rb->velocity.x, c.expectedVx, 1e-4f);
        rb->gameObject()->SetActive(false);
    }
}

TEST_F(RigidbodyTest, GravityChangedInFlightBendsThePath) {
    EXPECT_EQ(Physics::gravity(), (Vector3{0, -9.81f, 0}));
    Rigidbody* rb = Ball("Shell", {0, 10, 0}, true);
    rb->velocity = {2, 5, 0};
    Step(25);  // 0.5 s
    EXPECT_NEAR(rb->velocity.y, 5 - 9.81f * 0.5f, 1e-3f);
    Physics::SetGravity({0, -18, 0});
    EXPECT_EQ(Physics::gravity(), (Vector3{0, -18, 0}));
    Step(25);
    EXPECT_NEAR(rb->velocity.y, 5 - 9.81f * 0.5f - 18 * 0.5f, 1e-3f);
    EXPECT_NEAR(rb->velocity.x, 2.0f, 1e-4f);
    EXPECT_NEAR(rb->transform().position().x, 2.0f, 1e-3f);
    // A body without gravity keeps going straight.
    Rigidbody* drone = Ball("Drone", {5, 10, 0}, false);
    drone->velocity = {0, 1, 0};
    Step(10);
    EXPECT_NEAR(drone->velocity.y, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, RestingBodiesSleepAndWake) {
    test::Ground();
    Rigidbody* rb = Ball("Ball", {0, 0.25f, 0}, true);
    Step(200);  // four seconds at rest
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->velocity, Vector3::zero);
    // Gravity turned upside down wakes it and lifts it.
    Physics::SetGravity({0, 9.81f, 0});
    Step(10);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(rb->transform().position().y, 0.4f);
    // Put to sleep by hand it stays put, until woken.
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    const float y = rb->transform().position().y;
    Step(10);
    EXPECT_FLOAT_EQ(rb->transform().position().y, y);
    rb->WakeUp();
    Step(10);
    EXPECT_GT(rb->transform().position().y, y);
}

TEST_F(RigidbodyTest, SettingsTakeEffectWhileRunning) {
    Rigidbody* rb = Ball("Ball", {0, 10, 0}, true);
    rb->constraints = RigidbodyConstraints::FreezePositionY;
    rb->velocity = {1, 3, 0};
    Step(10);
    EXPECT_NEAR(rb->transform().position().y, 10.0f, 1e-5f) << "frozen axis";
    EXPECT_NEAR(rb->transform().position().x, 0.2f, 1e-4f);
    rb->constraints = RigidbodyConstraints::None;
    rb->drag = 1.0f;
    rb->useGravity = false;
    rb->velocity = {1, 0, 0};
    Step(1);
    EXPECT_NEAR(rb->velocity.x, 1.0f / (1.0f + kDt), 1e-4f) << "drag divides the speed each step";
    // Switched to kinematic it stops and follows its transform only.
    rb->velocity = {3, 0, 0};
    rb->isKinematic = true;
    rb->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    Step(5);
    const Vector3 p = rb->transform().position();
    Step(5);
    EXPECT_EQ(rb->transform().position(), p);
    EXPECT_EQ(rb->velocity, Vector3::zero);
    // Back to dynamic it starts from rest unless code says otherwise: a jump impulse is all it gets.
    rb->isKinematic = false;
    rb->AddForce({0, 0, 2}, ForceMode::VelocityChange);
    Step(1);
    EXPECT_NEAR(Vector3::Distance(rb->velocity, {0, 0, 2 / (1 + kDt)}), 0.0f, 1e-4f);
    rb->isKinematic = true;
    // A bad mass is logged once and replaced; the simulation goes on.
    world.TakeLog();
    rb->isKinematic = false;
    rb->mass = -3;
    Step(3);
    EXPECT_EQ(world.TakeLog().size(), 1u);
}

TEST_F(RigidbodyTest, TeleportingASimulatedBodyMovesItThere) {
    Rigidbody* rb = Ball("Ball", {0, 0, 0});
    rb->velocity = {1, 0, 0};
    Step(5);
    rb->transform().SetPosition({10, 0, 0});
    Step(1);
    EXPECT_NEAR(rb->transform().position().x, 10 + kDt, 1e-4f);
    EXPECT_NEAR(rb->velocity.x, 1.0f, 1e-5f) << "speed kept";
}

}  // namespace
}  // namespace pb
