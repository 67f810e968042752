// Trigger enter/exit sequences and collision enter: who hears about what, how often, and what
// happens when callbacks switch things off.
#include <gtest/gtest.h>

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
using List = std::vector<std::string>;

class PhysicsCallbackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        goal = Object("Goal", {0, 1, 0});
        AddBox(goal, {2, 2, 2}, true);
        goalLog = test::Record(goal, events);
    }
    /// A kinematic runner with a sphere on its root object.
    GameObject* Runner(const std::string& name, const Vector3& at) {
        GameObject* go = Object(name, at);
        AddBody(go, true);
        AddSphere(go, 0.5f);
        test::Record(go, events);
        return go;
    }
    List Take() {
        List out = events;
        events.clear();
        return out;
    }
    void Step(int n = 1) { Steps(world.engine(), n); }

    test::TestWorld world;
    List events;
    GameObject* goal = nullptr;
    test::ContactLog* goalLog = nullptr;
};

TEST_F(PhysicsCallbackTest, EnterOncePerPairAndExitWhenLeaving) {
    GameObject* runner = Runner("Runner", {-5, 1, 0});
    Step(3);
    EXPECT_EQ(Take(), List{});
    // Walk through the goal in small steps: one enter on entry, nothing while inside, one exit.
    List seen;
    for (int i = 0; i < 50; ++i) {
        runner->transform().Translate({0.2f, 0, 0}, Space::World);
        Step();
        for (auto& e : Take())
            seen.push_back(std::to_string(i) + " " + e);
    }
    // Edges meet when the runner's centre is 1.5 from the goal's: x = -1.5 after step 17, and it
    // has left at x = 1.6 (after step 32).
    ASSERT_EQ(seen.size(), 4u) << ::testing::PrintToString(seen);
    EXPECT_EQ(seen[0], "17 Goal:Enter:Runner");
    EXPECT_EQ(seen[1], "17 Runner:Enter:Goal");
    EXPECT_EQ(seen[2], "32 Goal:Exit:Runner");
    EXPECT_EQ(seen[3], "32 Runner:Exit:Goal");
}

TEST_F(PhysicsCallbackTest, ChildColliderTellsItsObjectAndItsBodysObject) {
    GameObject* chicken = Object("Chicken", {-5, 0, 0});
    AddBody(chicken, true);
    test::Record(chicken, events);
    GameObject* head = Object("Head", {0, 1, 0}, &chicken->transform());
    AddSphere(head, 0.3f);
    test::Record(head, events);
    Step();
    chicken->transform().SetPosition({0, 0, 0});
    Step();
    // The trigger learns about the struck part; both the part's object and the body's object hear
    // about the trigger.
    EXPECT_EQ(Take(), (List{"Goal:Enter:Head", "Head:Enter:Goal", "Chicken:Enter:Goal"}));
}

TEST_F(PhysicsCallbackTest, DeactivatingOrDestroyingInsideSendsNoExit) {
    GameObject* a = Runner("A", {0, 1, 0});
    GameObject* b = Runner("B", {0.2f, 1, 0});
    Step();
    EXPECT_EQ(Take(), (List{"Goal:Enter:A", "A:Enter:Goal", "Goal:Enter:B", "B:Enter:Goal"}));
    a->SetActive(false);
    world.engine().Destroy(b);
    Step(5);
    EXPECT_EQ(Take(), List{}) << "leaving the world is not leaving the trigger";
    // Back on while still inside: a fresh enter.
    a->SetActive(true);
    Step(3);
    EXPECT_EQ(Take(), (List{"Goal:Enter:A", "A:Enter:Goal"}));
    // A disabled trigger is gone too; enabled again it meets A once more.
    goal->GetComponent<BoxCollider>()->SetEnabled(false);
    Step(2);
    goal->GetComponent<BoxCollider>()->SetEnabled(true);
    Step(2);
    EXPECT_EQ(Take(), (List{"Goal:Enter:A", "A:Enter:Goal"}));
}

TEST_F(PhysicsCallbackTest, ObjectSwitchedOffByAnEarlierCallbackHearsNothingMore) {
    // The goal sends everything that enters back to the pool and spawns a puff in its place.
    int puffs = 0;
    goalLog->onEnter = [&](test::ContactLog&, Collider& other) {
        other.gameObject()->SetActive(false);
        GameObject* puff = Object("Puff" + std::to_string(++puffs), {0, 1, 0});
        AddSphere(puff, 0.1f);
    };
    Runner("A", {-5, 1, 0});
    Runner("B", {-5, 1, 2});
    Step();
    GameObject::Find("A")->transform().SetPosition({0, 1, 0});
    GameObject::Find("B")->transform().SetPosition({0, 1, 0.5f});
    Step();
    // Same step for both pairs, in collider order; A and B were switched off before their turn.
    EXPECT_EQ(Take(), (List{"Goal:Enter:A", "Goal:Enter:B"}));
    EXPECT_EQ(puffs, 2);
    // Static puffs inside a static trigger never report (neither side has a body).
    Step(3);
    EXPECT_EQ(Take(), List{});
}

TEST(PhysicsTriggerShapes, OverlapIsFoundForEveryPairOfShapes) {
    // Each shape with how far it reaches along +x and -x from its centre.
    struct Shape {
        const char* name;
        float reach;
        std::function<void(GameObject*, bool)> add;
    };
    const Shape shapes[] = {
        {"sphere", 0.5f, [](GameObject* go, bool trigger) { AddSphere(go, 0.5f, trigger); }},
        {"box", 0.5f,
         [](GameObject* go, bool trigger) {
             AddBox(go, {1, 1, 1}, trigger);
         }},
        {"turned box", 0.7071f,
         [](GameObject* go, bool trigger) {
             go->transform().SetRotation(Quaternion::Euler(0, 45, 0));
             AddBox(go, {1, 1, 1}, trigger);
         }},
        {"capsule", 0.25f,
         [](GameObject* go, bool trigger) {
             auto* c = go->AddComponent<CapsuleCollider>();
             c->radius = 0.25f;
             c->height = 1.5f;
             c->isTrigger = trigger;
         }},
        {"long lying capsule", 0.25f,
         [](GameObject* go, bool trigger) {
             auto* c = go->AddComponent<CapsuleCollider>();
             c->radius = 0.25f;
             c->height = 3.0f;
             c->direction = 2;  // along z, its ends well past any box's side
             c->isTrigger = trigger;
         }},
        {"box turned on its edge", 0.7071f,  // against the turned box, edge meets crossed edge
         [](GameObject* go, bool trigger) {
             go->transform().SetRotation(Quaternion::Euler(0, 0, 45));
             AddBox(go, {1, 1, 1}, trigger);
         }},
    };
    for (const Shape& volume : shapes)
        for (const Shape& visitor : shapes)
            for (float gap : {-0.05f, 0.05f}) {
                SCOPED_TRACE(std::string(visitor.name) + " into a " + volume.name + " trigger, gap " +
                             std::to_string(gap));
                test::TestWorld world;
                std::vector<std::string> events;
                GameObject* v = Object("Volume", {0, 0, 0});
                volume.add(v, true);
                test::Record(v, events);
                GameObject* m = Object("Mover", {volume.reach + visitor.reach + gap, 0, 0});
                AddBody(m, true);
                visitor.add(m, false);
                Steps(world.engine(), 1);
                EXPECT_EQ(events.size(), gap < 0 ? 1u : 0u);
            }
}

TEST_F(PhysicsCallbackTest, TriggerOnAKinematicBodyMeetsStaticScenery) {
    GameObject* pole = Object("Pole", {5, 1, 0});
    AddBox(pole, {0.2f, 2, 0.2f});
    test::Record(pole, events);
    GameObject* sensor = Object("Sensor", {-5, 1, 0});
    AddBody(sensor, true);
    AddSphere(sensor, 0.5f, true);
    test::Record(sensor, events);
    Step();
    EXPECT_EQ(Take(), (List{}));
    sensor->transform().SetPosition({5, 1, 0});
    Step();
    EXPECT_EQ(Take(), (List{"Pole:Enter:Sensor", "Sensor:Enter:Pole"}));
}

TEST_F(PhysicsCallbackTest, FallingBallHitsTheGroundOnce) {
    GameObject* ground = test::Ground();
    test::ContactLog* groundLog = test::Record(ground, events);
    GameObject* ball = Object("Ball", {5, 1.25f, 5});
    Rigidbody* rb = AddBody(ball, false);
    AddSphere(ball, 0.25f);
    test::ContactLog* ballLog = test::Record(ball, events);
    Step(100);
    EXPECT_EQ(Take(), (List{"Ground:Hit:Ball", "Ball:Hit:Ground"}));
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
    EXPECT_LT(rb->velocity.magnitude(), 0.05f);
    // Seen from the ball: the ground is below, pushing up; the ground sees the ball coming down.
    const Collision& onBall = ballLog->lastCollision;
    EXPECT_EQ(onBall.gameObject, ground);
    EXPECT_EQ(onBall.rigidbody, nullptr);
    EXPECT_NEAR(onBall.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(onBall.point.y, 0.0f, 0.1f);  // within one step of travel
    // Dropped 1 m: about 4.4 m/s at impact.
    EXPECT_NEAR(onBall.relativeVelocity.y, 4.4f, 0.3f);
    const Collision& onGround = groundLog->lastCollision;
    EXPECT_EQ(onGround.rigidbody, rb);
    EXPECT_NEAR(onGround.normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(onGround.relativeVelocity.y, -onBall.relativeVelocity.y, 1e-4f);
}

TEST_F(PhysicsCallbackTest, LayerTableKeepsLayersApart) {
    constexpr int kRunners = 8, kGoals = 9;
    goal->layer = kGoals;
    GameObject* runner = Runner("Runner", {-5, 1, 0});
    runner->layer = kRunners;
    Physics::IgnoreLayerCollision(kRunners, kGoals);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kGoals, kRunners));
    Step();
    runner->transform().SetPosition({0, 1, 0});
    Step(2);
    EXPECT_EQ(Take(), List{});
    // Allowed again while overlapping: the pair is found at once.
    Physics::IgnoreLayerCollision(kRunners, kGoals, false);
    Step();
    EXPECT_EQ(Take(), (List{"Goal:Enter:Runner", "Runner:Enter:Goal"}));
    // A ball on an ignored layer falls through the ground.
    GameObject* ground = test::Ground();
    ground->layer = kGoals;
    GameObject* ball = Object("Ball", {8, 1, 8});
    ball->layer = kRunners;
    AddBody(ball, false);
    AddSphere(ball, 0.25f);
    Physics::IgnoreLayerCollision(kRunners, kGoals);
    Step(50);
    EXPECT_LT(ball->transform().position().y, -1.0f);
}

TEST_F(PhysicsCallbackTest, BodyWithCollisionsOffMeetsNothingButRaysStillHitIt) {
    test::Ground();
    GameObject* runner = Runner("Runner", {0, 1, 0});
    Rigidbody* rb = runner->GetComponent<Rigidbody>();
    rb->detectCollisions = false;
    GameObject* ball = Object("Ball", {8, 1, 8});
    Rigidbody* ballBody = AddBody(ball, false);
    AddSphere(ball, 0.25f);
    ballBody->detectCollisions = false;
    Step(40);
    EXPECT_EQ(Take(), List{});
    EXPECT_LT(ball->transform().position().y, -1.0f) << "fell through the ground";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, -5}, Vector3::forward, hit));
    EXPECT_EQ(hit.rigidbody, rb);
    // Switched back on while inside the goal: it is found at once.
    rb->detectCollisions = true;
    Step();
    EXPECT_EQ(Take(), (List{"Goal:Enter:Runner", "Runner:Enter:Goal"}));
}

TEST_F(PhysicsCallbackTest, SceneChangeDropsTheOldSceneAndResetsGravity) {
    GameObject* keeper = Object("Keeper", {0, 1, 0});
    AddBody(keeper, true);
    AddSphere(keeper, 0.5f);
    test::Record(keeper, events);
    keeper->DontDestroyOnLoad();
    Runner("Runner", {0, 1, 0.5f});
    Step();
    Take();
    Physics::SetGravity({0, -18, 0});
    auto& physics = world.engine().System<PhysicsWorld>();
    EXPECT_EQ(physics.colliderCount(), 3u);
    world.engine().ReplaceScene("Next", {});
    EXPECT_EQ(physics.colliderCount(), 1u) << "only the survivor is left";
    EXPECT_EQ(physics.bodyCount(), 1u);
    EXPECT_EQ(Physics::gravity(), (Vector3{0, -9.81f, 0})) << "a new scene starts from the settings";
    Step(3);
    EXPECT_EQ(Take(), List{}) << "no exits for objects that went with the old scene";
    GameObject* pad = Object("Pad", {0, 1, 0});
    AddBox(pad, {1, 1, 1}, true);
    Step();
    EXPECT_EQ(Take(), (List{"Keeper:Enter:Pad"}));
}

}  // namespace
}  // namespace pb
