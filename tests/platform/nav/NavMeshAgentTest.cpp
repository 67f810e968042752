// Agents walking the nav mesh: reaching a target round an obstacle, stopping, being switched
// off and on, warped on and off the mesh, and doing the same thing every run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "NavArena.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"

namespace pb {
namespace {

using test::NavArena;

class NavMeshAgentTest : public NavArena {};

TEST_F(NavMeshAgentTest, ReachesATargetRoundAnObstacleAndStopsAtTheStoppingDistance) {
    WallArena();
    NavMeshAgent* agent = Agent({0, 0, -5});
    agent->stoppingDistance = 1.5f;
    const Vector3 target{0, 0, 5};
    world.Frames(1);
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(target));
    float widest = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        world.Frames(1);
        const Vector3 p = agent->transform().position();
        ASSERT_FALSE(NavArena::InWall(p, 0.2f))
            << "frame " << frame << " inside the wall at " << p.x << ", " << p.z;
        widest = std::max(widest, std::fabs(p.x));
    }
    EXPECT_GT(widest, 5.0f);  // it went round the end of the wall
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->remainingDistance(), 1.5f, 0.1f);
    EXPECT_NEAR(Vector3::Distance(agent->transform().position(), target), 1.5f, 0.15f);
    EXPECT_LT(agent->velocity().magnitude(), 0.05f);
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.02f);
    // It stays put once there.
    const Vector3 rest = agent->transform().position();
    world.Frames(60);
    EXPECT_LT(Vector3::Distance(agent->transform().position(), rest), 0.02f);
}

TEST_F(NavMeshAgentTest, MovesAtItsSpeedAndTurnsTowardItsVelocity) {
    Ground(30.0f, 10.0f);
    NavMeshAgent* agent = Agent({-12, 0, 0});
    agent->speed = 2.0f;
    agent->angularSpeed = 180.0f;
    world.Frames(1);
    ASSERT_TRUE(agent->SetDestination({12, 0, 0}));
    world.Seconds(2.0f);  // up to speed after 0.25 s
    EXPECT_NEAR(agent->velocity().magnitude(), 2.0f, 0.05f);
    EXPECT_NEAR(agent->transform().position().x, -12.0f + 2.0f * 2.0f - 0.25f, 0.15f);
    // Started facing +z, turned at most 180°/s to face +x (a 90° turn, done by now).
    EXPECT_LT(Vector3::Angle(agent->transform().forward(), Vector3::right), 2.0f);

    NavMeshAgent* still = Agent({-12, 0, 3}, "Still");
    still->updateRotation = false;
    world.Frames(1);
    ASSERT_TRUE(still->SetDestination({12, 0, 3}));
    world.Seconds(1.0f);
    EXPECT_GT(still->transform().position().x, -10.0f);
    EXPECT_EQ(still->transform().rotation(), Quaternion::identity);
}

TEST_F(NavMeshAgentTest, ReenabledAfterAWarpOffTheMesh) {
    WallArena();
    NavMeshAgent* agent = Agent({3, 0, -5});
    world.Frames(1);
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({3, 0, 5}));

    // Far off the mesh: the object goes there, the agent is off the mesh and idle.
    EXPECT_FALSE(agent->Warp({50, 0, 50}));
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->transform().position(), (Vector3{50, 0, 50}));
    EXPECT_FALSE(agent->SetDestination({3, 0, 5}));
    world.Frames(10);
    EXPECT_EQ(agent->transform().position(), (Vector3{50, 0, 50}));
    EXPECT_EQ(agent->velocity(), Vector3::zero);

    // Switched off and on out there: tolerated, still off the mesh.
    agent->SetEnabled(false);
    agent->SetEnabled(true);
    world.Frames(10);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(agent->transform().position(), (Vector3{50, 0, 50}));
    EXPECT_TRUE(NavArena::LogHas("is not on the nav mesh"));

    // Warped back on, it walks again.
    EXPECT_TRUE(agent->Warp({3, 0.4f, -5}));
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.02f);
    ASSERT_TRUE(agent->SetDestination({3, 0, 5}));
    world.Seconds(8.0f);
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {3, 0, 5}), 0.3f);

    // Moved while switched off, re-enabling puts it on the nearest point of the mesh: here the
    // edge of the ground, shrunk by the agent radius.
    agent->SetEnabled(false);
    agent->transform().SetPosition({10.3f, 0.5f, 2});
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform().position().x, 9.4f, 0.1f);
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.02f);
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavMeshAgentTest, StoppedAgentHoldsItsPlaceAndItsPath) {
    Ground(30.0f, 10.0f);
    NavMeshAgent* agent = Agent({-12, 0, 0});
    NavMeshAgent* pusher = Agent({-14, 0, 0}, "Pusher");  // walks into it from behind
    world.Frames(1);
    ASSERT_TRUE(agent->SetDestination({12, 0, 0}));
    world.Seconds(1.0f);
    ASSERT_TRUE(pusher->SetDestination({12, 0, -1}));
    agent->isStopped = true;
    world.Frames(1);
    const Vector3 held = agent->transform().position();
    world.Seconds(3.0f);
    EXPECT_EQ(agent->transform().position(), held);
    EXPECT_EQ(agent->velocity(), Vector3::zero);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_GT(pusher->transform().position().x, held.x);  // went round it

    agent->isStopped = false;
    world.Seconds(12.0f);
    EXPECT_LT(agent->remainingDistance(), 0.1f);
}

TEST_F(NavMeshAgentTest, ResetPathBrakesToAHalt) {
    Ground(30.0f, 10.0f);
    NavMeshAgent* agent = Agent({-12, 0, 0});
    world.Frames(1);
    ASSERT_TRUE(agent->SetDestination({12, 0, 0}));
    world.Seconds(2.0f);
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    world.Seconds(1.0f);
    EXPECT_LT(agent->velocity().magnitude(), 0.01f);
    EXPECT_LT(agent->transform().position().x, 0.0f);
}

TEST_F(NavMeshAgentTest, AgentsMadeBeforeTheMeshJoinWhenItIsBuilt) {
    NavMeshAgent* agent = Agent({-3, 0.2f, 0});
    EXPECT_TRUE(agent->SetDestination({3, 0, 0}));  // kept until the mesh exists
    EXPECT_FALSE(agent->isOnNavMesh());
    world.Frames(5);  // no sources yet: nothing to build
    EXPECT_FALSE(NavMesh::isBuilt());
    Ground(10.0f, 10.0f);
    world.Frames(1);
    ASSERT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.02f);
    world.Seconds(4.0f);
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {3, 0, 0}), 0.3f);
}

TEST_F(NavMeshAgentTest, RebuildingTheMeshKeepsAgentsOnTheirWay) {
    WallArena();
    NavMeshAgent* agent = Agent({0, 0, -5});
    world.Frames(1);
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    world.Seconds(1.0f);
    const Vector3 before = agent->transform().position();
    GameObject::Find("Block1")->SetActive(false);  // the wall comes down
    ASSERT_TRUE(NavMesh::Build());
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LT(Vector3::Distance(agent->transform().position(), before), 0.01f);
    // Straight through where the wall was.
    EXPECT_NEAR(agent->remainingDistance(), Vector3::Distance(before, {0, 0, 5}), 0.05f);
}

TEST_F(NavMeshAgentTest, MovingTheTransformFromOtherCodeCarriesOnFromThere) {
    Ground(20.0f, 20.0f);
    NavMeshAgent* agent = Agent({-5, 0, -5});
    world.Frames(1);
    ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
    world.Frames(10);
    agent->transform().SetPosition({5, 0, -5});
    world.Frames(1);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->remainingDistance(), 10.0f, 0.2f);
    world.Seconds(5.0f);
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {5, 0, 5}), 0.3f);
}

TEST_F(NavMeshAgentTest, UpdatePositionOffLeavesTheTransformAlone) {
    Ground(20.0f, 20.0f);
    NavMeshAgent* agent = Agent({-5, 0, 0});
    agent->updatePosition = false;
    world.Frames(1);
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    world.Seconds(1.0f);
    EXPECT_EQ(agent->transform().position(), (Vector3{-5, 0, 0}));
    EXPECT_GT(agent->nextPosition().x, -3.0f);
}

TEST_F(NavMeshAgentTest, CrowdGrowsPastItsFirstCapacity) {
    Ground(40.0f, 40.0f);
    std::vector<NavMeshAgent*> agents;
    // 15 rows of 20, 1.8 m apart, with free ground in front of the first and behind the last row.
    for (int i = 0; i < 300; ++i)
        agents.push_back(Agent(
            {-18.0f + static_cast<float>(i % 20) * 1.8f, 0, -12.6f + static_cast<float>(i / 20) * 1.8f}));
    world.Frames(1);
    EXPECT_GE(Engine::Current()->System<NavSystem>().crowdCapacity(), 300);
    EXPECT_TRUE(NavArena::LogHas("growing to 512"));
    for (NavMeshAgent* a : agents)
        ASSERT_TRUE(a->isOnNavMesh());
    // One that was moved into the grown crowd, and one that joined after it grew.
    ASSERT_TRUE(agents[0]->SetDestination({-18, 0, -18}));
    ASSERT_TRUE(agents[299]->SetDestination({16.2f, 0, 18}));
    world.Seconds(3.0f);
    EXPECT_LT(agents[0]->remainingDistance(), 0.2f);
    EXPECT_LT(agents[299]->remainingDistance(), 0.2f);
}

TEST_F(NavMeshAgentTest, DisabledAgentIgnoresDestinations) {
    Ground(10.0f, 10.0f);
    NavMeshAgent* agent = Agent({0, 0, 0});
    world.Frames(1);
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({3, 0, 3}));
    EXPECT_FALSE(agent->Warp({1, 0, 1}));
    EXPECT_EQ(agent->transform().position(), (Vector3{1, 0, 1}));
    agent->gameObject()->SetActive(false);
    agent->gameObject()->SetActive(true);  // enabled flag still off
    EXPECT_FALSE(agent->isOnNavMesh());
    Engine::Current()->Destroy(agent->gameObject());
    world.Frames(2);
}

// Eight agents crossing the arena through each other and round obstacles, hashing every pose
// every frame for 300 frames.
struct Crossing {
    std::uint64_t hash = 14695981039346656037ull;
    NavMeshBuildInfo::Origin origin = NavMeshBuildInfo::Origin::None;
    int moved = 0;
};

Crossing CrossingRun() {
    test::NavScene scene;
    scene.WallArena();
    scene.Block({-6, 0, 5}, {2, 1, 2}, 30.0f);
    scene.Block({6, 0, -5}, {2, 1, 2}, -20.0f);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * Mathf::PI / 4.0f + 0.3f;
        NavMeshAgent* agent = scene.Agent({8.0f * std::cos(a), 0, 8.0f * std::sin(a)});
        agent->speed = 2.5f + 0.25f * static_cast<float>(i);
        agent->stoppingDistance = 0.2f * static_cast<float>(i % 3);
        agents.push_back(agent);
    }
    scene.world.Frames(1);
    std::vector<Vector3> starts;
    for (NavMeshAgent* agent : agents) {
        starts.push_back(agent->transform().position());
        agent->SetDestination(-agent->transform().position());
    }
    Crossing run;
    for (int frame = 0; frame < 300; ++frame) {
        scene.world.Frames(1);
        for (NavMeshAgent* agent : agents) {
            const Vector3 p = agent->transform().position();
            const Quaternion q = agent->transform().rotation();
            const float v[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
            unsigned char bytes[sizeof(v)];
            std::memcpy(bytes, v, sizeof(v));
            for (unsigned char b : bytes) {
                run.hash ^= b;
                run.hash *= 1099511628211ull;
            }
        }
    }
    for (std::size_t i = 0; i < agents.size(); ++i)
        if (Vector3::Distance(agents[i]->transform().position(), starts[i]) > 3.0f) ++run.moved;
    run.origin = NavMesh::lastBuild().origin;
    return run;
}

TEST(NavDeterminismTest, SameInputsSameAgentStateFrameForFrame) {
    NavMesh::ClearMemoryCache();
    const Crossing fresh = CrossingRun();
    EXPECT_EQ(fresh.origin, NavMeshBuildInfo::Origin::Built);
    EXPECT_EQ(fresh.moved, 8) << "every agent should be well on its way";
    const Crossing again = CrossingRun();  // this time the mesh comes from the memory cache
    EXPECT_EQ(again.origin, NavMeshBuildInfo::Origin::MemoryCache);
    EXPECT_EQ(fresh.hash, again.hash);
}

}  // namespace
}  // namespace pb
