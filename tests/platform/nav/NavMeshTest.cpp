// Building the nav mesh from level geometry, its caches, and the queries game code makes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/core/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavComponents.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/storage/DataFolder.h"
#include "NavArena.h"

namespace pb {
namespace {

using test::NavArena;
using Origin = NavMeshBuildInfo::Origin;

class NavMeshTest : public NavArena {
  protected:
    void SetUp() override { NavMesh::ClearMemoryCache(); }
};

float Area(const Vector3& a, const Vector3& b, const Vector3& c) {
    return 0.5f * Vector3::Cross(b - a, c - a).magnitude();
}

TEST_F(NavMeshTest, TrianglesFaceUpAndCoverTheGroundLessTheWall) {
    WallArena();
    ASSERT_TRUE(NavMesh::Build());
    const std::vector<Vector3>& tris = NavMesh::DebugTriangles();
    ASSERT_FALSE(tris.empty());
    ASSERT_EQ(tris.size() % 3, 0u);
    float area = 0.0f;
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        const Vector3 &a = tris[i], &b = tris[i + 1], &c = tris[i + 2];
        // Facing up in this frame: Cross(b - a, c - a) points along +y (clockwise seen from above).
        EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f) << "triangle " << i / 3;
        // On the ground's top, never on the wall's top (y = 2) or the ground's underside (y = -1).
        for (const Vector3* p : {&a, &b, &c})
            EXPECT_NEAR(p->y, 0.0f, 0.02f);
        EXPECT_FALSE(NavArena::InWall((a + b + c) / 3.0f, 0.3f)) << "triangle " << i / 3 << " on the wall";
        area += Area(a, b, c);
    }
    // The agent radius rounds up to whole cells (3 x 0.15 = 0.45 m) and the ground's outer row of
    // cells is a ledge: the ground shrinks by 0.6 m on each side, the wall grows by 0.45 m.
    const float expected = 18.8f * 18.8f - 10.9f * 1.9f;
    EXPECT_NEAR(area, expected, expected * 0.02f);
}

TEST_F(NavMeshTest, PathGoesAroundTheWallAndItsLengthIsTheSumOfItsSegments) {
    WallArena();
    ASSERT_TRUE(NavMesh::Build());
    std::vector<Vector3> corners;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {3, 0, 5}, corners));
    ASSERT_GE(corners.size(), 3u);  // a straight line is blocked
    EXPECT_NEAR(Vector3::Distance(corners.front(), {0, 0, -5}), 0.0f, 0.05f);
    EXPECT_NEAR(Vector3::Distance(corners.back(), {3, 0, 5}), 0.0f, 0.05f);
    for (std::size_t i = 1; i < corners.size(); ++i)
        for (int s = 0; s <= 50; ++s) {
            const Vector3 p = Vector3::Lerp(corners[i - 1], corners[i], static_cast<float>(s) / 50.0f);
            ASSERT_FALSE(NavArena::InWall(p, 0.3f))
                << "segment " << i << " cuts the wall at " << p.x << ", " << p.z;
        }
    // Round the nearer end of the wall, keeping 0.45 m clear of it: no shorter way exists.
    const float around = Vector3::Distance({0, 0, -5}, {5.45f, 0, -0.95f}) + 1.9f +
                         Vector3::Distance({5.45f, 0, 0.95f}, {3, 0, 5});
    EXPECT_NEAR(NavArena::Length(corners), around, 0.3f);

    // The agent's path is the same one, and its remaining distance is that path's length.
    NavMeshAgent* agent = Agent({0, 0, -5});
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({3, 0, 5}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_NEAR(agent->remainingDistance(), NavArena::Length(corners), 1e-3f);
    world.Frames(30);
    const std::vector<Vector3> ahead = agent->pathCorners();
    ASSERT_GE(ahead.size(), 2u);
    EXPECT_NEAR(Vector3::Distance(ahead.front(), agent->transform().position()), 0.0f, 1e-3f);
    EXPECT_NEAR(agent->remainingDistance(), NavArena::Length(ahead), 1e-4f);
    EXPECT_LT(agent->remainingDistance(), NavArena::Length(corners) - 1.0f);
}

TEST_F(NavMeshTest, FloorTrianglesMustGoClockwiseSeenFromAbove) {
    const std::vector<Vector3> quad = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    GameObject* floor = GameObject::Create("Floor");
    auto* source = floor->AddComponent<NavMeshSource>();
    ASSERT_TRUE(source->SetTriangles(quad, {0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(source->shape, "mesh");
    EXPECT_TRUE(NavMesh::Build());
    Vector3 hit;
    EXPECT_TRUE(NavMesh::SamplePosition({1, 0.3f, 1}, 0.5f, hit));

    // The same quad wound the other way faces down: nothing to stand on.
    ASSERT_TRUE(source->SetTriangles(quad, {0, 2, 1, 0, 3, 2}));
    EXPECT_FALSE(NavMesh::Build());
    EXPECT_FALSE(NavMesh::isBuilt());
    EXPECT_TRUE(NavArena::LogHas("nav mesh: not built"));

    // A mirroring Transform reverses the winding in world space, but a floor stays a floor.
    floor->transform().SetLocalScale({-1, 1, 1});
    EXPECT_FALSE(NavMesh::Build());
    ASSERT_TRUE(source->SetTriangles(quad, {0, 1, 2, 0, 2, 3}));
    EXPECT_TRUE(NavMesh::Build());
}

TEST_F(NavMeshTest, TransformPlacesBoxSources) {
    // A raised, turned and scaled platform: 2 x 2 m box scaled to 8 x 8 m, top at y = 3.
    GameObject* g = Ground(2.0f, 2.0f, {30, 0, 0}, 3.0f);
    g->transform().SetLocalScale({4, 1, 4});
    g->transform().SetEulerAngles({0, 45, 0});
    ASSERT_TRUE(NavMesh::Build());
    Vector3 hit;
    ASSERT_TRUE(NavMesh::SamplePosition({30, 3.5f, 0}, 1.0f, hit));
    EXPECT_NEAR(hit.y, 3.0f, 0.15f);
    // Turned 45°: its corners point along x and z (4·√2 = 5.7 m out, 4.8 m once shrunk by the
    // agent radius) while the middles of its sides are 4 m out along the diagonals (3.4 m shrunk).
    EXPECT_TRUE(NavMesh::SamplePosition({34.5f, 3, 0}, 0.1f, hit));
    EXPECT_TRUE(NavMesh::SamplePosition({30, 3, 34.5f - 30}, 0.1f, hit));
    EXPECT_FALSE(NavMesh::SamplePosition({32.9f, 3, 2.9f}, 0.2f, hit));
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointWithinReach) {
    WallArena();
    ASSERT_TRUE(NavMesh::Build());
    Vector3 hit{99, 99, 99};
    EXPECT_TRUE(NavMesh::SamplePosition({3, 0.8f, 3}, 1.0f, hit));
    EXPECT_NEAR(Vector3::Distance(hit, {3, 0, 3}), 0.0f, 0.02f);
    // Off the edge of the ground (x > 9.4 after shrinking): pulled back onto it.
    EXPECT_TRUE(NavMesh::SamplePosition({10.2f, 0, 0}, 1.0f, hit));
    EXPECT_NEAR(hit.x, 9.4f, 0.1f);
    // Too far, and a bad distance, leave `out` alone.
    const Vector3 before = hit;
    EXPECT_FALSE(NavMesh::SamplePosition({30, 0, 0}, 2.0f, hit));
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 3}, -1.0f, hit));
    EXPECT_EQ(hit, before);
}

TEST_F(NavMeshTest, UnreachableDestinationGivesThePartialPath) {
    Ground(10.0f, 10.0f);
    Ground(4.0f, 4.0f, {12, 0, 0});  // an island 5 m away
    ASSERT_TRUE(NavMesh::Build());
    std::vector<Vector3> corners;
    EXPECT_FALSE(NavMesh::CalculatePath({-3, 0, 0}, {12, 0, 0}, corners));
    ASSERT_FALSE(corners.empty());
    EXPECT_NEAR(corners.back().x, 4.4f, 0.1f);  // the near edge of the main ground

    NavMeshAgent* agent = Agent({-3, 0, 0});
    ASSERT_TRUE(agent->SetDestination({12, 0, 0}));
    EXPECT_TRUE(agent->pathPartial());
    world.Seconds(5.0f);
    EXPECT_NEAR(agent->transform().position().x, 4.4f, 0.15f);

    // Nothing near either end: no path at all.
    EXPECT_FALSE(NavMesh::CalculatePath({-3, 0, 0}, {60, 0, 0}, corners));
    EXPECT_TRUE(corners.empty());
}

TEST_F(NavMeshTest, EqualInputsComeFromTheMemoryCache) {
    WallArena();
    ASSERT_TRUE(NavMesh::Build());
    const NavMeshBuildInfo first = NavMesh::lastBuild();
    EXPECT_EQ(first.origin, Origin::Built);
    EXPECT_EQ(first.sources, 2);
    EXPECT_GT(first.polygons, 0);
    const std::vector<Vector3> tris = NavMesh::DebugTriangles();

    ASSERT_TRUE(NavMesh::Build());
    EXPECT_EQ(NavMesh::lastBuild().origin, Origin::MemoryCache);
    EXPECT_EQ(NavMesh::lastBuild().hash, first.hash);
    EXPECT_EQ(NavMesh::DebugTriangles(), tris);
    EXPECT_EQ(NavMesh::buildCount(), 2);

    // Any change to the inputs is a new mesh: geometry, or a setting.
    GameObject::Find("Block1")->transform().SetPosition({0, 0, 0.1f});
    ASSERT_TRUE(NavMesh::Build());
    EXPECT_EQ(NavMesh::lastBuild().origin, Origin::Built);
    NavMeshSettings s = NavMesh::settings();
    s.agentRadius = 0.5f;
    NavMesh::SetSettings(s);
    ASSERT_TRUE(NavMesh::Build());
    EXPECT_EQ(NavMesh::lastBuild().origin, Origin::Built);
    EXPECT_NE(NavMesh::lastBuild().hash, first.hash);
}

TEST_F(NavMeshTest, SlowBuildsAreKeptOnDiskAndADamagedFileIsRebuilt) {
    WallArena();
    NavMeshSettings s;
    s.diskCacheMinMs = 0.0f;  // treat every build as slow
    NavMesh::SetSettings(s);
    ASSERT_TRUE(NavMesh::Build());
    const std::uint64_t hash = NavMesh::lastBuild().hash;
    const auto folder = DataFolder::Get() / "navmesh-cache";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    std::filesystem::path file;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        file = entry.path();
    ASSERT_FALSE(file.empty());

    NavMesh::ClearMemoryCache();
    ASSERT_TRUE(NavMesh::Build());
    EXPECT_EQ(NavMesh::lastBuild().origin, Origin::DiskCache);
    const std::vector<Vector3> fromDisk = NavMesh::DebugTriangles();

    // Flip one byte in the middle of the stored mesh.
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(200);
        char c = 0;
        f.read(&c, 1);
        f.seekp(200);
        c = static_cast<char>(c ^ 0x5a);
        f.write(&c, 1);
    }
    NavMesh::ClearMemoryCache();
    Log::Clear();
    ASSERT_TRUE(NavMesh::Build());
    EXPECT_EQ(NavMesh::lastBuild().origin, Origin::Built);
    EXPECT_EQ(NavMesh::lastBuild().hash, hash);
    EXPECT_TRUE(NavArena::LogHas("is damaged"));
    EXPECT_EQ(NavMesh::DebugTriangles(), fromDisk);
    // The file was written again, whole.
    NavMesh::ClearMemoryCache();
    ASSERT_TRUE(NavMesh::Build());
    EXPECT_EQ(NavMesh::lastBuild().origin, Origin::DiskCache);

    // A file cut short is damaged too.
    std::filesystem::resize_file(file, 40);
    NavMesh::ClearMemoryCache();
    ASSERT_TRUE(NavMesh::Build());
    EXPECT_EQ(NavMesh::lastBuild().origin, Origin::Built);
}

TEST_F(NavMeshTest, BadSourcesAreSkippedWithALogLine) {
    struct Case {
        const char* name;
        void (*spoil)(NavMeshSource&);
        const char* logged;
    };
    const Case cases[] = {
        {"flat box",
         [](NavMeshSource& s) {
             s.size = {2, 0, 2};
         },
         "box size"},
        {"negative box",
         [](NavMeshSource& s) {
             s.size = {-2, 1, 2};
         },
         "box size"},
        {"nan centre",
         [](NavMeshSource& s) {
             s.center = {NAN, 0, 0};
         },
         "box size"},
        {"unknown area", [](NavMeshSource& s) { s.area = "lava"; }, "\"lava\""},
        {"unknown shape", [](NavMeshSource& s) { s.shape = "sphere"; }, "\"sphere\""},
        {"mesh without triangles", [](NavMeshSource& s) { s.shape = "mesh"; }, "no triangles"},
    };
    Ground(10.0f, 10.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* bad = GameObject::Create(c.name);
        auto* s = bad->AddComponent<NavMeshSource>();
        c.spoil(*s);
        Log::Clear();
        EXPECT_TRUE(NavMesh::Build());
        EXPECT_EQ(NavMesh::lastBuild().sources, 1);
        EXPECT_TRUE(NavArena::LogHas(std::string("/") + c.name + " skipped")) << "no line naming the object";
        EXPECT_TRUE(NavArena::LogHas(c.logged));
        Engine::Current()->DestroyImmediate(bad);
    }
}

TEST_F(NavMeshTest, SetTrianglesRefusesBadDataAndKeepsTheOldMesh) {
    GameObject* g = GameObject::Create("Floor");
    auto* s = g->AddComponent<NavMeshSource>();
    const std::vector<Vector3> v = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}};
    ASSERT_TRUE(s->SetTriangles(v, {0, 1, 2}));
    EXPECT_FALSE(s->SetTriangles(v, {0, 1}));
    EXPECT_FALSE(s->SetTriangles(v, {0, 1, 3}));
    EXPECT_FALSE(s->SetTriangles(v, {0, -1, 2}));
    EXPECT_FALSE(s->SetTriangles({{0, 0, 0}, {0, INFINITY, 1}, {1, 0, 0}}, {0, 1, 2}));
    EXPECT_EQ(s->indices(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(NavArena::LogHas("SetTriangles on /Floor refused"));
    EXPECT_TRUE(NavMesh::Build());
}

TEST_F(NavMeshTest, BadSettingsFallBackToTheDefaults) {
    NavMeshSettings s;
    s.cellSize = 0.0f;
    s.agentHeight = NAN;
    s.agentRadius = -1.0f;
    NavMesh::SetSettings(s);
    const NavMeshSettings used = NavMesh::settings();
    EXPECT_EQ(used.cellSize, NavMeshSettings{}.cellSize);
    EXPECT_EQ(used.agentHeight, NavMeshSettings{}.agentHeight);
    EXPECT_EQ(used.agentRadius, NavMeshSettings{}.agentRadius);
    EXPECT_TRUE(NavArena::LogHas("setting cellSize"));
    // A level too big for the cell size is refused instead of eating memory.
    s = {};
    s.cellSize = 0.01f;
    NavMesh::SetSettings(s);
    Ground(100.0f, 100.0f);
    EXPECT_FALSE(NavMesh::Build());
    EXPECT_TRUE(NavArena::LogHas("raise cellSize"));
}

TEST_F(NavMeshTest, SceneLoadBuildsTheNewLevelsMesh) {
    Ground(10.0f, 10.0f);
    world.Frames(1);  // the first navigation update builds by itself
    ASSERT_TRUE(NavMesh::isBuilt());
    Vector3 hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 0.5f, hit));

    Engine::Current()->ReplaceScene("Arena2", {});
    EXPECT_FALSE(NavMesh::isBuilt());
    Ground(6.0f, 6.0f, {40, 0, 0});
    world.Frames(1);
    ASSERT_TRUE(NavMesh::isBuilt());
    EXPECT_TRUE(NavMesh::SamplePosition({40, 0, 0}, 0.5f, hit));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 0.5f, hit));

    // Later changes wait for an explicit build.
    Ground(6.0f, 6.0f, {60, 0, 0});
    world.Frames(1);
    EXPECT_FALSE(NavMesh::SamplePosition({60, 0, 0}, 0.5f, hit));
    ASSERT_TRUE(NavMesh::Build());
    EXPECT_TRUE(NavMesh::SamplePosition({60, 0, 0}, 0.5f, hit));
}

TEST_F(NavMeshTest, ALevelFileBuildsItsMeshWhenItLoads) {
    RegisterNavComponents();  // as at start-up
    const auto root = world.dataDir() / "assets";
    std::filesystem::create_directories(root / "scenes");
    AssetPaths::SetRoot(root);
    std::ofstream(root / "scenes" / "NavArena.json") << R"({"name": "NavArena", "objects": [
      {"name": "Ground", "components": [{"type": "NavMeshSource", "size": [20, 1, 20], "center": [0, -0.5, 0]}]},
      {"name": "Wall", "transform": {"p": [0, 0, 0], "r": [0, 90, 0]},
       "components": [{"type": "NavMeshSource", "area": "obstacle", "size": [10, 2, 1], "center": [0, 1, 0]}]},
      {"name": "Chicken", "transform": {"p": [-5, 0, 0]},
       "components": [{"type": "NavMeshAgent", "speed": 5, "stoppingDistance": 0.5, "updateRotation": false}]}
    ]})";
    const bool loaded = world.LoadScene("NavArena");
    AssetPaths::SetRoot({});
    ASSERT_TRUE(loaded);
    auto* agent = GameObject::Find("Chicken")->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed, 5.0f);
    EXPECT_FALSE(agent->updateRotation);
    world.Frames(1);
    ASSERT_TRUE(NavMesh::isBuilt());
    EXPECT_EQ(NavMesh::lastBuild().sources, 2);
    ASSERT_TRUE(agent->isOnNavMesh());
    // The wall is turned to run along z, so the way to the far side goes round one of its ends.
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    EXPECT_GT(agent->remainingDistance(), 14.0f);
    world.Seconds(6.0f);
    EXPECT_NEAR(agent->remainingDistance(), 0.5f, 0.1f);
}

TEST(NavMeshWithoutEngineTest, QueriesAnswerNothing) {
    ASSERT_EQ(Engine::Current(), nullptr);
    Vector3 out;
    std::vector<Vector3> corners{{1, 2, 3}};
    EXPECT_FALSE(NavMesh::Build());
    EXPECT_FALSE(NavMesh::isBuilt());
    EXPECT_FALSE(NavMesh::SamplePosition({}, 1.0f, out));
    EXPECT_FALSE(NavMesh::CalculatePath({}, {1, 0, 0}, corners));
    EXPECT_TRUE(corners.empty());
    EXPECT_TRUE(NavMesh::DebugTriangles().empty());
}

}  // namespace
}  // namespace pb
