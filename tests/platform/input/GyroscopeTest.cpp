/*
 * Checks the virtual gyroscope, which builds a device attitude from mouse motion and the right
 * stick, and the mapping from that attitude to a view rotation. Mouse events act when a frame is
 * run, while the stick is read as a rate and takes effect in Advance, which is given the elapsed
 * seconds. Yaw grows to the right and wraps at 360; pitch grows upwards and is limited.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "InputTestSupport.h"

namespace pb {
namespace {

using test::MouseMotion;
using test::PadAxis;

::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b) {
    // q and -q stand for the same rotation, hence the absolute value.
    const float d = std::fabs(Quaternion::Dot(a, b));
    // The dot product of two unit quaternions is the cosine of half the angle between them, so
    // this bound allows about half a degree.
    if (d > 1.0f - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y
           << ", " << b.z << ", " << b.w << ")";
}

// Where the view looks when the game maps the current attitude.
Vector3 ViewForward() {
    return Gyroscope::ViewFromAttitude(Input::gyro.attitude()) * Vector3::forward;
}

class GyroscopeTest : public test::InputTest {
  protected:
    GyroscopeTest() {
        // Without both of these the mouse does not move the heading; tests that need one of them
        // off switch it off themselves.
        Input::gyro.enabled = true;
        Input::SetCursorCaptured(true);
    }
};

TEST_F(GyroscopeTest, AttitudeMappingConventions) {
    // The flat device (identity attitude) looks straight down.
    Input::gyro.SetAttitudeForTests(Quaternion::identity);
    const Vector3 down = ViewForward();
    EXPECT_NEAR(down.y, -1.0f, 1e-5);
    // Drops the injected attitude so that the virtual one shows again below.
    Input::gyro.ClearAttitudeForTests();

    // At rest the virtual gyroscope looks along +z, level, with +y up.
    EXPECT_TRUE(SameRotation(Gyroscope::ViewFromAttitude(Input::gyro.attitude()), Quaternion::identity));

    // The two mappings undo each other for arbitrary rotations.
    for (const Vector3& e : {Vector3{10, 20, 30}, Vector3{-80, 170, 5}, Vector3{45, -100, -60}}) {
        const Quaternion view = Quaternion::Euler(e);
        EXPECT_TRUE(SameRotation(Gyroscope::ViewFromAttitude(Gyroscope::AttitudeFromView(view)), view));
    }
}

TEST_F(GyroscopeTest, MouseRightTurnsRightAndMouseAwayLooksUp) {
    Input::gyro.mouseDegreesPerPixel = 0.1f;
    Frame({MouseMotion(0, 0, 300, 0)});  // 30° right
    EXPECT_NEAR(Input::gyro.yaw(), 30.0f, 1e-4);
    Vector3 f = ViewForward();
    EXPECT_NEAR(f.x, std::sin(30.0f * Mathf::Deg2Rad), 1e-4) << "the view turned right (+x)";
    EXPECT_NEAR(f.y, 0.0f, 1e-4);
    EXPECT_NEAR(Gyroscope::ViewFromAttitude(Input::gyro.attitude()).eulerAngles().y, 30.0f, 1e-3)
        << "the game reads the same yaw back";

    Frame({MouseMotion(0, 0, -600, -200)});  // 60° left, 20° up (platform y points towards the user)
    // 30 - 60 = -30, reported as 330. pitch() counts up as positive but the Euler x angle counts
    // it as negative, which is why 20 becomes -20 in the comparison below.
    EXPECT_NEAR(Input::gyro.yaw(), 330.0f, 1e-3);
    EXPECT_NEAR(Input::gyro.pitch(), 20.0f, 1e-4);
    f = ViewForward();
    EXPECT_LT(f.x, 0) << "now left of forward";
    EXPECT_NEAR(f.y, std::sin(20.0f * Mathf::Deg2Rad), 1e-4) << "looking up";
    EXPECT_TRUE(
        SameRotation(Gyroscope::ViewFromAttitude(Input::gyro.attitude()), Quaternion::Euler(-20, -30, 0)));

    // The pitch stops at the limit; invertY flips the vertical direction.
    Frame({MouseMotion(0, 0, 0, -5000)});
    EXPECT_FLOAT_EQ(Input::gyro.pitch(), Gyroscope::kPitchLimit);
    Input::gyro.invertY = true;
    // 100 pixels are 10°, now downwards. The full 10° show because the overshoot of the earlier
    // large motion was cut off, not stored.
    Frame({MouseMotion(0, 0, 0, -100)});
    EXPECT_NEAR(Input::gyro.pitch(), Gyroscope::kPitchLimit - 10.0f, 1e-4);
}

TEST_F(GyroscopeTest, MouseMovesItOnlyWhileEnabledAndCaptured) {
    Input::SetCursorCaptured(false);
    Frame({MouseMotion(0, 0, 300, 100)});
    EXPECT_EQ(Input::gyro.yaw(), 0.0f) << "a free cursor is the pointer, not the aim";
    Input::SetCursorCaptured(true);
    Input::gyro.enabled = false;
    Frame({MouseMotion(0, 0, 300, 100)});
    EXPECT_EQ(Input::gyro.yaw(), 0.0f);
    EXPECT_EQ(Input::gyro.pitch(), 0.0f);
}

TEST_F(GyroscopeTest, RightStickTurnsAtTheConfiguredRate) {
    Input::gyro.stickDegreesPerSecond = 100.0f;
    Frame({PadAxis(2, SDL_CONTROLLER_AXIS_RIGHTX, 32767), PadAxis(2, SDL_CONTROLLER_AXIS_RIGHTY, -32767)});
    Input::gyro.Advance(0.25f);
    // Full diagonal: length 1, so 100 °/s × 0.25 s × cos 45° on each axis.
    const float each = 25.0f * std::sqrt(0.5f);
    EXPECT_NEAR(Input::gyro.yaw(), each, 1e-3) << "stick right turns right";
    EXPECT_NEAR(Input::gyro.pitch(), each, 1e-3) << "stick up looks up";

    Frame({PadAxis(2, SDL_CONTROLLER_AXIS_RIGHTX, -32767), PadAxis(2, SDL_CONTROLLER_AXIS_RIGHTY, 0)});
    // 100 °/s for 0.5 s is 50° left: 17.7 - 50 = -32.3, reported as 327.7. The y axis is back at
    // 0, so the pitch stays.
    Input::gyro.Advance(0.5f);
    EXPECT_NEAR(Input::gyro.yaw(), each - 50.0f + 360.0f, 1e-3) << "stick left turns left, through 0";
    EXPECT_NEAR(Input::gyro.pitch(), each, 1e-3);

    Input::gyro.enabled = false;
    Input::gyro.Advance(1.0f);
    EXPECT_NEAR(Input::gyro.pitch(), each, 1e-3);
}

TEST_F(GyroscopeTest, InjectedAttitudeWinsUntilCleared) {
    const Quaternion q = Quaternion::Euler(30, 60, 10);
    Input::gyro.SetAttitudeForTests({q.x * 2, q.y * 2, q.z * 2, q.w * 2});
    // The motion is hidden by the injected attitude but still turns the virtual heading, which
    // shows once the injection is cleared.
    Frame({MouseMotion(0, 0, 500, 0)});
    EXPECT_TRUE(SameRotation(Input::gyro.attitude(), q)) << "stored normalised, not moved by the mouse";
    Input::gyro.ClearAttitudeForTests();
    EXPECT_GT(Input::gyro.yaw(), 0.0f) << "the virtual heading kept moving underneath";
    Input::gyro.Reset();
    EXPECT_TRUE(SameRotation(Gyroscope::ViewFromAttitude(Input::gyro.attitude()), Quaternion::identity));
}

}  // namespace
}  // namespace pb
