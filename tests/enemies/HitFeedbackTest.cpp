// What a player sees and feels of a hit on a running chicken beyond its flash: the feathers shed
// where a damaging hit lands (none for a miss or a hit that deals nothing), and the round's kill
// event with the camera's kill shake (one per kill, none for a wound or a chicken that just
// reaches the player).
#include <gtest/gtest.h>

#include "ChickenWorld.h"
#include "enemies/FeatherPuff.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "round/RoundContext.h"
#include "weapons/CameraShaker2.h"
#include "weapons/HitRouting.h"

namespace pb::test {
namespace {

class HitFeedbackTest : public ChickenWorld {
  protected:
    void SetUp() override {
        ChickenWorld::SetUp();
        Load();
        eye = GameObject::Find("/Main Camera");
        ASSERT_NE(eye, nullptr);
        eye->AddComponent<Camera>();
        chicken = SpawnNormal({0, 0, 6});
        ASSERT_NE(chicken, nullptr);
        ASSERT_NE(chicken->featherPuff.get(), nullptr);
        feathers = chicken->featherPuff->GetComponent<ParticleSystem>();
        ASSERT_NE(feathers, nullptr);
    }
    /// Turns the camera to look at a point of the chicken (where the machine gun would aim).
    void AimAt(const Vector3& local) { eye->transform().LookAt(chicken->transform().TransformPoint(local)); }
    /// A shot along the camera's line of sight, routed as the machine gun routes its ray.
    int Shoot(HitRouting& routing, const HitRouting::Damages& damages) {
        world.Frames(1);  // the colliders follow the chicken into the physics world
        const Transform& view = eye->transform();
        if (!Physics::Raycast(view.position(), view.forward(), lastHit, 100)) return 0;
        return routing.Apply(lastHit, damages, view.position()).count;
    }
    RaycastHit lastHit;  ///< where the last shot struck

    GameObject* eye = nullptr;
    Target* chicken = nullptr;
    ParticleSystem* feathers = nullptr;
};

TEST_F(HitFeedbackTest, FeathersFlyWhereADamagingHitLandsAndOnlyThen) {
    HitRouting routing;
    HitRouting::Damages damages;
    damages.body = 10;
    damages.head = 20;

    // A miss: the shot strikes the ground beside the chicken.
    GameObject* ground = GameObject::Find("/Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(routing.Apply(*ground, *ground, damages).count, 0);
    EXPECT_EQ(feathers->particleCount(), 0);

    // A body shot: the feathers come out of the body's near face, where the line of sight meets it.
    AimAt({0, 0.5f, 0});
    ASSERT_EQ(Shoot(routing, damages), 1);
    const int perHit = feathers->particleCount();
    EXPECT_GT(perHit, 0);
    const Vector3 body = chicken->boxColliderChild->bounds().center;
    const Vector3 at = chicken->featherPuff->transform().position();
    EXPECT_NEAR(at.x, body.x, 0.05f);
    EXPECT_LT(at.z, body.z - 0.1f) << "on the side facing the shooter";
    EXPECT_LT(Vector3::Distance(at, lastHit.point), 1e-4f) << "on the struck box's face, not in the open";
    EXPECT_EQ(lastHit.collider->gameObject()->tag, "Enemy") << lastHit.collider->gameObject()->Path();

    // A head shot: at the head.
    Transform* head = chicken->transform().Find("Model/Head");
    ASSERT_NE(head, nullptr);
    AimAt(chicken->transform().InverseTransformPoint(head->position()));
    ASSERT_EQ(Shoot(routing, damages), 1);
    EXPECT_EQ(feathers->particleCount(), 2 * perHit);
    EXPECT_LT(Vector3::Distance(chicken->featherPuff->transform().position(), head->position()), 0.2f);

    // A hit that deals nothing, and hits on the corpse, shed none.
    chicken->TakeDamage(0);
    EXPECT_EQ(feathers->particleCount(), 2 * perHit);
    chicken->TakeDamage(100);
    const int atDeath = feathers->particleCount();
    EXPECT_EQ(atDeath, 3 * perHit) << "the killing hit sheds its feathers too";
    chicken->TakeDamage(10);
    EXPECT_EQ(feathers->particleCount(), atDeath);
}

TEST_F(HitFeedbackTest, AKillRaisesOneEventAndShakesTheCameraBriefly) {
    auto* shaker = eye->AddComponent<CameraShaker2>();
    ASSERT_EQ(shaker->mainCamera.get(), eye);
    int kills = 0;
    RoundContext::events()->enemyKilled.Listen(*eye, [&kills] { ++kills; });
    const Vector3 rest = eye->transform().localPosition();

    chicken->TakeDamage(10);
    world.Frames(2);
    EXPECT_EQ(kills, 0) << "a wound is no kill";
    EXPECT_EQ(eye->transform().localPosition(), rest);

    chicken->TakeDamage(100);
    EXPECT_EQ(kills, 1);
    world.Frames(3);
    const Vector3 shaken = eye->transform().localPosition();
    EXPECT_GT(shaken.magnitude(), 0) << "the camera shakes";
    const int steps = 1 + static_cast<int>(shaker->killShakeTime / CameraShakeBase::kStepSeconds);
    EXPECT_LE(std::abs(shaken.x), steps * shaker->killShakeMagnitude);
    EXPECT_LE(std::abs(shaken.y), steps * shaker->killShakeMagnitude);
    world.Seconds(shaker->killShakeTime + 0.05f);
    EXPECT_EQ(eye->transform().localPosition(), Vector3::zero) << "and settles after the kill shake";

    // More hits on the corpse, and a chicken that reaches the player, kill nothing.
    chicken->TakeDamage(100);
    Target* runner = SpawnNormal({2, 0, 6});
    ASSERT_NE(runner, nullptr);
    runner->QuickDie(true);
    EXPECT_EQ(kills, 1);
}

}  // namespace
}  // namespace pb::test
