// The screen-orientation watch: a check 0.1 s after start, then every 3 s, and 0.1 s after a focus regain;
// only a handheld device's attitude takes the portrait mapping, a tall desktop window keeps its horizon.
#include <gtest/gtest.h>

#include "AimTestSupport.h"
#include "weapons/Orientation.h"

namespace pb {
namespace {

class OrientationTest : public test::AimTest {
  protected:
    OrientationTest() {
        Input::gyro.handheld = true;  // a phone: its sensor turns with a portrait screen
        SaveRecord(0, false);
        gyro_ = MakeGyroCamera();
        gyro_->gameObject()->AddComponent<Orientation>()->gyro = gyro_;
    }
    static void Portrait() { Screen::SetSize(720, 1280); }
    static void Landscape() { Screen::SetSize(1280, 720); }
    GyroControl* gyro_ = nullptr;
};

TEST_F(OrientationTest, ChecksAfterATenthOfASecondThenEveryThreeSeconds) {
    Portrait();
    RealSeconds(0.08f);
    EXPECT_FALSE(gyro_->fixPortraitBug) << "not before 0.1 s";
    RealSeconds(0.05f);
    EXPECT_TRUE(gyro_->fixPortraitBug);

    Landscape();
    RealSeconds(2.8f);  // 2.93 s since start
    EXPECT_TRUE(gyro_->fixPortraitBug) << "the next check is at 3 s";
    RealSeconds(0.1f);
    EXPECT_FALSE(gyro_->fixPortraitBug);

    Portrait();
    RealSeconds(2.9f);
    EXPECT_FALSE(gyro_->fixPortraitBug);
    RealSeconds(0.15f);
    EXPECT_TRUE(gyro_->fixPortraitBug) << "and again 3 s later: it keeps going";
}

TEST_F(OrientationTest, ChecksATenthOfASecondAfterTheFocusComesBack) {
    RealSeconds(0.5f);
    Portrait();
    Application::SetFocused(false);
    RealSeconds(0.2f);
    EXPECT_FALSE(gyro_->fixPortraitBug) << "losing the focus checks nothing";
    Application::SetFocused(true);
    RealSeconds(0.05f);
    EXPECT_FALSE(gyro_->fixPortraitBug);
    RealSeconds(0.1f);
    EXPECT_TRUE(gyro_->fixPortraitBug);

    world_.engine().Destroy(gyro_->gameObject());
    Frame();
    Application::SetFocused(false);
    Application::SetFocused(true);  // a destroyed watch is no longer listening
    Frames(10);
}

TEST_F(OrientationTest, ATallWindowWithTheVirtualGyroscopeKeepsTheHorizonLevel) {
    Input::gyro.handheld = false;  // the desktop: a tall window is not a rotated phone
    Screen::SetSize(720, 1560);
    RealSeconds(0.7f);  // the first check and the set-up's calibration
    EXPECT_FALSE(gyro_->fixPortraitBug);
    struct Heading {
        float yaw, pitch;
    } headings[] = {{0, 0}, {35, 12}, {-60, -20}, {170, 40}};
    for (const Heading& h : headings) {
        Input::gyro.Reset();
        Input::gyro.Turn(h.yaw, h.pitch);
        Frames(90);  // the view eases there
        const Transform& cam = gyro_->transform();
        EXPECT_NEAR(cam.right().y, 0, 1e-3f) << "no roll at yaw " << h.yaw << ", pitch " << h.pitch;
        EXPECT_GT(cam.up().y, 0) << "upright";
        EXPECT_NEAR(test::PitchOf(cam.forward()), h.pitch + 9, 0.1f) << "the mouse still aims";
    }
    RealSeconds(3.0f);
    EXPECT_FALSE(gyro_->fixPortraitBug) << "and the later checks agree";
}

}  // namespace
}  // namespace pb
