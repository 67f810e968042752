// The shot shake: steps shorter than a frame, bounded offsets along x and y only, the camera
// back at its start, and overlapping shakes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"
#include "weapons/CameraShaker.h"
#include "weapons/CameraShaker2.h"

namespace pb {
namespace {

class CameraShakerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        holder = GameObject::Create("Holder");
        holder->transform().SetPosition({2, 1.7f, -3});
        camera = GameObject::Create("Camera", &holder->transform());
        camera->AddComponent<Camera>();
        GameObject* gun = GameObject::Create("Gun", &camera->transform());
        shaker = gun->AddComponent<CameraShaker>();
    }
    void TearDown() override { Time::SetTimeScale(1); }
    Vector3 Offset() const { return camera->transform().localPosition(); }

    test::TestWorld world;
    GameObject* holder = nullptr;
    GameObject* camera = nullptr;
    CameraShaker* shaker = nullptr;
};

TEST_F(CameraShakerTest, TheTwoShakersDifferOnlyInTheirDefaults) {
    EXPECT_FLOAT_EQ(shaker->shakeMagnitude, 0.003f);
    EXPECT_FLOAT_EQ(shaker->shakeTime, 0.05f);
    auto* soft = camera->AddComponent<CameraShaker2>();
    EXPECT_FLOAT_EQ(soft->shakeMagnitude, 0.002f);
    EXPECT_FLOAT_EQ(soft->shakeTime, 0.05f);
    EXPECT_EQ(shaker->mainCamera.get(), camera) << "without a camera set it shakes the camera above it";
}

TEST_F(CameraShakerTest, AShakeStaysWithinItsStepsAndReturnsToTheStart) {
    camera->transform().SetLocalPosition({0.3f, 0, 0});  // a stray offset: the shake starts from zero
    shaker->ShakeIt();
    const float m = shaker->shakeMagnitude;
    // One step at once, then one every 0.005 s of game time until the stop at 0.05 s.
    const int maxSteps = 1 + static_cast<int>(shaker->shakeTime / CameraShakeBase::kStepSeconds);
    bool moved = Offset().magnitude() > 0;
    for (int frame = 0; frame < 3; ++frame) {
        world.Frames(1);
        const Vector3 o = Offset();
        moved = moved || o.magnitude() > 0;
        EXPECT_LE(std::fabs(o.x), maxSteps * m + 1e-6f);
        EXPECT_LE(std::fabs(o.y), maxSteps * m + 1e-6f);
        EXPECT_NEAR(o.z, 0, 1e-6f) << "the shake stays in the camera's x/y plane";
    }
    EXPECT_TRUE(moved);
    world.Frames(1);
    EXPECT_EQ(Offset(), Vector3::zero) << "back where it started after 0.05 s";
    world.Frames(10);
    EXPECT_EQ(Offset(), Vector3::zero) << "and no step runs any more";
    EXPECT_FALSE(shaker->IsInvoking());
}

TEST_F(CameraShakerTest, StepsRunOnTheirOwnGameTimeGrid) {
    // At a tenth of the speed a frame is 1/600 s of game time, so only every third frame is due
    // for a step (at full speed a frame takes three or four): 200 steps per second of game time.
    shaker->shakeMagnitude = 1;  // large steps make each one visible
    shaker->shakeTime = 10;
    shaker->ShakeIt();
    int changes = 0;
    Vector3 last = Offset();
    Time::SetTimeScale(0.1f);
    for (int i = 0; i < 60; ++i) {
        world.Frames(1);
        if (Offset() != last) ++changes;
        last = Offset();
    }
    EXPECT_GE(changes, 18);  // 0.1 s of game time: 20 steps, at most one per frame here
    EXPECT_LE(changes, 21);
}

TEST_F(CameraShakerTest, ASecondShakeRestartsAndTheFirstStopEndsBoth) {
    shaker->ShakeIt();
    world.Frames(1);
    EXPECT_NE(Offset(), Vector3::zero);
    shaker->shakeTime = 1;  // the second shake's own stop comes much later
    shaker->ShakeIt();
    EXPECT_TRUE(shaker->IsInvoking());
    world.Seconds(0.06f);  // past the first stop only
    EXPECT_EQ(Offset(), Vector3::zero);
    EXPECT_FALSE(shaker->IsInvoking()) << "the first stop ended both step loops";
    world.Seconds(0.2f);
    EXPECT_EQ(Offset(), Vector3::zero);
}

}  // namespace
}  // namespace pb
