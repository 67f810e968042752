// The physics components as scene files use them: by registered name, with reflected fields and
// object references.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/AssetPaths.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Physics.h"
#include "PhysicsTestScene.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

// Loads a small JSON scene through SceneLoader and checks that the objects it describes answer
// physics queries and step without logging anything. The scene text is written under the test
// world's data folder, loaded by name, then probed with rays, an overlap and component lookups.
// The positions and sizes in the text decide which collider a probe meets, so moving an object
// there means working out the rays below again.
const char* kScene = R"({
  "name": "PhysicsProbe",
  "objects": [
    { "name": "Ground", "transform": { "p": [0, -0.5, 0] },
      "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
    { "name": "Chicken", "tag": "Enemy", "layer": 8, "transform": { "p": [0, 0, 5] },
      "components": [
        { "type": "Rigidbody", "isKinematic": true, "mass": 3 },
        { "type": "CapsuleCollider", "center": [0, 0.5, 0], "radius": 0.3, "height": 1, "direction": 1 } ],
      "children": [
        { "name": "Head", "tag": "E1Head", "layer": 8, "transform": { "p": [0, 1.2, 0] },
          "components": [ { "type": "SphereCollider", "radius": 0.25 } ] },
        { "name": "Wing", "transform": { "p": [0.5, 0.8, 0] },
          "components": [
            { "type": "Rigidbody", "isKinematic": true },
            { "type": "BoxCollider", "size": [0.4, 0.1, 0.3] },
            { "type": "CharacterJoint", "connectedBody": "/Chicken:Rigidbody", "twistLimit": 10, "swing1Limit": 30 } ] } ] },
    { "name": "Goal", "transform": { "p": [0, 1, 0] },
      "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2] },
                      { "type": "MeshCollider", "enabled": false, "box": [1, 1, 1] } ] },
    { "name": "Rig", "components": [ { "type": "Ragdoll", "simulated": false } ] }
  ]
})";

TEST(PhysicsComponentsTest, SceneFilesBuildWorkingPhysicsObjects) {
    test::TestWorld world;
    const auto root = world.dataDir() / "assets";
    std::filesystem::create_directories(root / "scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loader reads it.
    std::ofstream(root / "scenes" / "PhysicsProbe.json") << kScene;
    const auto oldRoot = AssetPaths::Root();
    AssetPaths::SetRoot(root);
    std::vector<std::string> problems;
    const bool loaded = SceneLoader::LoadNow(world.engine(), "PhysicsProbe", &problems);
    // The asset root is shared state. It is put back before the assertion below, which leaves the
    // test at once if loading failed.
    AssetPaths::SetRoot(oldRoot);
    ASSERT_TRUE(loaded) << ::testing::PrintToString(problems);

    RaycastHit hit;
    // Height 1.2 clears the capsule, which spans y 0 to 1, and meets the head's sphere. The head
    // has no Rigidbody of its own, so the hit reports its parent's.
    ASSERT_TRUE(Physics::Raycast({0, 1.2f, 0}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Head");
    EXPECT_EQ(hit.rigidbody->gameObject()->name, "Chicken");
    EXPECT_EQ(hit.rigidbody->mass, 3.0f);
    // x 0.5 is outside the capsule's radius of 0.3, so the ray meets the wing's box.
    ASSERT_TRUE(Physics::Raycast({0.5f, 0.8f, 0}, Vector3::forward, hit));
    EXPECT_EQ(hit.rigidbody->gameObject()->name, "Wing") << "the nearest body owns the collider";
    auto* joint = GameObject::Find("Wing")->GetComponent<CharacterJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody.get(), GameObject::Find("Chicken")->GetComponent<Rigidbody>());
    EXPECT_EQ(joint->twistLimit, 10.0f);
    ASSERT_TRUE(
        Physics::Raycast({0, 1, -5}, Vector3::forward, hit, 100, Layers::kAll, QueryTriggers::Collide));
    EXPECT_EQ(hit.collider->gameObject()->name, "Goal");
    EXPECT_TRUE(hit.collider->isTrigger);
    // The sphere spans y 0.9 to 1.1, clear of the ground's top at 0, so only Goal's two colliders
    // could be counted.
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 0.1f, Layers::kAll, QueryTriggers::Collide).size(), 1u)
        << "the disabled mesh collider is not there";
    test::Steps(world.engine(), 5);
    EXPECT_EQ(world.TakeLog(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pb
