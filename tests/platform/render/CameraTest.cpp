// Camera conversions between world, viewport and screen points, the picture's orientation
// (nothing mirrored), rays, and which camera counts as the main one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override { Screen::SetSize(1280, 720); }
    void TearDown() override { Screen::SetSize(1280, 720); }

    Camera* MakeCamera(const Vector3& position, const Vector3& euler, const char* tag = "MainCamera") {
        GameObject* go = GameObject::Create("Cam");
        go->tag = tag;
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }

    test::TestWorld world;
};

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraTest, RightAndUpOfTheViewAreRightAndUpOnTheScreen) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    const Vector3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 640, 1e-3);
    EXPECT_NEAR(centre.y, 360, 1e-3);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    // +x of a camera looking down +z lands on the right half; +y on the top half (screen y up).
    EXPECT_GT(cam->WorldToScreenPoint({3, 0, 10}).x, 700);
    EXPECT_GT(cam->WorldToScreenPoint({0, 3, 10}).y, 420);
    EXPECT_LT(cam->WorldToScreenPoint({-3, 0, 10}).x, 580);
    EXPECT_LT(cam->WorldToScreenPoint({0, -3, 10}).y, 300);
    // Turned to look down +x, the world's -z is on its right.
    Camera* side = MakeCamera({0, 0, 0}, {0, 90, 0}, "Untagged");
    EXPECT_GT(side->WorldToScreenPoint({10, 0, -3}).x, 700);
}

TEST_F(CameraTest, TopEdgeOfTheViewIsHalfTheFieldOfViewUp) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam->fieldOfView = 90;  // tan(45°) = 1: the top edge is as high as the point is far
    const Vector3 v = cam->WorldToViewportPoint({0, 5, 5});
    EXPECT_NEAR(v.y, 1.0f, 1e-5);
    EXPECT_NEAR(cam->WorldToViewportPoint({5 * 1280.0f / 720.0f, 0, 5}).x, 1.0f, 1e-5);
    EXPECT_LT(cam->WorldToViewportPoint({0, 0, -5}).z, 0);  // behind the camera
}

TEST_F(CameraTest, ConversionsRoundTrip) {
    struct Case {
        Vector3 position, euler;
        float fov;
        int width, height;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 60, 1280, 720},
        {{3, 1.7f, -8}, {12, 35, 0}, 75, 1920, 1080},
        {{-5, 10, 2}, {80, -120, 15}, 40, 720, 1280},  // steep, rolled, portrait
    };
    const Vector3 points[] = {{0, 0, 4}, {2, -1, 9}, {-6, 3, 30}, {0.5f, 0.5f, 1}};
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        Camera* cam = MakeCamera(c.position, c.euler, "Untagged");
        cam->fieldOfView = c.fov;
        for (Vector3 local : points) {
            const Vector3 world = cam->transform().TransformPoint(local);
            const Vector3 screen = cam->WorldToScreenPoint(world);
            ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-3f);
            const Vector3 viewport = cam->WorldToViewportPoint(world);
            ExpectNear(cam->ViewportToWorldPoint(viewport), world, 1e-3f);
            EXPECT_NEAR(viewport.z, local.z, 1e-3f) << "z is the distance along the camera's forward axis";
            EXPECT_NEAR(screen.x, viewport.x * static_cast<float>(c.width), 1e-2f);
            EXPECT_NEAR(screen.y, viewport.y * static_cast<float>(c.height), 1e-2f);
            // The ray through the point's screen position passes through the point.
            const Ray ray = cam->ScreenPointToRay(screen);
            const Vector3 toPoint = world - ray.origin;
            EXPECT_NEAR(Vector3::Dot(toPoint.normalized(), ray.direction), 1.0f, 1e-4f);
            EXPECT_NEAR(cam->WorldToViewportPoint(ray.origin).z, cam->nearClipPlane, 1e-4f);
        }
    }
}

TEST_F(CameraTest, ANarrowScreenWidensTheVerticalAngleToKeepTheSideToSideView) {
    // The right edge of the view, as an angle from forward, at a given screen.
    auto sideAngle = [](const Camera& cam) {
        const Vector3 d = cam.ViewportToWorldPoint({1, 0.5f, 1}) - cam.transform().position();
        return std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    };
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam->fieldOfView = 60;
    cam->fovAspect = 16.0f / 9.0f;
    const float wide = sideAngle(*cam);
    struct Case {
        int width, height;
        float fov;  ///< expected vertical angle
    };
    const float narrow =
        2 * std::atan(std::tan(30 * Mathf::Deg2Rad) * (16.0f / 9.0f) / 1.25f) * Mathf::Rad2Deg;
    for (const Case& c :
         {Case{1280, 720, 60}, Case{2560, 1080, 60}, Case{1280, 1024, narrow}, Case{720, 1560, 100}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(cam->effectiveFieldOfView(), c.fov, 1e-3f);
        if (c.fov > 60 && c.fov < 100) {
            EXPECT_NEAR(sideAngle(*cam), wide, 1e-3f) << "the same sides are seen";
        }
        // Conversions use the same angle: a point projected and read back lands where it was.
        const Vector3 p{1.5f, -0.8f, 6};
        ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 1e-3f);
    }
    cam->fovAspect = 0;
    EXPECT_NEAR(cam->effectiveFieldOfView(), 60, 1e-5f) << "off unless asked for";
}

TEST_F(CameraTest, ViewportCornersRayOutwardsAlongTheViewEdges) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    const Ray centre = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    ExpectNear(centre.direction, {0, 0, 1}, 1e-5f);
    const Ray topRight = cam->ViewportPointToRay({1, 1, 0});
    EXPECT_GT(topRight.direction.x, 0);
    EXPECT_GT(topRight.direction.y, 0);
    EXPECT_NEAR(topRight.direction.magnitude(), 1.0f, 1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstLiveTaggedCameraInHierarchyOrder) {
    GameObject* early = GameObject::Create("Early");  // the first root
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* second = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first) << "order follows the hierarchy, not the order of enabling";
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    // A camera made last but deeper under an earlier root comes first.
    Camera* nested = MakeCamera({0, 0, 0}, {0, 0, 0});
    nested->transform().SetParent(&early->transform());
    EXPECT_EQ(Camera::main(), nested);
    (void)untagged;
}

TEST_F(CameraTest, NonsenseSettingsDoNotBreakTheMaths) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam->fieldOfView = 0;
    cam->nearClipPlane = -1;
    cam->farClipPlane = -5;
    const Vector3 s = cam->WorldToScreenPoint({1, 1, 10});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    const Vector3 onCameraPlane = cam->WorldToViewportPoint({1, 0, 0});
    EXPECT_TRUE(std::isfinite(onCameraPlane.x));
    EXPECT_NE(cam->projectionMatrix(), Matrix4x4::identity);
}

}  // namespace
}  // namespace pb
