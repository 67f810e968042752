// Ray and overlap queries: masks, triggers, compound bodies, and what is never hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Layers.h"
#include "platform/physics/MeshCollider.h"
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

// Checks ray and overlap queries against one fixed layout that the fixture builds anew for each
// test. Targets stand in separate lanes along x at z 5, with a wide wall behind them, so a forward
// ray either strikes its lane's target or goes on to the wall. Tables of cases cover masks,
// triggers and distances; the later tests change the scene and query again, calling SyncTransforms
// after moves and shape edits. Expected distances follow from the positions and sizes given here,
// so a change to the layout must be carried through to them.
constexpr int kEnemyLayer = 8;
constexpr int kPropLayer = 9;
constexpr float kInf = std::numeric_limits<float>::infinity();

/// A chicken: a kinematic body with a capsule on its root and a sphere head on a child.
GameObject* Chicken(const std::string& name, const Vector3& at, int layer) {
    GameObject* root = Object(name, at);
    root->tag = "Enemy";
    // The layer is set on the root and again on the head, so a mask for that layer takes in both
    // colliders.
    root->layer = layer;
    AddBody(root, true);
    auto* body = root->AddComponent<CapsuleCollider>();
    // The capsule spans y 0 to 1 and reaches 0.3 towards the ray's origin, so at z 5 a ray along y
    // 0.5 from z 0 travels 4.7.
    body->center = {0, 0.5f, 0};
    body->radius = 0.3f;
    body->height = 1.0f;
    // The position is relative to the root. The head's sphere spans y 0.95 to 1.45, so a ray at
    // 1.2 passes over the capsule and one at 0.5 passes under the head.
    GameObject* head = Object(name + "Head", {0, 1.2f, 0}, &root->transform());
    head->tag = "E1Head";
    head->layer = layer;
    AddSphere(head, 0.25f);
    return root;
}

class PhysicsQueryTest : public ::testing::Test {
  protected:
    // Lanes at x 0, 3, -3, 6 and 9 are taken here; -6 and -9 are left free for tests that add
    // their own objects. The prop stands behind the rays' usual origin, at z -5.
    void SetUp() override {
        test::Ground();
        // The near face is at z 9.5 and the wall spans x -20 to 20 and y 0 to 5, which gives the
        // 9.5 expected whenever a lane's target is passed through.
        AddBox(Object("Wall", {0, 2.5f, 10}), {40, 5, 1});
        Chicken("Chicken", {0, 0, 5}, kEnemyLayer);
        Chicken("Corpse", {3, 0, 5}, Layers::kIgnoreRaycast);
        AddBox(Object("Volume", {-3, 0.5f, 5}), {1, 1, 1}, true);
        // Here the collider alone is switched off, while the next object is deactivated as a whole
        // after its collider was added. Queries must skip both.
        AddBox(Object("Switched", {6, 0.5f, 5}), {1, 1, 1})->SetEnabled(false);
        GameObject* asleep = Object("Inactive", {9, 0.5f, 5});
        AddBox(asleep, {1, 1, 1});
        asleep->SetActive(false);
        GameObject* prop = Object("Prop", {0, 0.5f, -5});
        prop->layer = kPropLayer;
        AddSphere(prop, 0.5f);
    }
    // GoogleTest builds a new fixture object for each test, and this member is constructed before
    // SetUp runs, so the objects made there have a world to live in.
    test::TestWorld world;
};

// One row of the ray table: the query's arguments, then what it should report. When collider is
// nullptr the loop stops after checking that nothing was hit, so body and distance are not read.
struct RayCase {
    const char* what;
    Vector3 origin, direction;
    float maxDistance;
    std::uint32_t mask;
    QueryTriggers triggers;
    const char* collider;  // object name of the struck collider; nullptr = no hit
    const char* body;      // object name of its body; "" = static
    // Measured in world units along the normalized direction, so a direction of length 7 still
    // expects 4.75.
    float distance;
};

TEST_F(PhysicsQueryTest, RaysFindTheClosestAllowedCollider) {
    const std::uint32_t notEnemy = Layers::kAll & ~Layers::Bit(kEnemyLayer);
    const std::uint32_t notProp = Layers::kAll & ~Layers::Bit(kPropLayer);
    const RayCase cases[] = {
        {"body collider of a compound",
         {0, 0.5f, 0},
         Vector3::forward,
         kInf,
         Layers::kAll,
         QueryTriggers::Ignore,
         "Chicken",
         "Chicken",
         4.7f},
        {"head on a child reports the root's body",
         {0, 1.2f, 0},
         Vector3::forward,
         kInf,
         Layers::kAll,
         QueryTriggers::Ignore,
         "ChickenHead",
         "Chicken",
         4.75f},
        {"direction need not be unit length",
         {0, 1.2f, 0},
         {0, 0, 7},
         kInf,
         Layers::kAll,
         QueryTriggers::Ignore,
         "ChickenHead",
         "Chicken",
         4.75f},
        {"an all-layers mask hits the ignore-raycast layer",
         {3, 0.5f, 0},
         Vector3::forward,
         kInf,
         Layers::kAll,
         QueryTriggers::Ignore,
         "Corpse",
         "Corpse",
         4.7f},
        {"the default mask passes through it",
         {3, 0.5f, 0},
         Vector3::forward,
         kInf,
         Physics::kDefaultRaycastLayers,
         QueryTriggers::Ignore,
         "Wall",
         "",
         9.5f},
        {"triggers ignored",
         {-3, 0.5f, 0},
         Vector3::forward,
         kInf,
         Layers::kAll,
         QueryTriggers::Ignore,
         "Wall",
         "",
         9.5f},
        {"triggers reported",
         {-3, 0.5f, 0},
         Vector3::forward,
         kInf,
         Layers::kAll,
         QueryTriggers::Collide,
         "Volume",
         "",
         4.5f},
        {"disabled collider never hit",
         {6, 0.5f, 0},
         Vector3::forward,
         kInf,
         Layers::kAll,
         QueryTriggers::Collide,
         "Wall",
         "",
         9.5f},
        {"inactive object never hit",
         {9, 0.5f, 0},
         Vector3::forward,
         kInf,
         Layers::kAll,
         QueryTriggers::Collide,
         "Wall",
         "",
         9.5f},
        {"mask of the enemy layer only",
         {0, 0.5f, 0},
         Vector3::forward,
         kInf,
         Layers::Bit(kEnemyLayer),
         QueryTriggers::Ignore,
         "Chicken",
         "Chicken",
         4.7f},
        {"mask without the enemy layer",
         {0, 0.5f, 0},
         Vector3::forward,
         kInf,
         notEnemy,
         QueryTriggers::Ignore,
         "Wall",
         "",
         9.5f},
        {"straight down onto a prop",
         {0, 5, -5},
         Vector3::down,
         kInf,
         Layers::kAll,
         QueryTriggers::Ignore,
         "Prop",
         "",
         4.0f},
        {"down past the prop to the ground",
         {0, 5, -5},
         Vector3::down,
         kInf,
         notProp,
         QueryTriggers::Ignore,
         "Ground",
         "",
         5.0f},
        {"too short to reach",
         {0, 0.5f, 0},
         Vector3::forward,
         4.0f,
         Layers::kAll,
         QueryTriggers::Ignore,
         nullptr,
         "",
         0},
        {"just long enough",
         {0, 0.5f, 0},
         Vector3::forward,
         4.8f,
         Layers::kAll,
         QueryTriggers::Ignore,
         "Chicken",
         "Chicken",
         4.7f},
        {"empty mask", {0, 0.5f, 0}, Vector3::forward, kInf, 0u, QueryTriggers::Collide, nullptr, "", 0},
        {"zero direction",
         {0, 0.5f, 0},
         Vector3::zero,
         kInf,
         Layers::kAll,
         QueryTriggers::Ignore,
         nullptr,
         "",
         0},
        {"pointing away from everything",
         {0, 0.5f, 0},
         Vector3::up,
         kInf,
         Layers::kAll,
         QueryTriggers::Ignore,
         nullptr,
         "",
         0},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
        // Fatal on a mismatch, because the checks below read hit.collider, which is only
        // meaningful after a hit. The remaining rows are then not run; the trace names the row
        // that failed.
        ASSERT_EQ(found, c.collider != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject()->name, c.collider);
        // A hit without a body becomes an empty string, which matches the table's "" for static
        // colliders.
        EXPECT_EQ(hit.rigidbody ? hit.rigidbody->gameObject()->name : std::string(), c.body);
        // The reported transform is the body's when there is one, otherwise the collider's own. A
        // ray on ChickenHead therefore gives Chicken's transform, while one on Wall gives Wall's.
        EXPECT_EQ(hit.transform->gameObject().name, *c.body ? c.body : c.collider);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        EXPECT_NEAR(Vector3::Distance(hit.point, c.origin + c.direction.normalized() * c.distance), 0.0f,
                    2e-3f);
        // Holds because the rows that hit all strike a surface head-on. A row with a slanting hit
        // would need a different expectation.
        EXPECT_NEAR(Vector3::Dot(hit.normal, c.direction.normalized()), -1.0f, 1e-3f) << "faces the ray";
    }
}

TEST_F(PhysicsQueryTest, RaycastAllListsEachColliderOnceNearestFirst) {
    // The trigger's near face is at z 1.9, in front of the chicken, so it must come first when
    // triggers are collected and be absent when they are not.
    AddBox(Object("Gate", {0, 0.5f, 2}), {2, 2, 0.2f}, true);
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits)
            out.push_back(h.collider->gameObject()->name);
        return out;
    };
    // The trailing arguments are left to their defaults, and the expected list shows that these
    // leave the trigger out.
    const auto solid = Physics::RaycastAll({0, 0.5f, 0}, Vector3::forward);
    EXPECT_EQ(names(solid), (std::vector<std::string>{"Chicken", "Wall"}));
    const auto all =
        Physics::RaycastAll({0, 0.5f, 0}, Vector3::forward, kInf, Layers::kAll, QueryTriggers::Collide);
    // Fatal, because the lines below index three entries.
    ASSERT_EQ(names(all), (std::vector<std::string>{"Gate", "Chicken", "Wall"}));
    EXPECT_NEAR(all[0].distance, 1.9f, 2e-3f);
    EXPECT_NEAR(all[1].distance, 4.7f, 2e-3f);
    EXPECT_NEAR(all[2].distance, 9.5f, 2e-3f);
    // A reach of 1.0 ends before the gate at 1.9 and the chicken at 4.7.
    EXPECT_TRUE(Physics::RaycastAll({0, 0.5f, 0}, Vector3::forward, 1.0f).empty());
}

TEST_F(PhysicsQueryTest, OverlapSphereFindsTouchingColliders) {
    struct OverlapCase {
        const char* what;
        Vector3 center;
        float radius;
        std::uint32_t mask;
        QueryTriggers triggers;
        std::vector<std::string> expected;  // object names, sorted
    };
    // Small spheres at y 0.5 with radius 0.2 stay 0.3 above the ground, so only the lane's target
    // can appear. In the last row the prop's near side is 1.05 from the centre, just beyond the
    // radius of 1.0, while the ground is only 0.5 below.
    const OverlapCase cases[] = {
        {"inside the head only", {0, 1.2f, 5}, 0.1f, Layers::kAll, QueryTriggers::Ignore, {"ChickenHead"}},
        {"both parts of a chicken and the ground",
         {0, 0.5f, 5},
         1.0f,
         Layers::kAll,
         QueryTriggers::Ignore,
         {"Chicken", "ChickenHead", "Ground"}},
        {"a layer mask",
         {0, 0.5f, 5},
         1.0f,
         Layers::Bit(kEnemyLayer),
         QueryTriggers::Ignore,
         {"Chicken", "ChickenHead"}},
        {"trigger ignored", {-3, 0.5f, 5}, 0.2f, Layers::kAll, QueryTriggers::Ignore, {}},
        {"trigger reported", {-3, 0.5f, 5}, 0.2f, Layers::kAll, QueryTriggers::Collide, {"Volume"}},
        {"ignore-raycast layer out of the default mask",
         {3, 0.5f, 5},
         0.2f,
         Physics::kDefaultRaycastLayers,
         QueryTriggers::Ignore,
         {}},
        {"ignore-raycast layer in an all-layers mask",
         {3, 0.5f, 5},
         0.2f,
         Layers::kAll,
         QueryTriggers::Ignore,
         {"Corpse"}},
        {"disabled collider", {6, 0.5f, 5}, 0.2f, Layers::kAll, QueryTriggers::Collide, {}},
        {"inactive object", {9, 0.5f, 5}, 0.2f, Layers::kAll, QueryTriggers::Collide, {}},
        {"nothing there", {0, 3, 0}, 0.5f, Layers::kAll, QueryTriggers::Collide, {}},
        {"just short of the prop", {0, 0.5f, -3.45f}, 1.0f, Layers::kAll, QueryTriggers::Ignore, {"Ground"}},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> got;
        for (Collider* col : Physics::OverlapSphere(c.center, c.radius, c.mask, c.triggers))
            got.push_back(col->gameObject()->name);
        // Sorting makes the comparison independent of the order in which the colliders are
        // returned, so the expected lists must be written in sorted order.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(PhysicsQueryTest, QueriesFollowMovesShapeChangesAndActivation) {
    GameObject* chicken = GameObject::Find("Chicken");
    RaycastHit hit;
    // Moved this frame: seen after SyncTransforms (and at the next step without it).
    chicken->transform().SetPosition({0, 0, 7});
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 1.2f, 0}, Vector3::forward, hit));
    // The head's centre is now at z 7, and 7 - 0.25 = 6.75.
    EXPECT_NEAR(hit.distance, 6.75f, 2e-3f);
    // A radius changed at run time rebuilds the shape.
    auto* head = GameObject::Find("ChickenHead")->GetComponent<SphereCollider>();
    head->radius = 0.5f;
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 1.2f, 0}, Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 2e-3f);
    // Extents are half sizes, so for a sphere they equal its radius. This also checks that bounds
    // follow both the new radius and the earlier move.
    EXPECT_NEAR(head->bounds().extents.x, 0.5f, 1e-3f);
    EXPECT_NEAR(head->bounds().center.z, 7.0f, 1e-3f);
    // The object's scale scales the shape.
    chicken->transform().SetLocalScale({2, 2, 2});
    Physics::SyncTransforms();
    // Doubling the root's scale lifts the head from y 1.2 to 2.4 and grows its radius from 0.5 to
    // 1, hence 7 - 1 = 6. The capsule's top is then at y 2, below this ray.
    ASSERT_TRUE(Physics::Raycast({0, 2.4f, 0}, Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 6.0f, 2e-3f);
    // Switched off: gone at once; back on: there again.
    chicken->SetActive(false);
    // No SyncTransforms comes between the switch and the query, so activation has to take effect
    // by itself. The wall is 5 high and still stands behind a ray at 2.4.
    ASSERT_TRUE(Physics::Raycast({0, 2.4f, 0}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Wall");
    chicken->SetActive(true);
    ASSERT_TRUE(Physics::Raycast({0, 2.4f, 0}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "ChickenHead");
    // The head must be joined to its parent's body again after reactivation, not come back as a
    // static collider.
    EXPECT_EQ(hit.collider->attachedRigidbody(), chicken->GetComponent<Rigidbody>());
}

TEST_F(PhysicsQueryTest, BodyAddedAboveStaticCollidersTakesThemOver) {
    GameObject* crate = Object("Crate", {-6, 0.5f, 5});
    GameObject* lid = Object("Lid", {0, 1, 0}, &crate->transform());
    AddBox(crate, {1, 1, 1});
    AddBox(lid, {1, 0.2f, 1});
    RaycastHit hit;
    // The lid is centred at y 1.5 and spans 1.4 to 1.6, while the crate's top is at 1.0, so this
    // ray can only strike the lid.
    ASSERT_TRUE(Physics::Raycast({-6, 1.5f, 0}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Lid");
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The body goes on the parent after both colliders exist. The child's collider must change
    // owner too, and the next query must see that without a sync.
    Rigidbody* rb = AddBody(crate, true);
    ASSERT_TRUE(Physics::Raycast({-6, 1.5f, 0}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Lid");
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, &crate->transform());
    // Taken away again: the colliders are static once more.
    Engine::Current()->DestroyImmediate(rb);
    ASSERT_TRUE(Physics::Raycast({-6, 1.5f, 0}, Vector3::forward, hit));
    // The same hit variable held rb before, so this also shows that a new hit clears the field
    // instead of leaving a pointer to the destroyed body.
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsQueryTest, MeshColliderUsesItsTrianglesOrItsBox) {
    GameObject* ramp = Object("Ramp", {0, 0, -10});
    auto* mesh = ramp->AddComponent<MeshCollider>();
    mesh->box = {1, 1, 1};
    RaycastHit hit;
    // No triangles yet: a unit box centred on the object.
    ASSERT_TRUE(Physics::Raycast({0, 5, -10}, Vector3::down, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);
    // A 4 × 4 square at height 2, two triangles.
    mesh->SetTriangles({{-2, 2, -2}, {2, 2, -2}, {2, 2, 2}, {-2, 2, 2}}, {0, 2, 1, 0, 3, 2});
    Physics::SyncTransforms();
    // x 1.5 is outside the box, which reaches only 0.5 from the centre, so a hit at height 2 can
    // only come from the triangles.
    ASSERT_TRUE(Physics::Raycast({1.5f, 5, -10}, Vector3::down, hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.distance, 3.0f, 2e-3f);
    // The absolute value accepts either side of the triangles, so the check does not depend on
    // their winding.
    EXPECT_NEAR(std::fabs(hit.normal.y), 1.0f, 1e-4f);
    // On a kinematic body the mesh moves with it and reports the body.
    Rigidbody* rb = AddBody(ramp, true);
    ramp->transform().SetPosition({0, 1, -10});
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({1.5f, 5, -10}, Vector3::down, hit));
    EXPECT_EQ(hit.rigidbody, rb);
    // The square moved from height 2 to 3, leaving 5 - 3 = 2.
    EXPECT_NEAR(hit.distance, 2.0f, 2e-3f);
    // A body the solver moves cannot carry a triangle mesh: it stands in as its box, with a warning.
    world.TakeLog();
    rb->isKinematic = false;
    // Without gravity the body stays at y 1 during the step, so the box's top is at 1.5 and the
    // distance below is exactly 3.5. The triangles at height 3 would have given 2.
    rb->useGravity = false;
    test::Steps(world.engine(), 1);
    // The log was emptied just before the change, so this counts only what the switch to a dynamic
    // body produced.
    EXPECT_EQ(world.TakeLog().size(), 1u);
    ASSERT_TRUE(Physics::Raycast({0, 5, -10}, Vector3::down, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 2e-3f);
    Engine::Current()->DestroyImmediate(rb);
    // Back at y 0 the box's top is at 0.5 again, which the last distance of 4.5 relies on.
    ramp->transform().SetPosition({0, 0, -10});
    Physics::SyncTransforms();
    // Bad data is logged and the box comes back.
    world.TakeLog();
    // There is one vertex, so indices 1 and 2 point past the end of the list.
    mesh->SetTriangles({{0, 0, 0}}, {0, 1, 2});
    EXPECT_FALSE(world.TakeLog().empty());
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 5, -10}, Vector3::down, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);
}

TEST_F(PhysicsQueryTest, BadQueryValuesFindNothingAndSayWhy) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Empties the log so that the count below covers these two queries alone, one line for each.
    // Reading that count empties it again for the check on the box.
    world.TakeLog();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, Vector3::forward, hit));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0.5f, 5}, nan).empty());
    EXPECT_EQ(world.TakeLog().size(), 2u);
    // Out-of-range shape values are corrected with one log line and the game goes on.
    auto* bad = AddBox(Object("Bad", {-9, 0.5f, 5}), {-1, 1, 1});
    // The ray runs through the middle of the box, so it hits whatever positive width replaces the
    // -1.
    EXPECT_TRUE(Physics::Raycast({-9, 0.5f, 0}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider, bad);
    EXPECT_EQ(world.TakeLog().size(), 1u);
}

}  // namespace
}  // namespace pb
