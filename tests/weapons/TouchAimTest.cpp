// Touch aiming with the aiming HUD: a drag on the touch area turns the character (yaw) and the camera
// (pitch), the pitch stays within its limits, and the saved mode decides which aiming is on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AimTestSupport.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "weapons/AimMode.h"
#include "weapons/FirstPersonController.h"
#include "weapons/TouchField.h"
#include "weapons/touchControl.h"

namespace pb {
namespace {

using test::PitchOf;
using test::YawOf;

// Drives touch aiming with injected mouse and finger input and reads the result from the camera's
// direction. Build saves the record, puts up a rig and the aiming HUD, and points touchControl at
// the HUD's TouchField, so that drags on the field become yaw on the character and pitch on the
// camera. AimMode on the HUD root switches between this and the gyroscope. Tests call Build before
// using a member, and those that build repeatedly reset the input and destroy the rig and the HUD
// in between.
class TouchAimTest : public test::AimTest {
  protected:
    /// The rig (the character "Aim" holding the camera) and the aiming HUD, in touch aiming unless the
    /// record says otherwise.
    /// With `onCamera` the look sits on the camera itself instead of on its parent.
    void Build(bool sensitive, bool touch = true, float minimumX = -90, float maximumX = 90,
               bool onCamera = false) {
        // The record goes first because the HUD made below takes its sensitivity and aiming mode
        // from it.
        SaveRecord(0, sensitive, touch);
        rig_ = GameObject::Create("Rig");
        GameObject* parent = GameObject::Create("Aim", &rig_->transform());
        gyro_ = MakeGyroCamera(0, &parent->transform());
        // The look and the control both go on aim_, so with onCamera one object takes both the yaw
        // and the pitch, and CharacterYaw then reads the camera's own local yaw.
        aim_ = onCamera ? gyro_->gameObject() : parent;
        look_ = aim_->AddComponent<FirstPersonController>();
        // The limits are in degrees with down positive, so MinimumX bounds looking up and MaximumX
        // looking down. ViewPitch counts up as positive, so it has to be negated before it is
        // compared with them.
        look_->m_MouseLook.MinimumX = minimumX;
        look_->m_MouseLook.MaximumX = maximumX;
        control_ = aim_->AddComponent<touchControl>();
        const auto hud = Assets::Get<Template>("AimHud");
        ASSERT_TRUE(hud);
        hudRoot_ = SceneLoader::Instantiate(*hud);
        ASSERT_NE(hudRoot_, nullptr);
        GameObject* area = hudRoot_->transform().Find("TouchArea")
                               ? &hudRoot_->transform().Find("TouchArea")->gameObject()
                               : nullptr;
        ASSERT_NE(area, nullptr);
        field_ = area->GetComponent<TouchField>();
        control_->tf = field_;
        Frames(2);
    }
    float CharacterYaw() const { return test::AngleGap(0, aim_->transform().localEulerAngles().y); }
    float ViewPitch() const { return PitchOf(gyro_->transform().forward()); }

    /// A mouse drag from the middle of the screen by (dx, dy) window pixels (+y down), one move per frame.
    void MouseDrag(int dx, int dy, int steps = 1) {
        // mousePosition counts y up from the bottom of a 720-pixel window, while MouseMove takes a
        // step with y down. From mousePosition (100, 700) the window y is 20, so the step is (540,
        // 340) and lands on (640, 360). The button is still up, so this jump is no part of the
        // drag.
        Frame([] {
            InputInjection::MouseMove(640 - static_cast<int>(Input::mousePosition().x),
                                      360 - static_cast<int>(720 - Input::mousePosition().y));
        });
        Frame([] { InputInjection::MouseButton(MouseButton::Left, true); });
        for (int i = 0; i < steps; ++i)
            Frame([&] { InputInjection::MouseMove(dx, dy); });
        Frames(3);
        Frame([] { InputInjection::MouseButton(MouseButton::Left, false); });
        Frames(2);
    }

    GameObject* rig_ = nullptr;
    GameObject* aim_ = nullptr;  ///< the character
    GameObject* hudRoot_ = nullptr;
    GyroControl* gyro_ = nullptr;
    FirstPersonController* look_ = nullptr;
    touchControl* control_ = nullptr;
    TouchField* field_ = nullptr;
};

TEST_F(TouchAimTest, TheSavedModeSwitchesTheAimingAndTheHud) {
    Build(false, true);
    EXPECT_TRUE(look_->isActiveAndEnabled());
    EXPECT_FALSE(gyro_->enabled());
    EXPECT_TRUE(field_->gameObject()->activeInHierarchy());
    GameObject* calibrate = &hudRoot_->transform().Find("Safe/CalibrateButton")->gameObject();
    EXPECT_FALSE(calibrate->activeInHierarchy());

    hudRoot_->GetComponent<AimMode>()->Apply(false);  // gyroscope aiming
    EXPECT_FALSE(look_->enabled());
    EXPECT_TRUE(gyro_->isActiveAndEnabled());
    EXPECT_FALSE(field_->gameObject()->activeInHierarchy());
    EXPECT_TRUE(calibrate->activeInHierarchy());
}

// Normal aiming turns 2° a pixel and sensitive aiming 3.2°, so 5 pixels up give 10° or 16°. Both
// must hold with the look on the parent and on the camera, where one rotation carries yaw and
// pitch together.
TEST_F(TouchAimTest, ATenPixelDragTurnsTwentyDegreesOrThirtyTwoWhenSensitive) {
    for (bool onCamera : {false, true})
        for (bool sensitive : {false, true}) {
            SCOPED_TRACE(std::string(sensitive ? "sensitive" : "normal") +
                         (onCamera ? ", on the camera" : ""));
            Input::ResetForTests();
            Build(sensitive, true, -90, 90, onCamera);
            EXPECT_EQ(field_->sensitiveJoy, sensitive);
            const float pitch = ViewPitch();
            const float want = sensitive ? 32.0f : 20.0f;
            MouseDrag(10, 0);
            EXPECT_NEAR(CharacterYaw(), want, 1e-3f);
            EXPECT_NEAR(YawOf(gyro_->transform().forward()), want, 1e-3f);
            EXPECT_NEAR(ViewPitch(), pitch, 1e-3f) << "a sideways drag does not tilt";
            EXPECT_FALSE(field_->Pressed);
            // The button is up here; if the field still followed the pointer, 50 pixels would add
            // 100° or 160°.
            Frame([] { InputInjection::MouseMove(50, 0); });
            Frames(2);
            EXPECT_NEAR(CharacterYaw(), want, 1e-3f) << "nothing turns once let go";
            MouseDrag(0, -5);
            EXPECT_NEAR(ViewPitch(), pitch + (sensitive ? 16.0f : 10.0f), 1e-3f) << "5 pixels up";
            EXPECT_NEAR(YawOf(gyro_->transform().forward()), want, 1e-3f) << "an upward drag does not turn";
            world_.engine().Destroy(rig_);
            world_.engine().Destroy(hudRoot_);
            Frame();
        }
}

TEST_F(TouchAimTest, AFingerDragReadsItsTouch) {
    Build(false);
    Frame([] { InputInjection::FingerDown(7, {400, 300}); });
    EXPECT_TRUE(field_->Pressed);
    EXPECT_EQ(field_->PointerId, 0) << "the first finger: touch index 0";
    Frame([] { InputInjection::FingerMove(7, {405, 296}); });
    Frame([] { InputInjection::FingerMove(7, {410, 292}); });  // 10 right, 8 up in all
    Frames(2);
    Frame([] { InputInjection::FingerUp(7, {410, 292}); });
    Frames(2);
    EXPECT_NEAR(CharacterYaw(), 20, 1e-3f);
    EXPECT_NEAR(ViewPitch(), 16, 1e-3f) << "8 pixels up look 16° up";
}

// The limits are checked after every drag step, so an overshoot that is corrected a frame later
// also fails. At 2° a pixel, -25 pixels ask for 50° up in each frame and meet the -30° limit in
// the first one. The cases with a sideways step check that turning does not upset the clamp.
TEST_F(TouchAimTest, ThePitchNeverPassesItsLimits) {
    struct Case {
        float minimumX, maximumX;
        int dx, dy;  // window pixels per frame, +y down the screen
        bool onCamera;
    } cases[] = {{-90, 90, 0, -40, false}, {-90, 90, 0, 40, false}, {-30, 45, 3, -25, false},
                 {-30, 45, -3, 25, false}, {-30, 45, 3, -25, true}, {-90, 90, 5, 40, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dy) + (c.onCamera ? " on the camera" : ""));
        Input::ResetForTests();
        Build(false, true, c.minimumX, c.maximumX, c.onCamera);
        Frame([] { InputInjection::MouseMove(640, 360); });
        Frame([] { InputInjection::MouseButton(MouseButton::Left, true); });
        for (int i = 0; i < 30; ++i) {
            Frame([&] { InputInjection::MouseMove(c.dx, c.dy); });
            const float pitchDown = -ViewPitch();
            ASSERT_GE(pitchDown, c.minimumX - 1e-3f) << "frame " << i;
            ASSERT_LE(pitchDown, c.maximumX + 1e-3f) << "frame " << i;
            // The dot product is the squared length: repeated turning and clamping must not let
            // the rotation drift from unit length.
            const Quaternion q = gyro_->transform().localRotation();
            ASSERT_NEAR(Quaternion::Dot(q, q), 1, 1e-5f);
        }
        EXPECT_NEAR(-ViewPitch(), c.dy < 0 ? c.minimumX : c.maximumX, 1e-2f) << "held at the limit";
        Frame([] { InputInjection::MouseButton(MouseButton::Left, false); });
        world_.engine().Destroy(rig_);
        world_.engine().Destroy(hudRoot_);
        Frame();
    }
}

// The clamp returns a rotation scaled so that w is 1, which makes x the tangent of half the pitch:
// 70° gives tan 35°, about 0.700, and twice its arctangent is 70° again. With w at 0 that scaling
// would divide by zero, so the expected result of a half turn follows the sign of x: positive ends
// at MaximumX, negative at MinimumX. The NaN input is expected at MaximumX too.
TEST(MouseLookClampTest, AHalfTurnAboutXClampsToTheNearerLimitWithoutNaN) {
    MouseLook look;
    look.MinimumX = -60;
    look.MaximumX = 70;
    struct Case {
        Quaternion q;
        float pitch;
    } cases[] = {
        {{1, 0, 0, 0}, 70},        // w = 0, turning down
        {{-1, 0, 0, 0}, -60},      // w = 0, turning up
        {{0.3f, 0.2f, 0, 0}, 70},  // w = 0 with some yaw in it
        {{NAN, 0, 0, NAN}, 70},    // damaged
        {Quaternion::Euler(50, 0, 0), 50},
        {Quaternion::Euler(-80, 0, 0), -60},
    };
    for (const Case& c : cases) {
        const Quaternion q = look.ClampRotationAroundXAxis(c.q);
        ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
        EXPECT_FLOAT_EQ(q.w, 1);
        EXPECT_NEAR(2 * std::atan(q.x) * Mathf::Rad2Deg, c.pitch, 1e-3f);
    }
}

TEST_F(TouchAimTest, SwitchingToTouchAimingKeepsTheView) {
    Build(false, false);  // gyroscope aiming
    gyro_->_smoothing = 1;
    Input::gyro.Turn(30, -10);
    Frames(3);
    // Read from the camera rather than worked out from Turn, so the test needs no sign convention
    // of the gyroscope.
    const Vector3 before = gyro_->transform().forward();
    hudRoot_->GetComponent<AimMode>()->Apply(true);
    Frames(2);
    const Vector3 after = gyro_->transform().forward();
    EXPECT_NEAR(YawOf(after), YawOf(before), 1e-2f);
    EXPECT_NEAR(PitchOf(after), PitchOf(before), 1e-2f);
    EXPECT_NEAR(CharacterYaw(), YawOf(before), 1e-2f) << "the yaw moves onto the character";
    // 5 pixels at 2° a pixel add 10° to the yaw carried over, so the drag must start from the kept
    // view and not from zero.
    MouseDrag(5, 0);
    EXPECT_NEAR(YawOf(gyro_->transform().forward()), YawOf(before) + 10, 1e-2f);
}

}  // namespace
}  // namespace pb
