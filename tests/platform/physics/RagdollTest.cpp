// A jointed body that is animated (kinematic), then switched to simulation mid-stride.
#include <gtest/gtest.h>

#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Ragdoll.h"
#include "PhysicsTestScene.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

using test::AddBody;
using test::Object;
using test::Steps;

/// Hips with a thigh below (ball joint) and a shin below that (hinge), under a model root.
struct Doll {
    GameObject* model = nullptr;
    GameObject* hips = nullptr;
    GameObject* thigh = nullptr;
    GameObject* shin = nullptr;
    Ragdoll* ragdoll = nullptr;

    static CapsuleCollider* Bone(GameObject* go) {
        auto* c = go->AddComponent<CapsuleCollider>();
        c->center = {0, -0.25f, 0};  // hangs below the joint
        c->radius = 0.1f;
        c->height = 0.5f;
        return c;
    }

    explicit Doll(const Vector3& at) {
        model = Object("Model", at);
        hips = Object("Hips", {0, 1.4f, 0}, &model->transform());
        thigh = Object("Thigh", {0, -0.3f, 0}, &hips->transform());
        shin = Object("Shin", {0, -0.5f, 0}, &thigh->transform());
        for (GameObject* bone : {hips, thigh, shin}) {
            AddBody(bone, true, 2.0f);
            Bone(bone);
        }
        hips->GetComponent<CapsuleCollider>()->center = {0, 0, 0};
        auto* hip = thigh->AddComponent<CharacterJoint>();
        hip->connectedBody = hips->GetComponent<Rigidbody>();
        hip->axis = Vector3::down;
        hip->swingAxis = Vector3::right;
        auto* knee = shin->AddComponent<HingeJoint>();
        knee->connectedBody = thigh->GetComponent<Rigidbody>();
        knee->axis = Vector3::right;
        knee->useLimits = true;
        knee->minAngle = -120;
        knee->maxAngle = 0;
        ragdoll = model->AddComponent<Ragdoll>();
    }
};

TEST(RagdollTest, SwitchedOnMidStrideItKeepsThePoseFallsAndSettles) {
    test::TestWorld world;
    test::Ground();
    Doll doll({0, 0, 0});
    // Animated: the model walks along +x at 2 m/s and the bones follow, untouched by gravity.
    for (int i = 0; i < 25; ++i) {
        doll.model->transform().Translate({0.04f, 0, 0}, Space::World);
        Steps(world.engine(), 1);
    }
    EXPECT_NEAR(doll.hips->transform().position().y, 1.4f, 1e-5f);
    EXPECT_NEAR(doll.hips->transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(doll.hips->GetComponent<Rigidbody>()->kinematicVelocity().x, 2.0f, 0.01f);
    EXPECT_EQ(doll.hips->GetComponent<Rigidbody>()->velocity, Vector3::zero)
        << "kinematic bodies leave it alone";
    const Vector3 kneeBefore = doll.shin->transform().position();

    doll.ragdoll->SetRagdoll(true);
    for (GameObject* bone : {doll.hips, doll.thigh, doll.shin})
        EXPECT_FALSE(bone->GetComponent<Rigidbody>()->isKinematic);
    Steps(world.engine(), 1);
    // Same pose, and the walking speed carried into the fall.
    EXPECT_NEAR(Vector3::Distance(doll.shin->transform().position(), kneeBefore), 0.0f, 0.05f);
    for (GameObject* bone : {doll.hips, doll.thigh, doll.shin})
        EXPECT_NEAR(bone->GetComponent<Rigidbody>()->velocity.x, 2.0f, 0.15f) << bone->name;

    Steps(world.engine(), 300);  // six seconds
    for (GameObject* bone : {doll.hips, doll.thigh, doll.shin}) {
        SCOPED_TRACE(bone->name);
        Rigidbody* rb = bone->GetComponent<Rigidbody>();
        EXPECT_LT(bone->transform().position().y, 0.3f) << "lies on the ground";
        EXPECT_GT(bone->transform().position().y, 0.0f) << "not through it";
        EXPECT_GT(bone->transform().position().x, 1.2f) << "carried forward";
        EXPECT_LT(rb->velocity.magnitude(), 0.05f) << "settled";
    }
    // The joints held: each child's joint point is still where its parent's bone ends.
    EXPECT_NEAR(Vector3::Distance(doll.thigh->transform().position(),
                                  doll.hips->transform().TransformPoint({0, -0.3f, 0})),
                0.0f, 0.05f);
    EXPECT_NEAR(Vector3::Distance(doll.shin->transform().position(),
                                  doll.thigh->transform().TransformPoint({0, -0.5f, 0})),
                0.0f, 0.05f);

    // Back to animated: bodies follow their transforms again.
    doll.ragdoll->SetRagdoll(false);
    Steps(world.engine(), 1);
    doll.hips->transform().SetPosition({0, 3, 0});
    Steps(world.engine(), 10);
    EXPECT_NEAR(doll.hips->transform().position().y, 3.0f, 1e-5f);
}

}  // namespace
}  // namespace pb
