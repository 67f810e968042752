// Gyroscope aiming: the two attitude mappings, calibration, the level yaw offsets, sensitive mode and the
// direction filter of the pause.
#include <gtest/gtest.h>

#include "AimTestSupport.h"
#include "platform/core/Engine.h"

namespace pb {
namespace {

using test::AimTest;
using test::PitchOf;
using test::YawOf;

// Compares component by component, so a failure names the axis that is off; the label tells which
// case it was.
void ExpectNear(const Vector3& got, const Vector3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Both forward and up are compared because forward alone would leave a roll about the line of
// sight unnoticed.
TEST(GyroMappingTest, KnownAttitudesGiveKnownViews) {
    const Quaternion flat = Quaternion::identity;                          // lying flat, screen up
    const Quaternion upright = Quaternion::AngleAxis(90, Vector3::right);  // stood up on its long edge
    // The turn is multiplied on the left, so it goes about the fixed z axis, which is vertical for
    // an attitude, and not about an axis of the phone. In landscape the view's forward becomes
    // (-sin 30°, 0, cos 30°) = (-0.5, 0, 0.866).
    const Quaternion turnedLeft = Quaternion::AngleAxis(30, Vector3::forward) * upright;
    struct Case {
        const char* name;
        Quaternion attitude;
        bool portrait;
        Vector3 forward, up;
    } cases[] = {
        {"flat, landscape", flat, false, {0, -1, 0}, {0, 0, 1}},
        {"upright, landscape", upright, false, {0, 0, 1}, {0, 1, 0}},
        {"upright turned 30° left, landscape", turnedLeft, false, {-0.5f, 0, 0.866025f}, {0, 1, 0}},
        {"flat, portrait", flat, true, {0, -1, 0}, {-1, 0, 0}},
        {"upright, portrait", upright, true, {0, 0, -1}, {-1, 0, 0}},
        {"upright turned 30° left, portrait",
         turnedLeft,
         true,
         {0.5f, 0, -0.866025f},
         {-0.866025f, 0, -0.5f}},
    };
    for (const Case& c : cases) {
        const Quaternion view = GyroControl::ConvertAttitude(c.attitude, c.portrait);
        ExpectNear(view * Vector3::forward, c.forward, c.name);
        ExpectNear(view * Vector3::up, c.up, c.name);
    }
}

class GyroControlTest : public AimTest {};

// Everything here happens before the first calibration, which would shift the heading and pitch
// away from the phone's own 40° and 10°.
TEST_F(GyroControlTest, TheVirtualGyroscopeAimsThroughTheNormalMappingUnchanged) {
    SaveRecord(0, false);
    GyroControl* gyro = MakeGyroCamera();
    gyro->_smoothing = 1;  // no easing, and before the first calibration (0.5 s)
    Input::gyro.Turn(40, 10);
    Frame();
    const Vector3 f = gyro->transform().forward();
    EXPECT_NEAR(YawOf(f), 40, 1e-3f);
    EXPECT_NEAR(PitchOf(f), 10, 1e-3f);
    EXPECT_NEAR(gyro->_appliedGyroYAngle, 40, 1e-3f);

    GameObject* raw = gyro->_rawGyroRotation.get();
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->name, "GyroRaw");
    gyro->fixPortraitBug = true;
    // The phone has not moved since the last frame, so the new view comes from the change of
    // mapping alone.
    Frame();
    EXPECT_TRUE(GyroControl::ConvertAttitude(Input::gyro.attitude(), true) == gyro->transform().rotation())
        << "the portrait mapping once Orientation asks for it";
    EXPECT_EQ(gyro->_rawGyroRotation.get(), raw) << "one GyroRaw per scene";
}

// Walks through one whole cycle: the set-up's calibration, a turned phone, a calibration on
// demand, and easing again. The order matters, as each step starts from the view and smoothing the
// last one left.
TEST_F(GyroControlTest, CalibrationTurnsThePhonesHeadingForwardWithinOneFrame) {
    SaveRecord(0, false);
    GyroControl* gyro = MakeGyroCamera();
    RealSeconds(0.6f);  // the set-up's own first calibration
    EXPECT_NEAR(gyro->_calibrationXAngle, 9, 1e-5f);
    EXPECT_FLOAT_EQ(gyro->_smoothing, 0.1f);

    Input::gyro.Turn(70, 0);  // the phone now points somewhere else
    // At 0.1 a frame, three frames close 1 - 0.9^3 = 27% of the 70°, about 19°, which is clearly
    // over the 10° asked for.
    Frames(3);
    EXPECT_GT(test::AngleGap(0, YawOf(gyro->transform().forward())), 10) << "the view follows the phone";

    gyro->EnableAndCalibrate(true);  // the calibrate button
    // Smoothing goes to 1 in the call itself, so that the next frame can jump to the new heading;
    // at 0.1 it would creep there.
    EXPECT_FLOAT_EQ(gyro->_smoothing, 1);
    Frame();
    const Vector3 f = gyro->transform().forward();
    EXPECT_NEAR(YawOf(f), gyro->_initialYAngle, 1e-3f) << "straight to the forward heading, no easing";
    EXPECT_NEAR(PitchOf(f), 9, 1e-3f) << "the view sits 9° above the phone";
    Frame();
    EXPECT_FLOAT_EQ(gyro->_smoothing, 0.1f) << "smoothing comes back after the frame";

    // Turns add up: this is 10° more on top of the 70°, and a tenth of it gives the 1° expected
    // below.
    Input::gyro.Turn(10, 0);
    Frame();
    EXPECT_NEAR(YawOf(gyro->transform().forward()), 1.0f, 0.05f) << "eased: a tenth of the turn per frame";
}

// A calibration puts the normal smoothing aside and uses 1 for a while. If a second one started in
// that time and saved the 1, the easing would be lost for good once it was put back.
TEST_F(GyroControlTest, ASecondCalibrationInTheSameFrameKeepsTheSavedSmoothing) {
    SaveRecord(0, false);
    GyroControl* gyro = MakeGyroCamera();
    RealSeconds(0.6f);
    gyro->StartCali();
    gyro->EnableAndCalibrate(true);
    EXPECT_FLOAT_EQ(gyro->_tempSmoothing, 0.1f) << "not the temporary 1";
    Frames(2);
    EXPECT_FLOAT_EQ(gyro->_smoothing, 0.1f);
    gyro->StartCali();
    gyro->gameObject()->SetActive(false);  // deactivation stops the sequence half-way
    // The sequence cannot finish on an inactive object, so the saved value has to be put back on
    // deactivation.
    EXPECT_FLOAT_EQ(gyro->_smoothing, 0.1f);
}

// Two offsets add up: 5° from lvlnum 2 on, and -42° for sensitive mode. Level 7 in sensitive mode
// gives 5 - 42 = -37, so a start yaw of 30 becomes -7.
TEST_F(GyroControlTest, LevelYawOffsetsForNormalAndSensitiveMode) {
    struct Case {
        int lvlnum;
        bool sensitive;
        float offset;
        float smoothing;
    } cases[] = {{0, false, 0, 0.1f}, {1, false, 0, 0.1f}, {0, true, -42, 0.5f}, {1, true, -42, 0.5f},
                 {2, false, 5, 0.1f}, {9, false, 5, 0.1f}, {2, true, -37, 0.5f}, {7, true, -37, 0.5f}};
    for (const Case& c : cases) {
        // Saved before the camera is made, because the camera takes its level and mode from the
        // record during its set-up.
        SaveRecord(c.lvlnum, c.sensitive);
        GyroControl* gyro = MakeGyroCamera(30);
        EXPECT_EQ(gyro->sensitive, c.sensitive);
        // The start yaw is kept apart from the shifted one, so the offset can be worked out afresh
        // when the mode changes.
        EXPECT_NEAR(gyro->_initialYAngleOriginal, 30, 1e-3f);
        EXPECT_NEAR(gyro->_initialYAngle, 30 + c.offset, 1e-3f) << "lvlnum " << c.lvlnum;
        EXPECT_FLOAT_EQ(gyro->_smoothing, c.smoothing) << "lvlnum " << c.lvlnum;
    }
}

TEST_F(GyroControlTest, TurningSensitivityOffKeepsTheSensitiveSmoothing) {
    SaveRecord(3, true);
    GyroControl* gyro = MakeGyroCamera();
    gyro->sensitive = false;  // the options screen
    // The offset is taken from the start yaw again: 0 + 5 = 5. Added to the sensitive value it
    // would have been -37 + 5 = -32.
    gyro->AdjustCali();
    EXPECT_NEAR(gyro->_initialYAngle, 5, 1e-4f);
    EXPECT_FLOAT_EQ(gyro->_smoothing, 0.5f);
}

TEST_F(GyroControlTest, ACalibratedNormalViewFacesTheStartYawOrFiveDegreesRightOfIt) {
    for (int lvlnum : {0, 1, 2, 5}) {
        // The gyroscope is shared by all rounds and its turns add up, so each level starts from a
        // reset attitude.
        Input::gyro.Reset();
        SaveRecord(lvlnum, false);
        GyroControl* gyro = MakeGyroCamera(20);
        Input::gyro.Turn(-123, 30);  // the phone points anywhere
        // Sixty frames take the camera past its first calibration at 0.5 s.
        Frames(60);
        const float want = lvlnum < 2 ? 20.0f : 25.0f;
        EXPECT_NEAR(YawOf(gyro->transform().forward()), want, 1e-2f) << "lvlnum " << lvlnum;
        world_.engine().Destroy(gyro->gameObject());
        Frame();
    }
}

// The z factors in the table follow yaw / 72 with a ceiling of 1.5: 45 gives 0.625, 90 gives 1.25,
// and 150 would give 2.08 but stops at 1.5. The x factor matches at 45 and is 0 from 90 on. Yaw 0
// and yaws over 180 keep both at 1.
TEST(GyroSensitiveTest, ScalesXAndZOnlyForYawsBetween0And180) {
    // Factors for x and z before squaring.
    struct Case {
        float yaw;
        float fx, fz;
    } cases[] = {
        {0, 1, 1},      {45, 0.625f, 0.625f}, {90, 0, 1.25f}, {100, 0, 1.388889f},
        {150, 0, 1.5f}, {179, 0, 1.5f},       {200, 1, 1},    {300, 1, 1},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::Euler(-20, c.yaw, 10);  // pitch and roll: x and z are not zero
        const Quaternion scaled{q.x * c.fx, q.y, q.z * c.fz, q.w};
        // Multiplying a rotation by itself applies it twice; y and w go in unscaled.
        const Quaternion want = scaled * scaled;
        const Quaternion got = GyroControl::SensitiveAdjust(q);
        EXPECT_NEAR(got.x, want.x, 1e-5f) << "yaw " << c.yaw;
        EXPECT_NEAR(got.y, want.y, 1e-5f) << "yaw " << c.yaw;
        EXPECT_NEAR(got.z, want.z, 1e-5f) << "yaw " << c.yaw;
        EXPECT_NEAR(got.w, want.w, 1e-5f) << "yaw " << c.yaw;
    }
}

TEST_F(GyroControlTest, SensitiveModeTurnsTheViewOneAndAHalfTimesAsFar) {
    SaveRecord(0, true);
    GyroControl* gyro = MakeGyroCamera();
    Frame();
    gyro->StopAllSequences();  // no calibration: the raw attitude is the phone's
    Input::gyro.Turn(40, 0);
    Frame();
    // The squared attitude is a yaw of 80°, and 60° lies halfway between that and the phone's 40°.
    EXPECT_NEAR(YawOf(gyro->transform().forward()), 60, 1e-2f);
    const Quaternion raw = gyro->_rawGyroRotation->transform().rotation();
    // A pure yaw has x = z = 0, so the scaling has nothing to act on.
    EXPECT_TRUE(gyro->gyroAdjust == raw * raw) << "a pure yaw is squared unchanged";
}

TEST_F(GyroControlTest, FollowsThePhoneWhilePausedButNotWhileSwitchedOff) {
    SaveRecord(0, false);
    GyroControl* gyro = MakeGyroCamera();
    gyro->_smoothing = 1;
    Frame();
    gyro->StopAllSequences();
    // With the time scale at 0 no game time passes, so the view may not depend on it to follow the
    // phone.
    Time::SetTimeScale(0);
    Input::gyro.Turn(25, 0);
    Frame();
    EXPECT_NEAR(YawOf(gyro->transform().forward()), 25, 1e-3f);
    gyro->SetEnabled(false);  // the player's death
    EXPECT_FALSE(Input::gyro.enabled);
    // The phone is now at 50° in all; a camera still following would show that instead of 25°.
    Input::gyro.Turn(25, 0);
    Frame();
    EXPECT_NEAR(YawOf(gyro->transform().forward()), 25, 1e-3f);
}

// The pause sets three fields together: firstFrame makes the filter take the present view as its
// start, kalOnOff switches it on, and weight is the share of the new direction. Without the
// first-frame step the blend would begin from whatever old_forward last held.
TEST_F(GyroControlTest, TheDirectionFilterBlendsEachNewViewIntoTheLastOne) {
    SaveRecord(0, false);
    GyroControl* gyro = MakeGyroCamera();
    gyro->_smoothing = 1;
    Frame();
    gyro->StopAllSequences();
    // What the pause sets.
    gyro->firstFrame = true;
    gyro->kalOnOff = true;
    gyro->weight = 0.08f;
    Frame();
    EXPECT_FALSE(gyro->firstFrame);
    ExpectNear(gyro->old_forward, Vector3::forward, "the first frame only remembers");
    ExpectNear(gyro->transform().forward(), Vector3::forward, "the first frame only remembers");

    Input::gyro.Turn(90, 0);  // a quarter turn right in one frame
    Frame();
    // The blend of two perpendicular directions is shorter than 1, hence the normalising. The view
    // moves atan(0.08 / 0.92), about 5°, of the 90° turn.
    const Vector3 want = Vector3::Normalize(Vector3::right * 0.08f + Vector3::forward * 0.92f);
    ExpectNear(gyro->transform().forward(), want, "8% of the new direction");
    ExpectNear(gyro->transform().up(), Vector3::up, "no roll");
    ExpectNear(gyro->old_forward, want, "the filtered view is remembered");

    gyro->kalOnOff = false;  // resume
    Frame();
    ExpectNear(gyro->transform().forward(), Vector3::right, "straight to the phone again");
}

TEST_F(GyroControlTest, TuningPanelSwitches) {
    SaveRecord(0, false);
    GyroControl* gyro = MakeGyroCamera();
    GameObject* indicator = GameObject::Create("Green");
    gyro->greenKalIndicator = indicator;
    gyro->kalmanOnOffButton();
    EXPECT_TRUE(gyro->kalOnOff);
    EXPECT_FALSE(indicator->activeSelf()) << "the indicator shows while the filter is off";
    gyro->kalmanOnOffButton();
    EXPECT_FALSE(gyro->kalOnOff);
    EXPECT_TRUE(indicator->activeSelf());

    // The multiHigh switch carries the filter's two flags with it both ways, so all three are
    // checked together after each press.
    gyro->multiHighOnOff();
    EXPECT_TRUE(gyro->multiHigh && gyro->kalOnOffActive && gyro->kalOnOff);
    gyro->multiHighOnOff();
    EXPECT_FALSE(gyro->multiHigh || gyro->kalOnOffActive || gyro->kalOnOff);
}

}  // namespace
}  // namespace pb
